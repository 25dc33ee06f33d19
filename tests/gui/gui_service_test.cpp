// The service windows driven as a technician drives them: the test mode's keys against the simulated
// radio (in process, and qtrsim at line rate on a pseudo-terminal), the test-frequency view's Enter
// walk, and the batch write of test data; and how the main window reaches them.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <mutex>

#include "core/app/commands.h"
#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/files/param_file.h"
#include "core/link/frame_link.h"
#include "core/messages.h"
#include "core/service/service_channels.h"
#include "core/service/service_frequency_table.h"
#include "gui/link/link_dialogs.h"
#include "gui/service/calibration_data_dialog.h"
#include "gui/service/color_list_box.h"
#include "gui/service/service_frequency_view.h"
#include "gui/service/service_mode_dialog.h"
#include "sim/built_in_radio.h"
#include "sim/sim_port.h"
#include "support/gui_test_support.h"
#include "support/programs.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

namespace {

using Frames = QStringList;

const Frames kLeave = {"4B1301", "4B1701", "4B1302", "4B1702"};

// A simulated radio in this process whose service bytes 03E8.. hold 10, 11, ..., so that every item
// reads a value of its own; it records the frames it takes from the line.
struct Radio {
  std::shared_ptr<sim::SharedRadio> shared;
  std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
  std::shared_ptr<Frames> heard = std::make_shared<Frames>();
  qsizetype seen = 0;

  Radio(Generation generation, const QStringList& faults = {}) {
    sim::RadioConfig config;
    config.generation = generation;
    config.memory = DefaultImage("F8", "", generation);
    for (int i = 0; i < kServiceDataBytes; ++i) config.memory.SetByte(kServiceDataAddr + i, 0x10 + i);
    std::string error;
    for (const QString& f : faults) config.faults.Add(f.toStdString(), error);
    shared = std::make_shared<sim::SharedRadio>(config);
    shared->radio.onFrame = [lock = lock, heard = heard](const Bytes& frame, sim::RadioEmulator::State) {
      std::lock_guard guard(*lock);
      *heard << QString::fromStdString(BytesToHex(frame));
    };
  }
  PortMaker ports() const {
    return [radio = shared](const std::string&, const std::string&) { return std::make_unique<sim::SimPort>(radio); };
  }
  // The frames heard since the last call.
  Frames Heard() {
    std::lock_guard guard(*lock);
    Frames fresh = heard->mid(seen);
    seen = heard->size();
    return fresh;
  }
  int Byte(int address) {
    std::lock_guard guard(shared->mutex);
    return shared->radio.memory().Byte(address);
  }
  std::vector<int> Calibration() {
    std::lock_guard guard(shared->mutex);
    return GetCalibration(shared->radio.memory(), shared->radio.generation());
  }
};

QString Hex2(int value) { return QString::fromStdString(IntToHex(value, 1)); }

// The key as the focused control of the window gets it.
void Press(QWidget* window, int key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key(key), modifiers);
}

// Opens the dialog and waits until the radio is in its test mode.
bool Open(TestModeDialog& dialog) {
  dialog.show();
  if (!QTest::qWaitForWindowActive(&dialog)) return false;
  dialog.WaitIdle();
  return dialog.isVisible();
}

// Adjust mode, item row chosen with the keys, Enter: the value controls come up.
void StartAdjusting(TestModeDialog& d, int row) {
  Press(&d, Qt::Key_F9);
  d.WaitIdle();
  Press(&d, Qt::Key_Home);
  for (int i = 0; i < row; ++i) Press(&d, Qt::Key_Down);
  Press(&d, Qt::Key_Return);
  d.WaitIdle();
}

// qtrsim at line rate on a pseudo-terminal, stopped (and its memory saved) when it goes out of scope.
class PacedSim {
 public:
  PacedSim(std::vector<std::string> args, const QString& save) {
    args.insert(args.end(), {"--pace", "--save", save.toStdString()});
    sim_ = qtr::test::StartSim(args);
  }
  ~PacedSim() { Stop(); }
  const std::string& device() const { return sim_.device; }
  void Stop() { qtr::test::StopSim(sim_); }

 private:
  qtr::test::SimProcess sim_;
};

}  // namespace

class ServiceTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Workspace> ws_;
  AppState state_;
  FakeServices services_;

  // English texts, the built-in radio as port, the default image of a generation read "from a radio".
  void Reset(Generation generation = Generation::Two, const std::string& edition = "qtr20p") {
    ws_ = std::make_unique<Workspace>();
    ws_->setSetting("language", "language", "200000");
    ws_->setSetting("computer", "com", "sim");
    state_ = StartUp(edition, ws_->dir());
    state_.SetImage(DefaultImage("F8", "", generation), generation, "", true);
    services_ = FakeServices();
  }
  QString T(int n) const { return QString::fromStdString(state_.LoadText(n)); }
  QStringList Messages() const {
    QStringList all;
    for (const auto& m : services_.messages) all << m.text;
    return all;
  }

 private slots:
  void testModeKeysDriveTheRadioAndExitHandsBackTheValues();
  void liveValuesWhileAFrameIsUnderWayOnlyTheNewestFollows();
  void escapeWhileAdjustingRestoresThenExits();
  void generationOneMeasuresGreysAndShowsTheTestTransmitFrequency();
  void failedFrameEndsTheDialogWithoutValues_data();
  void failedFrameEndsTheDialogWithoutValues();
  void escapeStopsAStartUpThatWaitsForASilentRadio();
  void testModeOverAPacedPseudoTerminal();
  void frequencyViewEnterWalkCommitsSnapsAndCopies();
  void frequencyViewOkStoresAndCancelLeavesTheImage_data();
  void frequencyViewOkStoresAndCancelLeavesTheImage();
  void batchWriteTakesTheGridIntoTheRadio_data();
  void batchWriteTakesTheGridIntoTheRadio();
  void batchWriteRefusesTheOtherGenerationAndCancelCloses();
  void batchWriteStoppedPartWaySaysSoAndLetsTheRadioGo();
  void batchWriteAsksBeforeAnotherModel_data();
  void batchWriteAsksBeforeAnotherModel();
  void testModeRefusesARadioThatAnswersAsTheOtherGeneration();
  void mainWindowReachesTheServiceWindows();
  void frequencyViewFollowsARead();
};

void ServiceTest::testModeKeysDriveTheRadioAndExitHandsBackTheValues() {
  Reset();
  Radio radio(Generation::Two);
  RadioImage before = state_.image;
  TestModeDialog d(state_, services_, radio.ports());
  QVERIFY(Open(d));
  QVERIFY2(Messages().isEmpty(), qPrintable(Messages().join(';')));
  QCOMPARE(radio.Heard().mid(45), (Frames{"4D4F5256414E45", "4B1601", "4B1602", "4B1601", "4301", "53FFFF"}));
  QCOMPARE(d.channelBox()->count(), 3);
  QCOMPARE(d.receiveLabel()->text(), QStringLiteral("400.05000MHz"));
  QCOMPARE(d.hintLine()->text(), T(6827));
  QCOMPARE(QApplication::focusWidget(), d.channelBox());
  QVERIFY(!d.itemList()->isVisible() && !d.slider()->isVisible());

  // Right to the signalling number, Down to 67.0, Left back; Enter sends channel and signalling.
  Press(&d, Qt::Key_Right);
  QCOMPARE(QApplication::focusWidget(), d.signallingNumber());
  Press(&d, Qt::Key_Up);  // not below entry 0
  Press(&d, Qt::Key_Down);
  QCOMPARE(d.signallingBox()->currentText(), QStringLiteral("67.0"));
  QCOMPARE(d.signallingNumber()->text(), QStringLiteral("1"));
  Press(&d, Qt::Key_Left);
  QCOMPARE(QApplication::focusWidget(), d.channelBox());
  Press(&d, Qt::Key_Return);
  d.WaitIdle();
  QCOMPARE(radio.Heard(), (Frames{"4301", "530670", "4B1102"}));

  // F2 keys the transmitter and lets it go again.
  Press(&d, Qt::Key_F2);
  d.WaitIdle();
  QVERIFY(d.transmitButton()->isChecked() && !d.receiveButton()->isChecked());
  QCOMPARE(radio.Heard(), (Frames{"4301", "530670", "4B1101"}));
  Press(&d, Qt::Key_F2);
  d.WaitIdle();
  QVERIFY(d.receiveButton()->isChecked());
  QCOMPARE(radio.Heard(), Frames{"4B1102"});

  // F9: the adjust mode with its list; the normal controls rest.
  Press(&d, Qt::Key_F9);
  d.WaitIdle();
  QCOMPARE(radio.Heard(), (Frames{"4301", "530670"}));
  QVERIFY(d.itemList()->isVisible());
  QCOMPARE(d.itemList()->count(), 17);
  QCOMPARE(d.itemList()->item(1)->text(), " " + T(6803));
  QCOMPARE(QApplication::focusWidget(), d.itemList());
  QCOMPARE(d.adjustModeButton()->text(), T(6817));
  QCOMPARE(d.hintLine()->text(), T(6828));
  QVERIFY(!d.exitButton()->isEnabled() && !d.channelBox()->isEnabled() && !d.inputButton()->isEnabled());

  // Item 1 (high power, low end) on the first test channel: its stored value goes out, then shows.
  Press(&d, Qt::Key_Down);
  Press(&d, Qt::Key_Return);
  d.WaitIdle();
  QCOMPARE(radio.Heard(), (Frames({"4301", "530670", "4301"}) + kLeave + Frames{"4B1101", "4B1102", "5023"}));
  QVERIFY(d.slider()->isVisible() && d.restoreButton()->isVisible() && !d.measureButton()->isVisible());
  QCOMPARE(d.valueBox()->edit()->text(), QStringLiteral("35"));
  QCOMPARE(d.valueBar()->value(), 35);
  QCOMPARE(d.hintLine()->text(), T(6829));
  QVERIFY(!d.itemList()->isEnabled() && !d.adjustModeButton()->isEnabled());

  // 300 typed is the slider's 255; Right from there wraps to 0, Left from 0 to 255, then 254.
  QTest::keyClicks(d.valueBox(), "300");
  d.WaitIdle();
  QCOMPARE(d.slider()->value(), 255);
  QCOMPARE(radio.Heard().last(), QStringLiteral("50FF"));
  QCOMPARE(radio.Calibration()[1], 255);
  const std::pair<int, const char*> nudges[] = {
      {Qt::Key_Right, "5000"}, {Qt::Key_Left, "50FF"}, {Qt::Key_Left, "50FE"}};
  for (auto [key, frame] : nudges) {
    Press(&d, key);
    d.WaitIdle();
    QCOMPARE(radio.Heard(), Frames{frame});
  }
  QCOMPARE(d.valueBox()->edit()->text(), QStringLiteral("254"));

  // Enter stores 254: the item is left, the radio receives, the list comes back.
  Press(&d, Qt::Key_Return);
  d.WaitIdle();
  QCOMPARE(radio.Heard(), (Frames{"50FE"} + kLeave + Frames{"4301", "4B1102"}));
  QCOMPARE(radio.Calibration()[1], 254);
  QVERIFY(!d.slider()->isVisible() && d.itemList()->isEnabled());
  QCOMPARE(QApplication::focusWidget(), d.itemList());

  // F9 leaves the adjust mode without a frame; Esc exits after reading back the last service block.
  Press(&d, Qt::Key_F9);
  QVERIFY(radio.Heard().isEmpty());
  QVERIFY(d.exitButton()->isEnabled() && !d.itemList()->isVisible());
  QCOMPARE(d.adjustModeButton()->text(), T(6816));
  Press(&d, Qt::Key_F12);
  QVERIFY(d.log()->toPlainText().isEmpty());
  Press(&d, Qt::Key_Escape);
  d.WaitIdle();
  QCOMPARE(radio.Heard(), (Frames{"5203F808", "06"}));
  QVERIFY(!d.isVisible());
  QVERIFY(d.sessionResult().applied);
  std::vector<int> values = GetCalibration(d.sessionResult().image, Generation::Two);
  QCOMPARE(values[1], 254);
  QCOMPARE(values[0], 0x1F);  // the radio's, not the image's 80
  QCOMPARE(d.sessionResult().image.Byte(0x03FB), 254);
  QCOMPARE(state_.image, before);  // the caller takes the values over
}

void ServiceTest::liveValuesWhileAFrameIsUnderWayOnlyTheNewestFollows() {
  Reset();
  // The first live value of item 0 is service frame 19; the radio answers it 200 ms late.
  Radio radio(Generation::Two, {"late:service:19:200"});
  TestModeDialog d(state_, services_, radio.ports());
  QVERIFY(Open(d));
  StartAdjusting(d, 0);
  {
    std::lock_guard guard(radio.shared->mutex);
    QCOMPARE(radio.shared->radio.serviceFrames(), 18);
  }
  radio.Heard();
  QTest::keyClick(d.valueBox(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(d.valueBox(), Qt::Key_1);
  QVERIFY(d.busy());
  // While the reply is awaited the window takes keys and slider moves: the edit follows at once.
  QTest::keyClicks(d.valueBox(), "2");
  QCOMPARE(d.valueBox()->edit()->text(), QStringLiteral("12"));
  QTest::keyClick(d.slider(), Qt::Key_PageUp);
  const int newest = d.slider()->value();
  QVERIFY(newest > 12);
  QCOMPARE(d.valueBox()->edit()->text(), QString::number(newest));
  QVERIFY(d.busy());
  d.WaitIdle();
  QCOMPARE(radio.Heard(), (Frames{"6601", "66" + Hex2(newest)}));
  // Store then waits for nothing but its own frames.
  Press(&d, Qt::Key_Return);
  d.WaitIdle();
  QCOMPARE(radio.Calibration()[0], newest);
}

void ServiceTest::escapeWhileAdjustingRestoresThenExits() {
  Reset();
  Radio radio(Generation::Two);
  TestModeDialog d(state_, services_, radio.ports());
  QVERIFY(Open(d));
  StartAdjusting(d, 8);  // inverted on the wire and in the radio
  QCOMPARE(d.valueBox()->edit()->text(), QString::number(0xFF - 0x19));
  QTest::keyClick(d.valueBox(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(d.valueBox(), "16");
  d.WaitIdle();
  QCOMPARE(radio.Calibration()[8], 16);
  QCOMPARE(radio.Byte(0x03F1), 0xFF - 16);
  radio.Heard();
  Press(&d, Qt::Key_Escape);
  d.WaitIdle();
  QCOMPARE(radio.Heard(), (Frames{"4D19"} + kLeave + Frames{"4302", "4B1102", "5203F808", "06"}));
  QVERIFY(!d.isVisible() && d.sessionResult().applied);
  QCOMPARE(radio.Byte(0x03F1), 0x19);
  QCOMPARE(d.sessionResult().image.Byte(0x03F1), 0x19);
}

void ServiceTest::generationOneMeasuresGreysAndShowsTheTestTransmitFrequency() {
  Reset(Generation::One);
  Radio radio(Generation::One);
  TestModeDialog d(state_, services_, radio.ports());
  QVERIFY(Open(d));
  QVERIFY(radio.Heard().contains("48414C4255524E"));

  // Items 4..6 are grey in generation 1: Enter on one sends nothing.
  Press(&d, Qt::Key_F9);
  d.WaitIdle();
  QCOMPARE(d.itemList()->count(), 16);
  QCOMPARE(d.itemList()->item(9)->text(), " " + T(6836));
  QVERIFY(d.itemList()->IsGrey(4) && !d.itemList()->IsGrey(3));
  radio.Heard();
  for (int i = 0; i < 4; ++i) Press(&d, Qt::Key_Down);
  Press(&d, Qt::Key_Return);
  d.WaitIdle();
  QVERIFY(radio.Heard().isEmpty());
  QVERIFY(d.itemList()->isEnabled() && !d.slider()->isVisible());

  // No item chosen: 6825, and the session goes on.
  QRect row = d.itemList()->visualItemRect(d.itemList()->item(4));
  QTest::mouseClick(d.itemList()->viewport(), Qt::LeftButton, Qt::ControlModifier, row.center());
  QVERIFY(d.itemList()->selectedItems().isEmpty());
  QTest::mouseClick(d.adjustButton(), Qt::LeftButton);
  QCOMPARE(Messages(), QStringList{T(kMsgSelectItem)});
  QVERIFY(d.isVisible());

  // Item 3 shows its own transmit frequency near the band's upper edge while it is adjusted.
  const QString channelTx = d.transmitLabel()->text();
  const QPoint item3 = d.itemList()->visualItemRect(d.itemList()->item(3)).center();
  QTest::mouseClick(d.itemList()->viewport(), Qt::LeftButton, {}, item3);
  QTest::mouseDClick(d.itemList()->viewport(), Qt::LeftButton, {}, item3);
  d.WaitIdle();
  QCOMPARE(d.transmitLabel()->text(),
           QString::fromStdString(TestTransmitFrequency(3, state_.band)->PaddedText()) + "MHz");
  QVERIFY(d.transmitLabel()->text() != channelTx);
  radio.Heard();
  Press(&d, Qt::Key_F5);
  d.WaitIdle();
  // Generation 1 puts the value back and leaves the item, without the receive frame of generation 2.
  QCOMPARE(radio.Heard(), (Frames{"531B"} + kLeave + Frames{"4301"}));
  QCOMPARE(d.transmitLabel()->text(), channelTx);
  radio.Heard();

  // Item 14 is measured by the radio: Enter starts and stops the polls, OK keeps the measured value.
  Press(&d, Qt::Key_End);
  Press(&d, Qt::Key_Up);
  Press(&d, Qt::Key_Return);
  d.WaitIdle();
  QCOMPARE(radio.Heard(), Frames{"740A"});
  QVERIFY(d.measureButton()->isVisible() && !d.restoreButton()->isVisible());
  QVERIFY(!d.slider()->isEnabled() && !d.valueBox()->isEnabled());
  QCOMPARE(QApplication::focusWidget(), d.measureButton());
  QCOMPARE(d.valueBox()->edit()->text(), QString::number(0x16));
  Press(&d, Qt::Key_Return);
  QVERIFY(d.indicator()->isVisible() && !d.storeButton()->isEnabled());
  QCOMPARE(d.measureButton()->text(), T(90039));
  QTRY_VERIFY_WITH_TIMEOUT(d.slider()->value() != 0x16, 5000);
  Press(&d, Qt::Key_Return);
  d.WaitIdle();
  QVERIFY(!d.indicator()->isVisible() && d.storeButton()->isEnabled());
  QVERIFY(radio.Heard().contains("740B"));
  const int measured = d.slider()->value();
  QCOMPARE(d.valueBar()->value(), measured);
  QTest::mouseClick(d.storeButton(), Qt::LeftButton);
  d.WaitIdle();
  QCOMPARE(radio.Heard(), Frames{"7406"});
  QCOMPARE(radio.Byte(0x03EE), measured);
  QVERIFY(d.itemList()->isEnabled());
  QTest::mouseClick(d.adjustModeButton(), Qt::LeftButton);
  QTest::mouseClick(d.exitButton(), Qt::LeftButton);
  d.WaitIdle();
  QVERIFY(d.sessionResult().applied);
  QCOMPARE(GetCalibration(d.sessionResult().image, Generation::One)[14], measured);
}

void ServiceTest::failedFrameEndsTheDialogWithoutValues_data() {
  QTest::addColumn<QStringList>("faults");
  QTest::addColumn<int>("message");
  // Frame 19 is the first live value after adjusting item 0; 3 is 4B1602 of the start-up.
  QTest::newRow("live value refused three times")
      << QStringList{"nak:service:19", "nak:service:20", "nak:service:21"} << kMsgNoAnswer;
  QTest::newRow("start-up frame unanswered")
      << QStringList{"drop:service:3", "drop:service:4", "drop:service:5"} << kMsgNoAnswer;
}

void ServiceTest::failedFrameEndsTheDialogWithoutValues() {
  QFETCH(QStringList, faults);
  QFETCH(int, message);
  Reset();
  Radio radio(Generation::Two, faults);
  TestModeDialog d(state_, services_, radio.ports());
  d.show();
  d.WaitIdle();
  if (d.isVisible()) {
    StartAdjusting(d, 0);
    QTest::keyClick(d.valueBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(d.valueBox(), "99");
    d.WaitIdle();
  }
  QVERIFY(!d.isVisible());
  QCOMPARE(Messages(), QStringList{QString::fromStdString(state_.profile.MessageText(message))});
  QVERIFY(!d.sessionResult().applied);
  // Nothing more goes to the radio once the dialog has ended.
  radio.Heard();
  Press(&d, Qt::Key_Escape);
  QTest::qWait(50);
  QVERIFY(radio.Heard().isEmpty());
}

void ServiceTest::escapeStopsAStartUpThatWaitsForASilentRadio() {
  Reset();
  Radio radio(Generation::Two, {"silent"});
  TestModeDialog d(state_, services_, radio.ports());
  d.show();
  QTRY_VERIFY(d.busy());
  Press(&d, Qt::Key_Escape);
  d.WaitIdle();
  QVERIFY(!d.isVisible());
  QVERIFY2(Messages().isEmpty(), qPrintable(Messages().join(';')));  // the user knows why it ended
  QVERIFY(!d.sessionResult().applied);
  QVERIFY(radio.Heard().size() < 3);
}

void ServiceTest::testModeOverAPacedPseudoTerminal() {
  Reset();
  const QString saved = ws_->file("radio.dat");
  PacedSim sim({"--generation", "2"}, saved);
  QVERIFY(!sim.device().empty());
  state_.port = sim.device();
  TestModeDialog d(state_, services_);
  QVERIFY(Open(d));
  QVERIFY2(Messages().isEmpty(), qPrintable(Messages().join(';')));
  StartAdjusting(d, 0);
  QVERIFY(d.slider()->isVisible());
  QTest::keyClick(d.valueBox(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(d.valueBox(), "77");
  for (int i = 0; i < 5; ++i) QTest::keyClick(d.slider(), Qt::Key_Right);
  Press(&d, Qt::Key_Return);
  d.WaitIdle();
  QVERIFY(d.itemList()->isEnabled());
  Press(&d, Qt::Key_Escape);
  d.WaitIdle();
  QVERIFY2(Messages().isEmpty(), qPrintable(Messages().join(';')));
  QVERIFY(d.sessionResult().applied);
  QCOMPARE(GetCalibration(d.sessionResult().image, Generation::Two)[0], 82);
  QVERIFY(d.log()->toPlainText().contains("S:6652"));
  sim.Stop();
  LoadedFile radio = LoadParameterFile(saved.toStdString(), RadioImage());
  QCOMPARE(radio.message, 0);
  QCOMPARE(GetCalibration(radio.image, Generation::Two)[0], 82);
}

void ServiceTest::frequencyViewEnterWalkCommitsSnapsAndCopies() {
  Reset(Generation::One);
  TestFrequencyView view(state_);
  view.show();
  QVERIFY(QTest::qWaitForWindowActive(&view));
  QLineEdit* editor = view.cellEditor();
  QCOMPARE(editor->objectName(), QStringLiteral("FrequencyCellEditor"));
  QVERIFY(!editor->isVisible());
  QTableWidget* grid = view.grid();
  auto editorOver = [&](int row, int column) {
    return grid->visualRect(grid->model()->index(row - 1, column)).contains(editor->geometry());
  };
  // The first Enter opens (1, 1) with its text selected; typing replaces it.
  Press(&view, Qt::Key_Return);
  QVERIFY(editor->isVisible() && editorOver(1, 1));
  QCOMPARE(editor->text(), view.CellText(1, 1));
  QCOMPARE(editor->selectedText(), editor->text());
  struct Step {
    const char* typed;
    int row, column;  // the cell the Enter commits
    const char* stored;
    int note;  // status-line message, 0 for none
  } steps[] = {
      {"410.004", 1, 1, "410.00000", kMsgSnappedToStep},  // the tie goes to the 10 kHz step
      {"410.01", 1, 2, "410.01000", 0},
      {"abc", 2, 1, "  0.00000", kMsgNotANumber},
      {"", 2, 2, "", 0},
  };
  for (const Step& s : steps) {
    QVERIFY(editorOver(s.row, s.column));
    QTest::keyClicks(editor, s.typed);
    if (!*s.typed) QTest::keyClick(editor, Qt::Key_Delete);
    Press(&view, Qt::Key_Return);
    QCOMPARE(view.CellText(s.row, s.column), QString(s.stored));
    QCOMPARE(view.statusLine()->text(),
             s.note ? QString::fromStdString(state_.profile.MessageText(s.note, TrimText(s.stored))) : QString());
  }
  // A lone transmit value serves for receive too; far outside the band it shows red.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(4, 2)).center());
  QVERIFY(editorOver(5, 2));
  QTest::keyClicks(editor, "300");
  Press(&view, Qt::Key_Return);
  QCOMPARE(view.CellText(5, 1), QStringLiteral("300.00000"));
  QCOMPARE(view.CellText(5, 2), QStringLiteral("300.00000"));
  QCOMPARE(view.CellColour(5, 1), QColor(255, 0, 0));
  QVERIFY(view.CellColour(1, 1) != QColor(255, 0, 0));
  QVERIFY(editorOver(6, 1));
  // From (16, 2) Enter goes back to (1, 1).
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(15, 2)).center());
  QVERIFY(editorOver(16, 2));
  Press(&view, Qt::Key_Return);
  QVERIFY(editorOver(1, 1));
  QCOMPARE(editor->text(), QStringLiteral("410.00000"));
}

void ServiceTest::frequencyViewOkStoresAndCancelLeavesTheImage_data() {
  QTest::addColumn<bool>("ok");
  QTest::newRow("OK") << true;
  QTest::newRow("Cancel") << false;
}

void ServiceTest::frequencyViewOkStoresAndCancelLeavesTheImage() {
  QFETCH(bool, ok);
  Reset(Generation::One);
  const RadioImage before = state_.image;
  auto* view = new TestFrequencyView(state_);
  view->setAttribute(Qt::WA_DeleteOnClose);
  // The view's edit reaches the image's owner once, as one undo step.
  int changed = 0;
  int observer = state_.Subscribe([&changed](const ImageChange&) { ++changed; });
  view->show();
  QVERIFY(QTest::qWaitForWindowActive(view));
  Press(view, Qt::Key_Return);
  QTest::keyClicks(view->cellEditor(), "410");
  Press(view, Qt::Key_Return);
  QTest::keyClicks(view->cellEditor(), "410.01");  // still open when OK is pressed: OK commits it
  QPointer<TestFrequencyView> alive(view);
  QTest::mouseClick(ok ? view->okButton() : view->cancelButton(), Qt::LeftButton);
  QTRY_VERIFY(!alive);
  state_.Unsubscribe(observer);
  if (!ok) {
    QCOMPARE(state_.image, before);
    QCOMPARE(changed, 0);
    return;
  }
  QCOMPARE(changed, 1);
  QCOMPARE(state_.history().UndoSteps(), size_t(1));
  // 410.00000 on the 12.5 kHz step (flag 01), 410.01000 on the 10 kHz step (flag 00).
  QCOMPARE(QString::fromStdString(state_.image.Span(0x0110, 16)), QStringLiteral("0000004100100041FFFFFFFFFF0100FF"));
  QCOMPARE(state_.image.Span(0x0120, 0x0100 - 0x10), before.Span(0x0120, 0x0100 - 0x10));
  QCOMPARE(state_.image.Span(0, 0x0110), before.Span(0, 0x0110));
}

void ServiceTest::batchWriteTakesTheGridIntoTheRadio_data() {
  QTest::addColumn<Generation>("generation");
  QTest::addColumn<int>("rows");
  QTest::newRow("generation 1: items and blocks") << Generation::One << 16 + 3;
  QTest::newRow("generation 2: items") << Generation::Two << 17;
}

void ServiceTest::batchWriteTakesTheGridIntoTheRadio() {
  QFETCH(Generation, generation);
  QFETCH(int, rows);
  Reset(generation);
  for (int i = 0; i < kServiceDataBytes; ++i) state_.image.SetByte(kServiceDataAddr + i, 0x40 + 3 * i);
  Radio radio(generation);
  TestDataDialog d(state_, services_, radio.ports());
  d.show();
  QVERIFY(QTest::qWaitForWindowExposed(&d));
  QTableWidget* grid = d.grid();
  QCOMPARE(grid->rowCount(), rows);
  QCOMPARE(grid->item(0, 0)->text(), T(6802));
  QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("03F7"));
  QCOMPARE(grid->item(0, 2)->text(), QString::number(0x40 + 3 * 15));
  QCOMPARE(grid->item(7, 2)->text(), QString::number(0xFF - (0x40 + 3 * 8)));  // item 7, kept inverted
  if (generation == Generation::One) QCOMPARE(grid->item(18, 1)->text(), QStringLiteral("03F8"));
  QTest::mouseClick(d.actionButton(), Qt::LeftButton);
  QVERIFY(d.running());
  d.WaitForOperation();
  QCOMPARE(Messages(), QStringList{T(kMsgCalibrationWritten)});
  QCOMPARE(d.result(), int(QDialog::Accepted));
  QVERIFY(d.log()->toPlainText().contains(generation == Generation::One ? "S:5703E808" : "S:4D4F5256414E45"));
  std::vector<int> expected = GetCalibration(state_.image, generation);
  QCOMPARE(radio.Calibration(), expected);
}

void ServiceTest::batchWriteRefusesTheOtherGenerationAndCancelCloses() {
  Reset(Generation::Two);
  Radio radio(Generation::One);
  const std::vector<int> untouched = radio.Calibration();
  TestDataDialog d(state_, services_, radio.ports());
  d.show();
  QVERIFY(QTest::qWaitForWindowExposed(&d));
  QTest::mouseClick(d.actionButton(), Qt::LeftButton);
  d.WaitForOperation();
  QCOMPARE(Messages(), QStringList{QString::fromStdString(state_.profile.MessageText(kMsgOtherGeneration, "1"))});
  QCOMPARE(radio.Calibration(), untouched);
  QVERIFY(!radio.Heard().contains("4D4F5256414E45"));
  QVERIFY(d.isVisible());
  QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
  QVERIFY(!d.isVisible());
  QCOMPARE(d.result(), int(QDialog::Rejected));
}

void ServiceTest::batchWriteStoppedPartWaySaysSoAndLetsTheRadioGo() {
  // Service frames 5..11 take item 0 into the radio, 12..18 item 1 and so on: the leave frames of item
  // 3 go unanswered, once four values are in.
  Reset(Generation::Two);
  for (int i = 0; i < kServiceDataBytes; ++i) state_.image.SetByte(kServiceDataAddr + i, 0x40 + 3 * i);
  Radio radio(Generation::Two, {"drop:service:30", "drop:service:31", "drop:service:32"});
  TestDataDialog d(state_, services_, radio.ports());
  d.show();
  QVERIFY(QTest::qWaitForWindowExposed(&d));
  QTest::mouseClick(d.actionButton(), Qt::LeftButton);
  d.WaitForOperation();
  QCOMPARE(Messages(), QStringList{QString::fromStdString(state_.profile.MessageText(kMsgNoAnswer)) + "\n\n" +
                                   QString::fromStdString(state_.profile.MessageText(
                                       kMsgCalibrationPartly, std::vector<std::string>{"4", "17"}))});
  Frames heard = radio.Heard();
  QVERIFY(heard.size() > 2);
  QCOMPARE(heard.mid(heard.size() - 2), (Frames{"06", "45"}));
  QVERIFY(d.isVisible());
}

void ServiceTest::batchWriteAsksBeforeAnotherModel_data() {
  QTest::addColumn<QString>("edition");
  QTest::addColumn<bool>("yes");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("written");
  QTest::newRow("an edition that refuses") << "qtr20p" << true << false << false;
  QTest::newRow("asked, No") << "qtr20-all" << false << true << false;
  QTest::newRow("asked, Yes") << "qtr20-all" << true << true << true;
}

void ServiceTest::batchWriteAsksBeforeAnotherModel() {
  QFETCH(QString, edition);
  QFETCH(bool, yes);
  QFETCH(bool, asked);
  QFETCH(bool, written);
  Reset(Generation::Two, edition.toStdString());
  for (int i = 0; i < kServiceDataBytes; ++i) state_.image.SetByte(kServiceDataAddr + i, 0x40 + 3 * i);
  Radio radio(Generation::Two, {"model:F7"});
  const std::vector<int> untouched = radio.Calibration();
  services_.answers.push_back(yes ? UiServices::Answer::Yes : UiServices::Answer::No);
  TestDataDialog d(state_, services_, radio.ports());
  d.show();
  QVERIFY(QTest::qWaitForWindowExposed(&d));
  QTest::mouseClick(d.actionButton(), Qt::LeftButton);
  d.WaitForOperation();
  QCOMPARE(services_.questions.size(), size_t(asked ? 1 : 0));
  if (asked) QCOMPARE(services_.questions[0].text, T(kMsgAskMismatch));
  QCOMPARE(radio.Calibration() == GetCalibration(state_.image, Generation::Two), written);
  if (!written) QCOMPARE(radio.Calibration(), untouched);
  QCOMPARE(Messages(), written ? QStringList{T(kMsgCalibrationWritten)}
                       : asked ? QStringList{}
                               : QStringList{T(kMsgMismatch)});
}

void ServiceTest::testModeRefusesARadioThatAnswersAsTheOtherGeneration() {
  // The image belongs to generation 1; the radio, left in test mode, answers PROGRAM at once.
  Reset(Generation::One);
  Radio radio(Generation::One, {"testmode"});
  const std::vector<int> untouched = radio.Calibration();
  TestModeDialog d(state_, services_, radio.ports());
  d.show();
  d.WaitIdle();
  QVERIFY(!d.isVisible());
  QCOMPARE(Messages(),
           QStringList{QString::fromStdString(state_.profile.MessageText(kMsgTestModeOtherGeneration, "2"))});
  QVERIFY(!d.sessionResult().applied);
  QCOMPARE(radio.Calibration(), untouched);
  Frames heard = radio.Heard();
  QVERIFY(heard.size() > 2);
  QCOMPARE(heard.mid(heard.size() - 2), (Frames{"06", "45"}));
}

// The Read dialog as a person uses it: Read, the read to its end, the dialog closed.
static int PressRead(ReadDialog& read) {
  QTest::mouseClick(read.actionButton(), Qt::LeftButton);
  read.WaitForOperation();
  return int(QDialog::Accepted);
}

void ServiceTest::mainWindowReachesTheServiceWindows() {
  Desk desk;
  desk.ws.touch("qmwrtplk57.txt");
  desk.ws.setSetting("computer", "com", "sim");
  QVERIFY(desk.StartActive("qtr20p"));
  MainWindow& frame = desk.frame();
  AppState& state = desk.state();
  auto builtIn = sim::BuiltInRadio(state.edition);

  // A read from the built-in radio makes the image one the service commands accept.
  desk.services.OnDialogOf<ReadDialog>(PressRead);
  QTest::keyClick(&frame, Qt::Key_R);
  QVERIFY(state.fromRadio);
  QVERIFY(!state.IsModified());

  // M: the test mode; item 0 tuned to 201 and stored, then Esc. The image takes the value over.
  desk.services.OnDialogOf<TestModeDialog>([](TestModeDialog& d) {
    if (!Open(d)) return int(QDialog::Rejected);
    StartAdjusting(d, 0);
    QTest::keyClick(d.valueBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(d.valueBox(), "201");
    Press(&d, Qt::Key_Return);
    Press(&d, Qt::Key_Escape);
    d.WaitIdle();
    return d.result();
  });
  QTest::keyClick(&frame, Qt::Key_M);
  QVERIFY2(desk.services.messages.empty(), qPrintable(desk.services.lastMessage()));
  QCOMPARE(GetCalibration(state.image, state.generation)[0], 201);
  QVERIFY(state.IsModified());
  QVERIFY(frame.isWindowModified());

  frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  // T: the batch write takes the image's values into the radio, one changed since the test mode.
  std::vector<int> values = GetCalibration(state.image, state.generation);
  values[0] = 150;
  SetCalibration(state.image, state.generation, values);
  desk.services.OnDialogOf<TestDataDialog>([](TestDataDialog& d) {
    QTest::mouseClick(d.actionButton(), Qt::LeftButton);
    d.WaitForOperation();
    return d.result();
  });
  QTest::keyClick(&frame, Qt::Key_T);
  QCOMPARE(desk.services.lastMessage(), ShippedText(kMsgCalibrationWritten, kChineseBase));
  {
    std::lock_guard guard(builtIn->mutex);
    QCOMPARE(GetCalibration(builtIn->radio.memory(), state.generation), values);
  }

  // The test frequencies open in a child window of their own, once.
  QVERIFY(frame.RunCommand(qtr::Command::TestFrequency));
  QMdiSubWindow* child = frame.ChildFrame(qtr::Command::TestFrequency);
  QVERIFY(child);
  QCOMPARE(child->widget()->objectName(), QStringLiteral("TestFrequencyView"));
  QVERIFY(frame.RunCommand(qtr::Command::TestFrequency));
  QCOMPARE(frame.ChildFrame(qtr::Command::TestFrequency), child);
}

// A test-frequency view left open across a read shows the radio's test channels, says that what was typed
// there is dropped, and its OK then keeps them (it used to put the old table back over channels 8 and 16).
void ServiceTest::frequencyViewFollowsARead() {
  Desk desk;
  desk.ws.touch("qmwrtplk57.txt");
  desk.ws.setSetting("computer", "com", "sim");
  QVERIFY(desk.StartActive("qtr20p", "200000"));
  MainWindow& frame = desk.frame();
  AppState& state = desk.state();
  desk.services.OnDialogOf<ReadDialog>(PressRead);
  QTest::keyClick(&frame, Qt::Key_R);
  QVERIFY(state.fromRadio);
  const RadioImage radio = state.image;
  // Other data in the program, with test channels 8 and 16 of its own.
  RadioImage other = radio;
  Channel record;
  record.rx = Frequency::MHz(433);
  record.tx = Frequency::MHz(434);
  SetTestChannelRecord(other, 8, record);
  SetTestChannelRecord(other, 16, record);
  state.SetImage(other, state.generation, "", true);
  QVERIFY(frame.RunCommand(qtr::Command::TestFrequency));
  auto* view = desk.view<TestFrequencyView>(qtr::Command::TestFrequency);
  QVERIFY(view);
  QCOMPARE(view->CellText(8, 1).trimmed(), QStringLiteral("433.00000"));
  // A change typed into the view: Enter opens the first cell, the text, Enter takes it.
  view->grid()->setFocus();
  QTest::keyClick(view->grid(), Qt::Key_Return);
  QVERIFY(view->cellEditor()->isVisible());
  QTest::keyClicks(view->cellEditor(), "401");
  QTest::keyClick(view->cellEditor(), Qt::Key_Return);

  // Tools > Read from Radio while the view stays open (No to saving the data read before).
  desk.services.answers = {UiServices::Answer::No};
  QVERIFY(ChooseMenuItem(frame, qtr::Command::Read));
  QVERIFY2(desk.services.messages.empty(), qPrintable(desk.services.lastMessage()));
  QCOMPARE(state.image, radio);
  TestFrequencyTable shown(radio, state.generation, state.band);
  for (int row : {1, 8, 16}) QCOMPARE(view->CellText(row, 1), QString::fromStdString(shown.Cell(row, 1)));
  QCOMPARE(view->statusLine()->text(), ShippedText(kMsgTestFrequenciesReplaced, kEnglishBase));
  QVERIFY(!view->cellEditor()->isVisible());
  QTest::mouseClick(view->okButton(), Qt::LeftButton);
  QCOMPARE(state.image, radio);
}

QTEST_MAIN(ServiceTest)
#include "gui_service_test.moc"
