// The child views and the Options dialog: port selection and Find radio, lock interface, key
// assignment and the optional-features lists.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <mutex>
#include <set>

#include "core/app/commands.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/files/param_file.h"
#include "core/messages.h"
#include "gui/link/port_view.h"
#include "gui/views/key_assign_view.h"
#include "gui/views/optional_features_view.h"
#include "gui/views/options_dialog.h"
#include "sim/built_in_radio.h"
#include "support/gui_test_support.h"
#include "support/programs.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

// These tests build PortView, OptionsDialog and the child views either directly or through the
// frame's commands. They then check what each one writes to the settings and to AppState.
class ViewsTest : public QObject {
  Q_OBJECT
 private slots:
  void portViewChecksStoredPortAndStoresChoice_data();
  void portViewChecksStoredPortAndStoresChoice();
  void portViewOkUpdatesSettingsAndStatusPane();
  void portViewMarksAndOffersLastWorkedPort();
  void findRadioAsksEachPortAndChoosesOne();
  void findRadioStopsBetweenPorts();
  void optionsDialogWritesLockSetting();
  void keyAssignViewEditsOnlyTheMonitorKey();
  void optionalFeaturesViewListsAndLeavesImage();
};

// A row gives the stored port, the button expected checked, an optional click or typed path, and
// the value OK must store.
void ViewsTest::portViewChecksStoredPortAndStoresChoice_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("checked");  // the checked button (see ButtonFor), "" for none
  QTest::addColumn<QString>("action");   // button to click, or "type:TEXT" for the path edit
  QTest::addColumn<QString>("result");   // value OK stores; "" when OK is disabled
  // A stored "COM3" checks the com3 button whatever its case. Clicking com10 then stores the
  // lower-case "com10".
  QTest::newRow("COM3 then COM10") << "COM3"
                                   << "com3"
                                   << "com10"
                                   << "com10";
  QTest::newRow("com16 kept") << "com16"
                              << "com16"
                              << ""
                              << "com16";
  // A stored COM17 matches no button, so nothing is checked and OK stays disabled.
  QTest::newRow("COM17 checks nothing") << "COM17"
                                        << ""
                                        << ""
                                        << "";
  QTest::newRow("empty checks nothing") << ""
                                        << ""
                                        << ""
                                        << "";
  // A stored path that appears in the system port list checks that port's button.
  QTest::newRow("system port") << "/dev/ttyUSB0"
                               << "usb"
                               << ""
                               << "/dev/ttyUSB0";
  // A stored path that is not in the system list checks the path button, and the path edit then
  // holds the stored text.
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

// The view is built from the started state and two fixed system ports. The checked buttons are
// compared with the row, and after OK the setting and the state's port are compared too.
void ViewsTest::portViewChecksStoredPortAndStoresChoice() {
  QFETCH(QString, stored);
  QFETCH(QString, checked);
  QFETCH(QString, action);
  QFETCH(QString, result);
  Desk desk;
  desk.ws.setSetting("computer", "com", stored.toStdString());
  desk.Start("qtr20p");
  QList<SystemPort> ports = {{"/dev/ttyUSB0", "USB Serial", "0403:6001"}, {"/dev/ttyS0", "", ""}};
  PortView view(desk.state(), ports);
  view.show();
  QRadioButton* usb = view.systemButton("/dev/ttyUSB0");
  QVERIFY(usb);
  // A port with a description and ids shows them after the path. A port with both left empty shows
  // only the path and the generic name.
  QCOMPARE(usb->text(), QStringLiteral("/dev/ttyUSB0 - USB 串口转接器 0403:6001：USB Serial"));
  QCOMPARE(view.systemButton("/dev/ttyS0")->text(), QStringLiteral("/dev/ttyS0 - 串口"));
  // The buttons of the table by short names: comN, sim, path, usb.
  auto buttonFor = [&](const QString& key) -> QRadioButton* {
    if (key == "sim") return view.simButton();
    if (key == "path") return view.pathButton();
    if (key == "usb") return usb;
    return view.comButton(key.mid(3).toInt());
  };

  // All radios are scanned, so a second button that is also checked fails the comparison as well.
  QList<QRadioButton*> on;
  for (auto* radio : view.findChildren<QRadioButton*>())
    if (radio->isChecked()) on << radio;
  QCOMPARE(on, checked.isEmpty() ? QList<QRadioButton*>{} : QList<QRadioButton*>{buttonFor(checked)});
  if (checked == "path") QCOMPARE(view.pathEdit()->text(), stored);

  QSignalSpy chosen(&view, &PortView::portChosen);
  if (action.startsWith("type:")) {
    // The edit is cleared before typing, so the typed path replaces any stored path shown there.
    view.pathEdit()->clear();
    QTest::keyClicks(view.pathEdit(), action.mid(5));
  } else if (!action.isEmpty()) {
    ClickIndicator(buttonFor(action));
  }
  QCOMPARE(view.okButton()->isEnabled(), !result.isEmpty());
  QTest::mouseClick(view.okButton(), Qt::LeftButton);
  // When OK is disabled the click does nothing: no portChosen signal is sent and the stored
  // setting is unchanged.
  if (result.isEmpty()) {
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(QString::fromStdString(desk.ws.setting("computer", "com")), stored);
  } else {
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(QString::fromStdString(desk.ws.setting("computer", "com")), result);
    QCOMPARE(QString::fromStdString(desk.state().port), result);
  }
}

// The port view is reached through the frame's CommPort command. The test then checks that OK
// writes one setting, updates the port pane and closes the child.
void ViewsTest::portViewOkUpdatesSettingsAndStatusPane() {
  Desk desk;
  desk.ws.setSetting("option", "lock_interface", "no");
  desk.ws.setSetting("computer", "com", "COM3");
  desk.Start("qtr20p");
  MainWindow& frame = desk.frame();
  QSignalSpy refreshed(&frame, &MainWindow::imageChanged);
  QVERIFY(frame.RunCommand(Command::CommPort));
  QMdiSubWindow* child = frame.ChildFrame(Command::CommPort);
  QCOMPARE(child->windowTitle(), ShippedText(3008, kChineseBase));
  auto* view = qobject_cast<PortView*>(child->widget());
  QVERIFY(view->comButton(3)->isChecked());
  ClickIndicator(view->comButton(10));
  QTest::mouseClick(view->okButton(), Qt::LeftButton);
  // The pane shows "COM10" upper-cased while the setting holds "com10", following the same display
  // rule as at start-up.
  QCOMPARE(frame.portPane()->text(), QStringLiteral("COM10"));
  QCOMPARE(desk.ws.setting("computer", "com"), std::string("com10"));
  QCOMPARE(desk.ws.setting("option", "lock_interface"), std::string("no"));  // other lines kept
  QCOMPARE(refreshed.count(), 1);
  // QTRY is used because the child frame may close only after a later turn of the event loop.
  QTRY_VERIFY(!frame.ChildFrame(Command::CommPort));
}

namespace {

// The desktop program in English, with a stored port.
void StartEnglish(Desk& desk, const std::string& port) {
  // "200000" is the language value the startup rows use for English.
  desk.ws.setSetting("computer", "com", port);
  desk.Start("qtr20p", "200000");
}

// The text of a search result row.
QString AnswerAt(PortView& view, int row) { return view.results()->item(row, 1)->text(); }

// The frames a radio received, as qtrsim -v logs them ("R:<hex> <state>").
std::vector<std::string> LoggedFrames(const std::string& log) {
  // Only lines starting with "R:" are kept, taking the text up to the first space. For example,
  // "R:06 Idle" gives "06". A line with no space keeps everything after "R:", because substr stops
  // at the end of the string.
  std::vector<std::string> frames;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("R:", 0) == 0) frames.push_back(line.substr(2, line.find(' ') - 2));
  return frames;
}

// Only the identification and the frames that let the radio go: nothing that could change it.
void ExpectIdentificationOnly(const std::vector<std::string>& frames) {
  // Each frame must belong to this set, the list must not be empty, and the last frame must be
  // "45".
  const std::set<std::string> allowed = {"48481B9341303A", "02", "06", "45"};
  QVERIFY(!frames.empty());
  for (const std::string& frame : frames) QVERIFY2(allowed.count(frame), frame.c_str());
  QCOMPARE(frames.back(), std::string("45"));
}

}  // namespace

// Every read, write or search that reaches a radio remembers its port; the view keeps the user's own
// choice checked and offers the remembered port only while there is none.
void ViewsTest::portViewMarksAndOffersLastWorkedPort() {
  // A read on a missing port must add one message and leave last_worked empty. A read on "sim"
  // must add no further message and set last_worked, while com keeps its stored value.
  Desk desk;
  StartEnglish(desk, "com3");
  AppState& s = desk.state();
  s.port = "/dev/qtr-none";
  ReadDialog failed(s, desk.services);
  QTest::mouseClick(failed.actionButton(), Qt::LeftButton);
  failed.WaitForOperation();
  QCOMPARE(desk.services.messageTexts().size(), 1);
  QCOMPARE(desk.ws.setting("computer", "last_worked"), std::string());
  s.port = "sim";
  ReadDialog read(s, desk.services);
  QTest::mouseClick(read.actionButton(), Qt::LeftButton);
  read.WaitForOperation();
  QCOMPARE(desk.services.messageTexts().size(), 1);
  QCOMPARE(desk.ws.setting("computer", "last_worked"), std::string("sim"));
  QCOMPARE(desk.ws.setting("computer", "com"), std::string("com3"));

  // Each case sets the stored and last-worked ports, then builds a fresh view. Its choice() and
  // the single button carrying the mark are then checked.
  struct Case {
    const char* stored;
    const char* lastWorked;
    QString checked;  // what OK would store
    QString marked;   // the button text that carries the mark
  } cases[] = {
      {"com3", "sim", "com3", "Built-in simulated radio (sim) (last worked)"},
      {"", "sim", "sim", "Built-in simulated radio (sim) (last worked)"},
      {"com17", "/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0 - serial port (last worked)"},
      {"", "/dev/pts/9", "/dev/pts/9", "Device path: (last worked)"},
      {"COM2", "/dev/pts/9", "com2", "Device path: (last worked)"},
  };
  for (const Case& c : cases) {
    desk.ws.setSetting("computer", "com", c.stored);
    desk.ws.setSetting("computer", "last_worked", c.lastWorked);
    PortView view(s, {{"/dev/ttyUSB0", "", ""}});
    QCOMPARE(view.choice(), c.checked);
    QStringList marked;
    for (auto* radio : view.findChildren<QRadioButton*>())
      if (radio->text().endsWith("(last worked)")) marked << radio->text();
    QCOMPARE(marked, QStringList{c.marked});
    QCOMPARE(view.pathEdit()->text(), QString(c.lastWorked).startsWith("/dev/pts") ? c.lastWorked : "");
  }
  // A typed path that differs from the remembered one loses the mark.
  PortView view(s, {});
  view.pathEdit()->setFocus();
  QTest::keyClick(view.pathEdit(), Qt::Key_Backspace);
  QCOMPARE(view.pathButton()->text(), QStringLiteral("Device path:"));
}

// Find radio asks the system's ports, the built-in radio and a typed path; each row tells what
// answered, a port that answered is chosen with one click, and no radio is changed.
void ViewsTest::findRadioAsksEachPortAndChoosesOne() {
  // The paced simulator starts from an F8 default image, logs its frames and is given a save path.
  // The built-in radio's memory is copied and its frames are captured, so after the search both
  // radios can be shown to be untouched.
  Desk desk;
  StartEnglish(desk, "com1");
  AppState& s = desk.state();
  const std::string image = desk.ws.file("radio.dat").toStdString(), saved = desk.ws.file("saved.dat").toStdString();
  const std::string log = desk.ws.file("sim.log").toStdString();
  QCOMPARE(SaveParameterFile(image, DefaultImage("F8")), 0);
  qtr::test::SimProcess paced = qtr::test::StartSim({"--pace", "-v", "--image", image, "--save", saved}, log);
  QVERIFY(!paced.device.empty());
  auto builtIn = sim::BuiltInRadio(s.edition);
  std::vector<std::string> builtInFrames;
  RadioImage builtInBefore;
  {
    // The built-in radio's memory and onFrame hook are used only under its mutex, both when
    // hooking and when unhooking.
    std::lock_guard lock(builtIn->mutex);
    builtInBefore = builtIn->radio.memory();
    builtIn->radio.onFrame = [&](const Bytes& frame, sim::RadioEmulator::State) {
      builtInFrames.push_back(BytesToHex(frame));
    };
  }

  // The rows are expected in this order: the two system ports as given, then the built-in radio,
  // then the typed path. That order makes four rows.
  PortView view(s, {{"/dev/qtr-none", "", ""}, {QString::fromStdString(paced.device), "", ""}});
  view.show();
  QTest::keyClicks(view.pathEdit(), "/dev/qtr-typed");
  QVERIFY(view.results()->isHidden());
  QVERIFY(ClickButton(view.findButton()));
  // While the search runs, the same button reads "Sto&p". WaitForSearch then blocks until it ends.
  QCOMPARE(view.findButton()->text(), QStringLiteral("Sto&p"));
  view.WaitForSearch();
  {
    std::lock_guard lock(builtIn->mutex);
    builtIn->radio.onFrame = nullptr;
  }

  QCOMPARE(view.results()->rowCount(), 4);
  // An answering port shows the model name that qtr20p's first generation-two row resolves to
  // through the state's texts.
  const QString answer = QStringLiteral("radio F8 answers: %1, generation 2")
                             .arg(QString::fromStdString(RowText(ModelRowsFor("qtr20p", Generation::Two)[0],
                                                                 [&](int n) { return s.LoadText(n); })));
  QCOMPARE(view.results()->item(0, 0)->text(), QStringLiteral("/dev/qtr-none - serial port"));
  QCOMPARE(AnswerAt(view, 0), QString::fromStdString(s.profile.MessageText(kMsgPortMissing, "/dev/qtr-none")));
  QCOMPARE(AnswerAt(view, 1), answer);
  QCOMPARE(view.results()->item(2, 0)->text(), QStringLiteral("Built-in simulated radio (sim)"));
  QCOMPARE(AnswerAt(view, 2), answer);
  QCOMPARE(view.results()->item(3, 0)->text(), QStringLiteral("/dev/qtr-typed"));
  QCOMPARE(AnswerAt(view, 3), QString::fromStdString(s.profile.MessageText(kMsgPortMissing, "/dev/qtr-typed")));
  QCOMPARE(view.searchLine()->text(), QStringLiteral("2 of 4 ports answer."));
  QCOMPARE(view.findButton()->text(), QStringLiteral("Fin&d radio"));
  // Rows that got no answer have no choose button in column 2.
  for (int row : {0, 3}) QVERIFY(!view.results()->cellWidget(row, 2));
  // The first port that answered is remembered; the choice stays the user's until OK.
  QCOMPARE(desk.ws.setting("computer", "last_worked"), paced.device);
  QVERIFY(view.systemButton(QString::fromStdString(paced.device))->text().endsWith(" (last worked)"));
  QCOMPARE(desk.ws.setting("computer", "com"), std::string("com1"));

  // A row's choose button checks that row's radio button. The later click wins, and OK stores it.
  QVERIFY(ClickButton(qobject_cast<QPushButton*>(view.results()->cellWidget(2, 2))));
  QVERIFY(view.simButton()->isChecked());
  QVERIFY(ClickButton(qobject_cast<QPushButton*>(view.results()->cellWidget(1, 2))));
  QVERIFY(view.systemButton(QString::fromStdString(paced.device))->isChecked());
  QVERIFY(ClickButton(view.okButton()));
  QCOMPARE(desk.ws.setting("computer", "com"), paced.device);

  // Neither radio was changed: the identification and the leave frames went out, nothing else.
  ExpectIdentificationOnly(builtInFrames);
  {
    std::lock_guard lock(builtIn->mutex);
    QCOMPARE(builtIn->radio.memory(), builtInBefore);
    QCOMPARE(builtIn->radio.state(), sim::RadioEmulator::State::Idle);
  }
  // StopSim must return 0 before the log is read, so the log is complete.
  QCOMPARE(qtr::test::StopSim(paced), 0);
  ExpectIdentificationOnly(LoggedFrames(log));
  // The file the simulator was told to --save must equal the image it started from, byte for byte.
  std::ifstream before(image), after(saved);
  QCOMPARE(std::string(std::istreambuf_iterator<char>(after), {}),
           std::string(std::istreambuf_iterator<char>(before), {}));
}

// Stop ends the search between ports, the window answering all the while.
void ViewsTest::findRadioStopsBetweenPorts() {
  // With one system port and no typed path, row 0 is that port and row 1 is the built-in radio.
  Desk desk;
  StartEnglish(desk, "");
  qtr::test::SimProcess paced = qtr::test::StartSim({"--pace"});
  QVERIFY(!paced.device.empty());
  PortView view(desk.state(), {{QString::fromStdString(paced.device), "", ""}});
  view.show();
  QVERIFY(ClickButton(view.findButton()));
  // QTRY keeps the event loop turning, which shows the window still updates while row 0 is being
  // tried.
  QTRY_COMPARE(AnswerAt(view, 0), QStringLiteral("trying..."));
  QVERIFY(view.searching());
  // A second click stops the search. The button stays disabled until the search has really ended.
  QVERIFY(ClickButton(view.findButton()));
  QVERIFY(!view.findButton()->isEnabled());
  view.WaitForSearch();
  // The built-in radio was never reached, so its row reads "not tried".
  QCOMPARE(AnswerAt(view, 1), QStringLiteral("not tried"));
  QVERIFY(view.findButton()->isEnabled());
  QCOMPARE(view.findButton()->text(), QStringLiteral("Fin&d radio"));
  qtr::test::StopSim(paced);
}

// Three runs go through the frame's Options command: tick and OK, untick and Cancel, untick and
// OK. Each is checked against lockInterface, the settings file, and finally a fresh start.
void ViewsTest::optionsDialogWritesLockSetting() {
  Desk desk;
  desk.ws.setSetting("computer", "com", "com1");
  desk.Start("qtr20p");
  AppState& s = desk.state();
  QVERIFY(!s.lockInterface);
  // Each run: tick or untick the box, then OK or Cancel; report what the dialog showed.
  auto run = [&](bool tick, bool ok) {
    bool shownTicked = false;
    QString title, label;
    // Any other dialog is rejected unopened. For the Options dialog, the handler records what it
    // showed, sets the box, presses a button and returns the dialog's result.
    desk.services.onDialog = [&](QDialog& d) {
      auto* dialog = qobject_cast<OptionsDialog*>(&d);
      if (!dialog) return int(QDialog::Rejected);
      d.show();
      title = d.windowTitle();
      label = dialog->lockBox()->text();
      shownTicked = dialog->lockBox()->isChecked();
      // The box is clicked only when its state differs from the one wanted, so a single click sets
      // it either way.
      if (dialog->lockBox()->isChecked() != tick) ClickIndicator(dialog->lockBox());
      ClickButton(ok ? dialog->okButton() : dialog->cancelButton());
      return d.result();
    };
    desk.frame().RunCommand(Command::Options);
    return std::tuple{shownTicked, title, label};
  };
  auto [ticked, title, label] = run(true, true);
  QVERIFY(!ticked);
  QCOMPARE(title, ShippedText(7801, kChineseBase));
  QCOMPARE(label, ShippedText(7802, kChineseBase));
  QVERIFY(s.lockInterface);
  QCOMPARE(desk.ws.setting("option", "lock_interface"), std::string("yes"));

  // The settings file's bytes are kept, so Cancel can be shown to write nothing at all.
  QByteArray before = desk.ws.settingsFile();
  QVERIFY(std::get<0>(run(false, false)));
  QVERIFY(s.lockInterface);
  QCOMPARE(desk.ws.settingsFile(), before);

  QVERIFY(std::get<0>(run(false, true)));
  QVERIFY(!s.lockInterface);
  QCOMPARE(desk.ws.setting("option", "lock_interface"), std::string("no"));
  QCOMPARE(desk.ws.setting("computer", "com"), std::string("com1"));
  // Starting again reads the stored "no", so the setting is shown to persist beyond the running
  // state.
  desk.Start("qtr20p");
  QVERIFY(!desk.state().lockInterface);
}

// The image's monitor key is set to 2 and savedImage is copied, so the state starts unmodified.
// Cancel and an unchanged OK must then leave it unmodified.
void ViewsTest::keyAssignViewEditsOnlyTheMonitorKey() {
  Desk desk;
  desk.Start("qtr20p");
  AppState& s = desk.state();
  Options options = GetOptions(s.image);
  options.monitorKey = 2;
  QVERIFY(SetOptions(s.image, options));
  s.savedImage = s.image;
  MainWindow& frame = desk.frame();
  QSignalSpy refreshed(&frame, &MainWindow::imageChanged);

  // The view is opened again each time, because Cancel and OK both close its child frame.
  auto open = [&] {
    frame.OpenChildView(Command::KeySet);
    return desk.view<KeyAssignView>(Command::KeySet);
  };
  KeyAssignView* view = open();
  QCOMPARE(view->checkedValue(), 2);
  QVERIFY(view->valueButton(2)->isChecked());
  QCOMPARE(view->valueButton(3)->text(), ShippedText(4033, kChineseBase));

  // Choosing 3 and then cancelling must change nothing and send no imageChanged.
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
  // Only this path writes the image. It sends one imageChanged, and byte 0x03C2 becomes 3 while
  // every other byte still equals savedImage.
  ClickIndicator(view->valueButton(3));
  ClickButton(view->okButton());
  QCOMPARE(GetOptions(s.image).monitorKey, 3);
  QCOMPARE(refreshed.count(), 1);
  for (int a = 0; a < kImageBytes; ++a)
    if (a != 0x03C2) QCOMPARE(s.image.Byte(a), s.savedImage.Byte(a));
  QCOMPARE(s.image.Byte(0x03C2), 3);
  QTRY_VERIFY(!frame.ChildFrame(Command::KeySet));
}

// The English Optional features view is opened on the started image. Seven lists are checked for
// size and end entries, and the view must leave the image unmodified after OK.
void ViewsTest::optionalFeaturesViewListsAndLeavesImage() {
  Desk desk;
  desk.Start("qtr20p", "200000");
  MainWindow& frame = desk.frame();
  frame.OpenChildView(Command::OptionalFeatures);
  auto* view = desk.view<OptionalFeaturesView>(Command::OptionalFeatures);
  QCOMPARE(frame.ChildFrame(Command::OptionalFeatures)->windowTitle(), ShippedText(4005, kEnglishBase));
  const QString off = ShippedText(90028, kEnglishBase);
  struct Expect {
    QComboBox* box;
    int count;
    QString first, last;
  };
  // Each entry gives a box, its item count, and its first and last items. For example, timeOutBox
  // has 11 items, from the "off" text to "300".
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
    // Every list starts at index 0 on the started image.
    QCOMPARE(box->currentIndex(), 0);
  }
  QCOMPARE(view->timeOutBox()->itemText(1), QStringLiteral("30"));
  // Index 4 is chosen before OK, yet the state must not be modified once the view has closed.
  view->timeOutBox()->setCurrentIndex(4);
  ClickButton(view->okButton());
  QTRY_VERIFY(!frame.ChildFrame(Command::OptionalFeatures));
  QVERIFY(!desk.state().IsModified());
}

QTEST_MAIN(ViewsTest)
#include "gui_views_test.moc"
