// The child views and the Options dialog: port selection, lock interface, key assignment and
// the optional-features lists.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "core/app/commands.h"
#include "core/data/memory_map.h"
#include "gui/link/port_view.h"
#include "gui/views/key_assign_view.h"
#include "gui/views/optional_features_view.h"
#include "gui/views/options_dialog.h"
#include "support/gui_test_support.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

class ViewsTest : public QObject {
  Q_OBJECT
 private slots:
  void portViewChecksStoredPortAndStoresChoice_data();
  void portViewChecksStoredPortAndStoresChoice();
  void portViewOkUpdatesSettingsAndStatusPane();
  void optionsDialogWritesLockSetting();
  void keyAssignViewEditsOnlyTheMonitorKey();
  void optionalFeaturesViewListsAndLeavesImage();
};

void ViewsTest::portViewChecksStoredPortAndStoresChoice_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("checked");  // the checked button (see ButtonFor), "" for none
  QTest::addColumn<QString>("action");   // button to click, or "type:TEXT" for the path edit
  QTest::addColumn<QString>("result");   // value OK stores; "" when OK is disabled
  QTest::newRow("COM3 then COM10") << "COM3"
                                   << "com3"
                                   << "com10"
                                   << "com10";
  QTest::newRow("com16 kept") << "com16"
                              << "com16"
                              << ""
                              << "com16";
  QTest::newRow("COM17 checks nothing") << "COM17"
                                        << ""
                                        << ""
                                        << "";
  QTest::newRow("empty checks nothing") << ""
                                        << ""
                                        << ""
                                        << "";
  QTest::newRow("system port") << "/dev/ttyUSB0"
                               << "usb"
                               << ""
                               << "/dev/ttyUSB0";
  QTest::newRow("typed path kept") << "/dev/pts/7"
                                   << "path"
                                   << ""
                                   << "/dev/pts/7";
  QTest::newRow("simulated radio") << "sim"
                                   << "sim"
                                   << "com1"
                                   << "com1";
  QTest::newRow("typing a path chooses it") << "com2"
                                            << "com2"
                                            << "type:/dev/ttyACM0"
                                            << "/dev/ttyACM0";
  QTest::newRow("choose the simulated radio") << ""
                                              << ""
                                              << "sim"
                                              << "sim";
}

void ViewsTest::portViewChecksStoredPortAndStoresChoice() {
  QFETCH(QString, stored);
  QFETCH(QString, checked);
  QFETCH(QString, action);
  QFETCH(QString, result);
  Workspace ws;
  ws.setSetting("computer", "com", stored.toStdString());
  FakeServices services;
  auto app = Start("qtr20p", ws, services);
  QList<SystemPort> ports = {{"/dev/ttyUSB0", "ttyUSB0 - USB Serial"}, {"/dev/ttyS0", "ttyS0"}};
  PortView view(app->state(), ports);
  view.show();
  QRadioButton* usb = view.systemButton("/dev/ttyUSB0");
  QVERIFY(usb);
  QCOMPARE(usb->text(), QStringLiteral("ttyUSB0 - USB Serial"));
  // The buttons of the table by short names: comN, sim, path, usb.
  auto buttonFor = [&](const QString& key) -> QRadioButton* {
    if (key == "sim") return view.simButton();
    if (key == "path") return view.pathButton();
    if (key == "usb") return usb;
    return view.comButton(key.mid(3).toInt());
  };

  QList<QRadioButton*> on;
  for (auto* radio : view.findChildren<QRadioButton*>())
    if (radio->isChecked()) on << radio;
  QCOMPARE(on, checked.isEmpty() ? QList<QRadioButton*>{} : QList<QRadioButton*>{buttonFor(checked)});
  if (checked == "path") QCOMPARE(view.pathEdit()->text(), stored);

  QSignalSpy chosen(&view, &PortView::portChosen);
  if (action.startsWith("type:")) {
    view.pathEdit()->clear();
    QTest::keyClicks(view.pathEdit(), action.mid(5));
  } else if (!action.isEmpty()) {
    ClickIndicator(buttonFor(action));
  }
  QCOMPARE(view.okButton()->isEnabled(), !result.isEmpty());
  QTest::mouseClick(view.okButton(), Qt::LeftButton);
  if (result.isEmpty()) {
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(QString::fromStdString(ws.setting("computer", "com")), stored);
  } else {
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(QString::fromStdString(ws.setting("computer", "com")), result);
    QCOMPARE(QString::fromStdString(app->state().port), result);
  }
}

void ViewsTest::portViewOkUpdatesSettingsAndStatusPane() {
  Workspace ws;
  ws.setSetting("option", "lock_interface", "no");
  ws.setSetting("computer", "com", "COM3");
  FakeServices services;
  auto app = Start("qtr20p", ws, services);
  MainWindow& frame = app->frame();
  QSignalSpy refreshed(&frame, &MainWindow::imageChanged);
  QVERIFY(frame.RunCommand(Command::CommPort));
  QMdiSubWindow* child = frame.ChildFrame(Command::CommPort);
  QCOMPARE(child->windowTitle(), ShippedText(3008, kChineseBase));
  auto* view = qobject_cast<PortView*>(child->widget());
  QVERIFY(view->comButton(3)->isChecked());
  ClickIndicator(view->comButton(10));
  QTest::mouseClick(view->okButton(), Qt::LeftButton);
  QCOMPARE(frame.portPane()->text(), QStringLiteral("COM10"));
  QCOMPARE(ws.setting("computer", "com"), std::string("com10"));
  QCOMPARE(ws.setting("option", "lock_interface"), std::string("no"));  // other lines kept
  QCOMPARE(refreshed.count(), 1);
  QTRY_VERIFY(!frame.ChildFrame(Command::CommPort));
}

void ViewsTest::optionsDialogWritesLockSetting() {
  Workspace ws;
  ws.setSetting("computer", "com", "com1");
  FakeServices services;
  auto app = Start("qtr20p", ws, services);
  AppState& s = app->state();
  QVERIFY(!s.lockInterface);
  // Each run: tick or untick the box, then OK or Cancel; report what the dialog showed.
  auto run = [&](bool tick, bool ok) {
    bool shownTicked = false;
    QString title, label;
    services.onDialog = [&](QDialog& d) {
      auto* dialog = qobject_cast<OptionsDialog*>(&d);
      if (!dialog) return int(QDialog::Rejected);
      d.show();
      title = d.windowTitle();
      label = dialog->lockBox()->text();
      shownTicked = dialog->lockBox()->isChecked();
      if (dialog->lockBox()->isChecked() != tick) ClickIndicator(dialog->lockBox());
      ClickButton(ok ? dialog->okButton() : dialog->cancelButton());
      return d.result();
    };
    app->frame().RunCommand(Command::Options);
    return std::tuple{shownTicked, title, label};
  };
  auto [ticked, title, label] = run(true, true);
  QVERIFY(!ticked);
  QCOMPARE(title, ShippedText(7801, kChineseBase));
  QCOMPARE(label, ShippedText(7802, kChineseBase));
  QVERIFY(s.lockInterface);
  QCOMPARE(ws.setting("option", "lock_interface"), std::string("yes"));

  QByteArray before = ws.settingsFile();
  QVERIFY(std::get<0>(run(false, false)));
  QVERIFY(s.lockInterface);
  QCOMPARE(ws.settingsFile(), before);

  QVERIFY(std::get<0>(run(false, true)));
  QVERIFY(!s.lockInterface);
  QCOMPARE(ws.setting("option", "lock_interface"), std::string("no"));
  QCOMPARE(ws.setting("computer", "com"), std::string("com1"));
  FakeServices again;
  QVERIFY(!Start("qtr20p", ws, again)->state().lockInterface);
}

void ViewsTest::keyAssignViewEditsOnlyTheMonitorKey() {
  Workspace ws;
  FakeServices services;
  auto app = Start("qtr20p", ws, services);
  AppState& s = app->state();
  Options options = GetOptions(s.image);
  options.monitorKey = 2;
  QVERIFY(SetOptions(s.image, options));
  s.savedImage = s.image;
  MainWindow& frame = app->frame();
  QSignalSpy refreshed(&frame, &MainWindow::imageChanged);

  auto open = [&] {
    frame.OpenChildView(Command::KeySet);
    return qobject_cast<KeyAssignView*>(frame.ChildFrame(Command::KeySet)->widget());
  };
  KeyAssignView* view = open();
  QCOMPARE(view->checkedValue(), 2);
  QVERIFY(view->valueButton(2)->isChecked());
  QCOMPARE(view->valueButton(3)->text(), ShippedText(4033, kChineseBase));

  ClickIndicator(view->valueButton(3));
  ClickButton(view->cancelButton());
  QTRY_VERIFY(!frame.ChildFrame(Command::KeySet));
  QVERIFY(!s.IsModified());
  QCOMPARE(refreshed.count(), 0);

  view = open();
  QCOMPARE(view->checkedValue(), 2);
  ClickButton(view->okButton());  // unchanged: nothing written
  QTRY_VERIFY(!frame.ChildFrame(Command::KeySet));
  QVERIFY(!s.IsModified());

  view = open();
  ClickIndicator(view->valueButton(3));
  ClickButton(view->okButton());
  QCOMPARE(GetOptions(s.image).monitorKey, 3);
  QCOMPARE(refreshed.count(), 1);
  for (int a = 0; a < kImageBytes; ++a)
    if (a != 0x03C2) QCOMPARE(s.image.Byte(a), s.savedImage.Byte(a));
  QCOMPARE(s.image.Byte(0x03C2), 3);
  QTRY_VERIFY(!frame.ChildFrame(Command::KeySet));
}

void ViewsTest::optionalFeaturesViewListsAndLeavesImage() {
  Workspace ws;
  ws.setSetting("language", "language", "200000");
  FakeServices services;
  auto app = Start("qtr20p", ws, services);
  MainWindow& frame = app->frame();
  frame.OpenChildView(Command::OptionalFeatures);
  auto* view = qobject_cast<OptionalFeaturesView*>(frame.ChildFrame(Command::OptionalFeatures)->widget());
  QCOMPARE(frame.ChildFrame(Command::OptionalFeatures)->windowTitle(), ShippedText(4005, kEnglishBase));
  const QString off = ShippedText(90028, kEnglishBase);
  struct Expect {
    QComboBox* box;
    int count;
    QString first, last;
  };
  const Expect lists[] = {{view->timeOutBox(), 11, off, "300"},
                          {view->preAlertBox(), 11, off, "10"},
                          {view->rekeyBox(), 61, off, "60"},
                          {view->resetBox(), 61, off, "60"},
                          {view->squelchBox(), 10, "0", "9"},
                          {view->bandwidthBox(), 3, ShippedText(4034, kEnglishBase), ShippedText(4036, kEnglishBase)},
                          {view->powerBox(), 3, ShippedText(4037, kEnglishBase), ShippedText(4036, kEnglishBase)}};
  for (const Expect& e : lists) {
    QComboBox* box = e.box;
    QCOMPARE(box->count(), e.count);
    QCOMPARE(box->itemText(0), e.first);
    QCOMPARE(box->itemText(box->count() - 1), e.last);
    QCOMPARE(box->currentIndex(), 0);
  }
  QCOMPARE(view->timeOutBox()->itemText(1), QStringLiteral("30"));
  view->timeOutBox()->setCurrentIndex(4);
  ClickButton(view->okButton());
  QTRY_VERIFY(!frame.ChildFrame(Command::OptionalFeatures));
  QVERIFY(!app->state().IsModified());
}

QTEST_MAIN(ViewsTest)
#include "gui_views_test.moc"
