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

#include "core/data/memory_map.h"
#include "gui/app/commands.h"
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
  QTest::addColumn<QString>("checked");  // object name of the checked button, "" for none
  QTest::addColumn<QString>("action");   // button to click, or "type:TEXT" for the path edit
  QTest::addColumn<QString>("result");   // value OK stores; "" when OK is disabled
  QTest::newRow("COM3 then COM10") << "COM3"
                                   << "radio1014"
                                   << "radio1021"
                                   << "com10";
  QTest::newRow("com16 kept") << "com16"
                              << "radio1027"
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
                                   << "radioPath"
                                   << ""
                                   << "/dev/pts/7";
  QTest::newRow("simulated radio") << "sim"
                                   << "radioSim"
                                   << "radio1012"
                                   << "com1";
  QTest::newRow("typing a path chooses it") << "com2"
                                            << "radio1013"
                                            << "type:/dev/ttyACM0"
                                            << "/dev/ttyACM0";
  QTest::newRow("choose the simulated radio") << ""
                                              << ""
                                              << "radioSim"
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
  QRadioButton* usb = nullptr;
  for (auto* radio : view.findChildren<QRadioButton*>())
    if (radio->text() == "ttyUSB0 - USB Serial") usb = radio;
  QVERIFY(usb);
  usb->setObjectName("usb");

  QStringList on;
  for (auto* radio : view.findChildren<QRadioButton*>())
    if (radio->isChecked()) on << radio->objectName();
  QCOMPARE(on, checked.isEmpty() ? QStringList{} : QStringList{checked});
  if (checked == "radioPath") QCOMPARE(view.pathEdit()->text(), stored);

  QSignalSpy chosen(&view, &PortView::portChosen);
  if (action.startsWith("type:")) {
    view.pathEdit()->clear();
    QTest::keyClicks(view.pathEdit(), action.mid(5));
  } else if (!action.isEmpty()) {
    ClickIndicator(view.findChild<QRadioButton*>(action));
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
  QVERIFY(frame.RunCommand(cmd::kCommPort));
  QMdiSubWindow* child = frame.ChildFrame(cmd::kCommPort);
  QCOMPARE(child->windowTitle(), ShippedText(3008, kChineseBase));
  auto* view = qobject_cast<PortView*>(child->widget());
  QVERIFY(view->comButton(3)->isChecked());
  ClickIndicator(view->comButton(10));
  QTest::mouseClick(view->okButton(), Qt::LeftButton);
  QCOMPARE(frame.findChild<QLabel*>("pane101")->text(), QStringLiteral("COM10"));
  QCOMPARE(ws.setting("computer", "com"), std::string("com10"));
  QCOMPARE(ws.setting("option", "lock_interface"), std::string("no"));  // other lines kept
  QCOMPARE(refreshed.count(), 1);
  QTRY_VERIFY(!frame.ChildFrame(cmd::kCommPort));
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
      ClickButton(&d, ok ? "btn1" : "btn2");
      return d.result();
    };
    app->frame().RunCommand(cmd::kOptions);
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
    frame.OpenChildView(cmd::kKeySet);
    return qobject_cast<KeyAssignView*>(frame.ChildFrame(cmd::kKeySet)->widget());
  };
  KeyAssignView* view = open();
  QCOMPARE(view->checkedValue(), 2);
  QVERIFY(view->findChild<QRadioButton*>("radio1026")->isChecked());
  QCOMPARE(view->findChild<QRadioButton*>("radio1027")->text(), ShippedText(4033, kChineseBase));

  ClickIndicator(view->findChild<QRadioButton*>("radio1027"));
  ClickButton(view, "btn1002");
  QTRY_VERIFY(!frame.ChildFrame(cmd::kKeySet));
  QVERIFY(!s.IsModified());
  QCOMPARE(refreshed.count(), 0);

  view = open();
  QCOMPARE(view->checkedValue(), 2);
  ClickButton(view, "btn1001");  // unchanged: nothing written
  QTRY_VERIFY(!frame.ChildFrame(cmd::kKeySet));
  QVERIFY(!s.IsModified());

  view = open();
  ClickIndicator(view->findChild<QRadioButton*>("radio1027"));
  ClickButton(view, "btn1001");
  QCOMPARE(GetOptions(s.image).monitorKey, 3);
  QCOMPARE(refreshed.count(), 1);
  for (int a = 0; a < kImageBytes; ++a)
    if (a != 0x03C2) QCOMPARE(s.image.Byte(a), s.savedImage.Byte(a));
  QCOMPARE(s.image.Byte(0x03C2), 3);
  QTRY_VERIFY(!frame.ChildFrame(cmd::kKeySet));
}

void ViewsTest::optionalFeaturesViewListsAndLeavesImage() {
  Workspace ws;
  ws.setSetting("language", "language", "200000");
  FakeServices services;
  auto app = Start("qtr20p", ws, services);
  MainWindow& frame = app->frame();
  frame.OpenChildView(cmd::kOptionalFeatures);
  auto* view = qobject_cast<OptionalFeaturesView*>(frame.ChildFrame(cmd::kOptionalFeatures)->widget());
  QCOMPARE(frame.ChildFrame(cmd::kOptionalFeatures)->windowTitle(), ShippedText(4005, kEnglishBase));
  const QString off = ShippedText(90028, kEnglishBase);
  struct Expect {
    int id, count;
    QString first, last;
  };
  const Expect lists[] = {{1023, 11, off, "300"},
                          {1065, 11, off, "10"},
                          {1066, 61, off, "60"},
                          {1067, 61, off, "60"},
                          {1028, 10, "0", "9"},
                          {1029, 3, ShippedText(4034, kEnglishBase), ShippedText(4036, kEnglishBase)},
                          {1030, 3, ShippedText(4037, kEnglishBase), ShippedText(4036, kEnglishBase)}};
  for (const Expect& e : lists) {
    QComboBox* box = view->combo(e.id);
    QVERIFY2(box, qPrintable(QString::number(e.id)));
    QCOMPARE(box->count(), e.count);
    QCOMPARE(box->itemText(0), e.first);
    QCOMPARE(box->itemText(box->count() - 1), e.last);
    QCOMPARE(box->currentIndex(), 0);
  }
  QCOMPARE(view->combo(1023)->itemText(1), QStringLiteral("30"));
  view->combo(1023)->setCurrentIndex(4);
  ClickButton(view, "btn1001");
  QTRY_VERIFY(!frame.ChildFrame(cmd::kOptionalFeatures));
  QVERIFY(!app->state().IsModified());
}

QTEST_MAIN(ViewsTest)
#include "gui_views_test.moc"
