// The editing views and link dialogs, driven through their real widgets.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <clocale>
#include <deque>
#include <fstream>

#include "core/app/commands.h"
#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/files/backups.h"
#include "core/files/param_file.h"
#include "core/link/write_operation.h"
#include "gui/app/application.h"
#include "gui/form/channel_edit_dialog.h"
#include "gui/form/channel_grid.h"
#include "gui/form/main_form.h"
#include "gui/link/link_dialogs.h"
#include "gui/service/band_range_dialog.h"
#include "gui/views/options_dialog.h"
#include "sim/built_in_radio.h"
#include "sim/sim_port.h"
#include "support/gui_test_support.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

namespace {

// Asks in real message boxes; dialogs run as in FakeServices.
class RealQuestions : public FakeServices {
 public:
  Answer Ask(QWidget* parent, const QString& text, const QString& caption, Buttons set,
             QMessageBox::Icon icon) override {
    questions.push_back({text, caption});
    buttons << set;
    return real_.Ask(parent, text, caption, set, icon);
  }

 private:
  QtUiServices real_;
};

// Holds the frame of one write block until the test opens the gate, so that the test acts while the
// write is surely in the middle of its blocks.
struct Gate {
  int block = 0;
  std::atomic<bool> reached{false}, open{false};
};

class GatedPort : public sim::SimPort {
 public:
  GatedPort(std::shared_ptr<sim::SharedRadio> radio, std::shared_ptr<Gate> gate)
      : SimPort(std::move(radio)), gate_(std::move(gate)) {}
  bool Write(const Bytes& bytes) override {
    if (bytes.size() == 12 && bytes[0] == 0x57 && (bytes[1] << 8 | bytes[2]) == 8 * (gate_->block - 1)) {
      gate_->reached = true;
      while (!gate_->open) QThread::msleep(1);
    }
    return SimPort::Write(bytes);
  }

 private:
  std::shared_ptr<Gate> gate_;
};

// Opens the gate when it goes out of scope, so that a failing test never leaves a worker waiting.
struct GateOpener {
  std::shared_ptr<Gate> gate;
  ~GateOpener() { gate->open = true; }
};

PortMaker GatedRadio(std::shared_ptr<sim::SharedRadio> radio, std::shared_ptr<Gate> gate) {
  return [radio, gate](const std::string&, const std::string&) { return std::make_unique<GatedPort>(radio, gate); };
}

}  // namespace

class EditTest : public FormFixture {
  Q_OBJECT

 private slots:
  void readFillsFormAndGrid() {
    Reset();
    MainForm form(state_, ui_, nullptr);
    ReadDialog read(state_, ui_, RadioWith(FullTable()));
    QObject::connect(&read, &LinkDialog::imageChanged, &form, &MainForm::RefreshFromImage);
    QTest::mouseClick(read.actionButton(), Qt::LeftButton);
    read.WaitForOperation();
    QVERIFY(ui_.messageTexts().empty());
    QCOMPARE(state_.image, FullTable());
    QVERIFY(state_.fromRadio);
    QCOMPARE(form.grid()->CellText(16, ChannelGrid::kRx), QString("416.01250"));
    QCOMPARE(form.grid()->CellText(3, ChannelGrid::kRxTone), QString("67.0"));
    QCOMPARE(read.progress()->value(), 128);
    QCOMPARE(form.scanFunctionBox()->isEnabled(), true);  // eight channels scanned
  }

  void failedAndCancelledReadsChangeNothing() {
    Reset();
    state_.filePath = "/x/keep.dat";
    AppState before = state_;
    RadioImage garbage = FullTable();
    // A port that cannot be opened.
    state_.port = "/dev/qtr-none";
    ReadDialog bad(state_, ui_);
    QTest::mouseClick(bad.actionButton(), Qt::LeftButton);
    bad.WaitForOperation();
    QCOMPARE(ui_.messageTexts().size(), 1);
    QCOMPARE(ui_.messageTexts()[0], QString::fromStdString(state_.LoadText(3036)).replace("%1", "/dev/qtr-none"));
    QVERIFY(bad.log()->toPlainText().startsWith("# /dev/qtr-none: cannot open: "));  // the system's words
    // No port chosen at all: a message saying so, not a silent radio.
    state_.port.clear();
    ReadDialog none(state_, ui_);
    QTest::mouseClick(none.actionButton(), Qt::LeftButton);
    QVERIFY(!none.running());
    QCOMPARE(ui_.messageTexts().size(), 2);
    QCOMPARE(ui_.messageTexts()[1], QString::fromStdString(state_.LoadText(3035)));
    // A blank name is no name either.
    state_.port = " \t";
    QTest::mouseClick(none.actionButton(), Qt::LeftButton);
    QVERIFY(!none.running());
    QCOMPARE(ui_.messageTexts().size(), 3);
    QCOMPARE(ui_.messageTexts()[2], QString::fromStdString(state_.LoadText(3035)));
    ui_.messages.clear();
    state_.port = "sim";
    // A read cancelled while the radio keeps silent.
    ReadDialog read(state_, ui_, RadioWith(garbage, "F8", 2, nullptr, "silent"));
    QTest::mouseClick(read.actionButton(), Qt::LeftButton);
    QTest::mouseClick(read.cancelButton(), Qt::LeftButton);
    read.WaitForOperation();
    QCOMPARE(ui_.messageTexts().size(), 1);
    QCOMPARE(ui_.messageTexts()[0], QString::fromStdString(state_.LoadText(3031)));
    // A read whose acknowledge after block 4 goes unanswered fails, and lets the radio go all the same.
    std::shared_ptr<sim::SharedRadio> radio;
    ReadDialog lost(state_, ui_, RadioWith(garbage, "F8", 2, &radio));
    std::string error;
    for (int n : {5, 6, 7}) QVERIFY(radio->radio.AddFault("drop:ack:" + std::to_string(n), error));
    QTest::mouseClick(lost.actionButton(), Qt::LeftButton);
    lost.WaitForOperation();
    QCOMPARE(ui_.messageTexts().size(), 2);
    QCOMPARE(ui_.messageTexts()[1], QString::fromStdString(state_.LoadText(3009)));
    {
      std::lock_guard lock(radio->mutex);
      QCOMPARE(radio->radio.state(), sim::RadioEmulator::State::Idle);
    }
    QCOMPARE(state_.image, before.image);
    QCOMPARE(state_.filePath, before.filePath);
    QCOMPARE(state_.generation, before.generation);
    QVERIFY(!state_.fromRadio);
  }

  void channelEditChangesExactlyItsBytes() {
    Reset();
    MainForm form(state_, ui_, nullptr);
    RadioImage before = state_.image;
    bool ran = false;
    EditChannelWith(form, ui_, 3, [&](ChannelEditDialog& dialog) {
      ran = true;
      TypeAndEnter(dialog.rxEdit(), "410.1225");
      QVERIFY(dialog.txEdit()->hasFocus());
      // Enter walks on: transmit frequency, decode tone, encode tone, each box typed over as it comes.
      QTest::keyClick(dialog.txEdit(), Qt::Key_Return);
      QVERIFY(dialog.rxToneBox()->hasFocus());
      QTest::keyClicks(dialog.rxToneBox(), "67.0");
      QTest::keyClick(dialog.rxToneBox(), Qt::Key_Return);
      QVERIFY(dialog.txToneBox()->hasFocus());
      QTest::keyClicks(dialog.txToneBox(), "D023N");
      QTest::keyClick(dialog.txToneBox(), Qt::Key_Return);
      QCOMPARE(QString::fromStdString(state_.image.Span(ChannelAddr(3), 16)), QString("50220141502201417006238"
                                                                                      "0FB0000FF"));
      for (int a = 0; a < kImageBytes; ++a)
        if (before.Span(a, 1) != state_.image.Span(a, 1))
          QVERIFY2((a >= ChannelAddr(3) && a < ChannelAddr(4)) || a == kScanListAddr + 2,
                   qPrintable(QString::number(a, 16)));
      QCOMPARE(form.grid()->CellText(3, ChannelGrid::kRx), QString("410.12250"));
      QCOMPARE(form.grid()->CellText(3, ChannelGrid::kTxTone), QString("D023N"));
      QCOMPARE(form.grid()->openedRow(), 3);
      // Out of the band: clamped to the upper edge, and the priority list gains the scanned channel.
      TypeAndEnter(dialog.rxEdit(), "430");
      QCOMPARE(dialog.rxEdit()->text(), QString("420.00000"));
      QVERIFY(form.priorityBox()->findData(3) >= 0);
      // Unticking "transmit on" empties the transmit frequency and the encode tone.
      ClickIndicator(dialog.txOnBox());
      QCOMPARE(QString::fromStdString(state_.image.Span(ChannelAddr(3) + 4, 4)), QString("FFFFFFFF"));
      QCOMPARE(QString::fromStdString(state_.image.Span(ChannelAddr(3) + 10, 2)), QString("FFFF"));
      // The spin box walks to another channel; the grid marks it opened.
      QTest::keyClick(dialog.channelSpin(), Qt::Key_Up);
      QCOMPARE(dialog.current().number, 4);
      QCOMPARE(form.grid()->openedRow(), 4);
    });
    QVERIFY(ran);
    QCOMPARE(form.grid()->openedRow(), 0);
  }

  // Frequencies outside the band show red, in the opened row too; the rest follow the row's colours.
  void outOfBandFrequenciesShowRed() {
    Reset();
    RadioImage image = DefaultImage("F8");  // 400-420 MHz
    Channel c;
    c.rx = Frequency::MHz(430);
    c.tx = Frequency::MHz(410);
    c.flags = 0xFF;
    SetChannel(image, 2, c);
    state_.SetImage(image, 2, "", false);
    MainForm form(state_, ui_, nullptr);
    ChannelGrid* grid = form.grid();
    const QColor red(255, 0, 0), blue(0, 0, 255);
    QCOMPARE(grid->CellForeground(2, ChannelGrid::kRx), red);
    QCOMPARE(grid->CellForeground(2, ChannelGrid::kTx), QColor(Qt::black));
    QCOMPARE(grid->CellForeground(1, ChannelGrid::kRx), QColor(Qt::black));
    grid->SetOpenedRow(2);
    QCOMPARE(grid->CellBackground(2, ChannelGrid::kRx), blue);
    QCOMPARE(grid->CellForeground(2, ChannelGrid::kRx), red);
    QCOMPARE(grid->CellForeground(2, ChannelGrid::kTx), QColor(Qt::white));
    grid->SetOpenedRow(1);
    QCOMPARE(grid->CellBackground(2, ChannelGrid::kRx), QColor(Qt::white));
    QCOMPARE(grid->CellForeground(2, ChannelGrid::kRx), red);
    // Emptied, the row keeps no red.
    state_.image.SetSpan(ChannelAddr(2), std::string(32, 'F'));
    form.RefreshFromImage();
    QCOMPARE(grid->CellForeground(2, ChannelGrid::kRx), QColor(Qt::black));
  }

  void deleteAllAsksFirst() {
    Reset();
    state_.SetImage(FullTable(), 2, "", false);
    qtr::Options o = GetOptions(state_.image);
    o.scanFunction = 1;
    o.priorityChannel = 3;
    o.txPause = 1;
    SetOptions(state_.image, o);
    RadioImage full = state_.image;
    MainForm form(state_, ui_, nullptr);
    QVERIFY(form.scanFunctionBox()->isEnabled());
    EditChannelWith(form, ui_, 1, [&](ChannelEditDialog& dialog) {
      ui_.answers = {UiServices::Answer::Cancel};
      QTest::mouseClick(dialog.deleteAllButton(), Qt::LeftButton);
      QCOMPARE(state_.image, full);
      ui_.answers = {UiServices::Answer::Ok};
      QTest::mouseClick(dialog.deleteAllButton(), Qt::LeftButton);
      QVERIFY(!dialog.channelOnBox()->isChecked());
      QVERIFY(dialog.rxEdit()->text().isEmpty());
    });
    // The question says what will happen, and Enter would answer it with Cancel.
    QCOMPARE(ui_.questionTexts(), QStringList(2, QString::fromStdString(state_.LoadText(8101))));
    QCOMPARE(ui_.buttons, QList<UiServices::Buttons>(2, UiServices::Buttons::OkCancelDefaultCancel));
    for (int n = 1; n <= kChannelCount; ++n) QVERIFY(!GetChannel(state_.image, n));
    QCOMPARE(ScanCount(state_.image), 0);
    QCOMPARE(GetOptions(state_.image).txPause, 5);
    QCOMPARE(form.grid()->CellText(1, ChannelGrid::kRx), QString());
    QVERIFY(!form.scanFunctionBox()->isEnabled());
    QCOMPARE(form.txPauseBox()->currentText(), QString("3.0"));
  }

  void modelChangeYesAndNo() {
    Reset("qtr20-all");
    MainForm form(state_, ui_, nullptr);
    QVERIFY(ShowActive(form));
    QComboBox* model = form.modelBox();
    RadioImage before = state_.image;
    ui_.answers = {UiServices::Answer::No};
    ChooseRow(model, 15);  // RQ710-16 (433-447MHz)
    QCOMPARE(model->currentIndex(), 0);
    QCOMPARE(state_.image, before);
    // The question replaces the data: Enter must not answer it with Yes.
    QCOMPARE(ui_.questionTexts(), QStringList{QString::fromStdString(state_.LoadText(4051))});
    QCOMPARE(ui_.buttons, QList{UiServices::Buttons::YesNoDefaultNo});
    ui_.answers = {UiServices::Answer::Yes};
    ChooseRow(model, 15);
    QCOMPARE(state_.modelCode, std::string("FF"));
    QCOMPARE(QString::fromStdString(state_.image.Span(0x0250, 13)), QString("00003043000070449549FFFF00"));
    QCOMPARE(model->currentIndex(), 15);
    // The image changed and is not saved: a further change asks to save first; Cancel keeps all.
    state_.image.SetByte(0x03C1, 2);
    RadioImage edited = state_.image;
    ui_.answers = {UiServices::Answer::Yes, UiServices::Answer::Cancel};
    ChooseRow(model, 16);
    QCOMPARE(model->currentIndex(), 15);
    QCOMPARE(state_.image, edited);
    // Choosing the row shown again changes nothing and asks nothing.
    ui_.questions.clear();
    ChooseRow(model, 15);
    QVERIFY(ui_.questions.empty());
    QCOMPARE(state_.image, edited);
    // The user-defined row opens the band range dialog; its values make the new band.
    ui_.answers = {UiServices::Answer::Yes, UiServices::Answer::No};
    int opened = 0;
    QString low = "300", high = "380";
    bool walked = false;
    ui_.onDialog = [&](QDialog& d) {
      auto* band = qobject_cast<BandRangeDialog*>(&d);
      if (!band) return int(QDialog::Rejected);
      ++opened;
      d.show();
      // The offscreen platform leaves the closed list of the model box active; a modal run would not.
      QApplication::setActiveWindow(&d);
      if (!QTest::qWaitForWindowActive(&d)) return int(QDialog::Rejected);
      // Enter walks on to the next box; leaving one applies its limits.
      TypeAndEnter(band->lowEdit(), low);
      walked = band->highEdit()->hasFocus();
      TypeAndEnter(band->highEdit(), high);
      QTest::mouseClick(band->okButton(), Qt::LeftButton);
      return d.result();
    };
    ChooseRow(model, 18);
    QVERIFY(walked);
    QCOMPARE(opened, 1);
    QCOMPARE(QString::fromStdString(GetBandDescriptor(state_.image).low.Text()), QString("310.00000"));
    QCOMPARE(state_.band.high.mhz(), 380.0);
    QCOMPARE(model->currentIndex(), 18);
    // Choosing that row again reopens the dialog, without the model question.
    ui_.questions.clear();
    low = "320";
    high = "370";
    ChooseRow(model, 18);
    QCOMPARE(opened, 2);
    QVERIFY(ui_.questions.empty());
    QCOMPARE(state_.band.low.mhz(), 320.0);
    QCOMPARE(state_.band.high.mhz(), 370.0);
    // The channels stayed and the band changed: that is unsaved, and closing would ask.
    QVERIFY(state_.IsModified());
  }

  // Keys on the form's boxes: an edit elsewhere keeps the revert byte, and "off" with a priority channel is 09.
  void revertByteFollowsThePriorityTable() {
    Reset();
    RadioImage image = FullTable();
    qtr::Options o = GetOptions(image);
    o.scanFunction = 1;
    o.priorityChannel = 3;
    SetOptions(image, o);
    image.SetByte(0x0262, 0x09);
    state_.SetImage(image, 2, "", false);
    MainForm form(state_, ui_, nullptr);
    QComboBox* revert = form.revertBox();
    QCOMPARE(revert->count(), 9);
    QCOMPARE(revert->currentIndex(), 8);               // off
    QTest::keyClick(form.squelchBox(), Qt::Key_Down);  // squelch 5 -> 6
    QCOMPARE(state_.image.Byte(0x03C1), 6);
    QCOMPARE(state_.image.Byte(0x0262), 0x09);
    QTest::keyClick(revert, Qt::Key_Up);
    QCOMPARE(state_.image.Byte(0x0262), 0x08);
    QTest::keyClick(revert, Qt::Key_Down);
    QCOMPARE(revert->currentIndex(), 8);
    QCOMPARE(state_.image.Byte(0x0262), 0x09);
  }

  // A generation-1 image has no voice bytes to write: they stay FF FF, so a saved file opens as generation 1.
  void generationOneImageKeepsItsVoiceBytes() {
    Reset();
    state_.SetImage(DefaultImage("F0", "", 1), 1, "", false);
    MainForm form(state_, ui_, nullptr);
    QTest::keyClick(form.monitorKeyBox(), Qt::Key_Down);  // monitor key
    QTest::keyClick(form.squelchBox(), Qt::Key_Up);       // squelch
    QCOMPARE(state_.image.Byte(0x03C1), 4);
    QCOMPARE(QString::fromStdString(state_.image.Span(0x03C8, 2)), QString("FFFF"));
    QCOMPARE(GenerationOfImage(state_.image), 1);
    QVERIFY(!form.voiceLanguageBox()->isEnabled());
    QVERIFY(!form.voiceTypeBox()->isEnabled());
  }

  void writeDryRunLogsEveryBlock() {
    Reset();
    state_.serviceMarker = true;
    WriteDialog write(state_, ui_, RadioWith(FullTable()));
    QVERIFY(!write.testButton()->isHidden());
    QTest::mouseClick(write.testButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QStringList lines = write.log()->toPlainText().split('\n');
    QCOMPARE(lines.filter(QRegularExpression("^S:57")).size(), 123);
    QCOMPARE(lines.filter("R:06").size(), 123);
    QCOMPARE(state_.image.Bit(kOptionByteAddr, 4), 1);
  }

  // Cancel during a write asks first: No lets the write go on, Yes stops it with the partly-written
  // message. Only a whole write takes the option byte into the image; the Test button rests meanwhile.
  void stoppedWritesLeaveTheImageAlone_data() {
    QTest::addColumn<int>("answer");  // to the stop question; -1: Cancel is not pressed
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("message");  // 0: the write goes through
    QTest::newRow("cancel, answered No") << int(UiServices::Answer::No) << "" << 0;
    QTest::newRow("cancel, answered Yes") << int(UiServices::Answer::Yes) << "" << 3031;
    QTest::newRow("block refused") << -1 << "nak:write:30" << 3013;
  }
  void stoppedWritesLeaveTheImageAlone() {
    QFETCH(int, answer);
    QFETCH(QString, fault);
    QFETCH(int, message);
    Reset();
    state_.serviceMarker = true;
    RadioImage image = FullTable();
    image.SetByte(kOptionByteAddr, 0x02);  // the write rule turns this into 10
    state_.SetImage(image, 2, "/x/mine.dat", false);
    sim::RadioConfig config;
    std::string error;
    if (!fault.isEmpty()) QVERIFY(config.faults.Add(fault.toStdString(), error));
    auto radio = std::make_shared<sim::SharedRadio>(config);
    auto gate = std::make_shared<Gate>();
    gate->block = 30;
    WriteDialog write(state_, ui_, GatedRadio(radio, gate));
    GateOpener opener{gate};
    QTest::mouseClick(write.actionButton(), Qt::LeftButton);
    QTRY_VERIFY(gate->reached);
    // Its frames would mix with the live log.
    QVERIFY(!write.testButton()->isEnabled());
    QTest::mouseClick(write.testButton(), Qt::LeftButton);
    if (answer >= 0) {
      ui_.answers = {UiServices::Answer(answer)};
      QTest::mouseClick(write.cancelButton(), Qt::LeftButton);
      QCOMPARE(ui_.questionTexts(), QStringList{QString::fromStdString(state_.LoadText(3041))});
    }
    gate->open = true;
    write.WaitForOperation();
    QVERIFY(write.testButton()->isEnabled());
    QVERIFY(!write.log()->toPlainText().contains(QString::fromStdString("S:57000008" + image.Span(0, 8))));
    std::lock_guard lock(radio->mutex);
    QCOMPARE(radio->radio.state(), sim::RadioEmulator::State::Idle);  // let go with 06 and 45
    if (message == 0) {
      QVERIFY2(ui_.messageTexts().empty(), qPrintable(ui_.messageTexts().join(";")));
      QCOMPARE(radio->radio.blockWrites(), kWriteBlocks);
      QCOMPARE(state_.image.Byte(kOptionByteAddr), 0x10);
      return;
    }
    QCOMPARE(radio->radio.blockWrites(), 30);
    // The message names the last block the radio took: not the refused one.
    QString lastTaken = message == 3013 ? "29" : "30";
    QString partly = QString::fromStdString(state_.LoadText(3040)).replace("%1", lastTaken);
    QCOMPARE(ui_.messageTexts(), QStringList{QString::fromStdString(state_.LoadText(message)) + "\n\n" + partly});
    QCOMPARE(state_.image, image);
    QVERIFY(!state_.IsModified());
  }

  // The stop question is asked in a real message box whose default answer is No: Enter keeps writing.
  void enterOnTheStopQuestionKeepsWriting() {
    Reset();
    QtUiServices real;
    auto radio = std::make_shared<sim::SharedRadio>(sim::RadioConfig{});
    auto gate = std::make_shared<Gate>();
    gate->block = 10;
    WriteDialog write(state_, real, GatedRadio(radio, gate));
    GateOpener opener{gate};
    EnterOnEveryBox enter;
    const QStringList& boxes = enter.texts;
    QTest::mouseClick(write.actionButton(), Qt::LeftButton);
    QTRY_VERIFY(gate->reached);
    QTest::mouseClick(write.cancelButton(), Qt::LeftButton);
    gate->open = true;
    write.WaitForOperation();
    QCOMPARE(boxes, QStringList{QString::fromStdString(state_.LoadText(3041))});
    std::lock_guard lock(radio->mutex);
    QCOMPARE(radio->radio.blockWrites(), kWriteBlocks);
  }

  // After a read the model is the one the radio names, even where its memory's identity block says another.
  void readTakesTheModelFromTheRadio() {
    Reset();
    MainForm form(state_, ui_, nullptr);
    ReadDialog read(state_, ui_, RadioWith(DefaultImage("F8"), "F8", 2, nullptr, "model:F4"));
    QObject::connect(&read, &LinkDialog::imageChanged, &form, &MainForm::RefreshFromImage);
    QTest::mouseClick(read.actionButton(), Qt::LeftButton);
    read.WaitForOperation();
    QVERIFY2(ui_.messageTexts().empty(), qPrintable(ui_.messageTexts().join(";")));
    QCOMPARE(state_.modelCode, std::string("F4"));
    QCOMPARE(form.modelBox()->currentText(), QString("RQ710-02 (450-470MHz)"));
  }

  void writeReachesTheRadio() {
    Reset();
    state_.SetImage(FullTable(), 2, "", false);
    std::shared_ptr<sim::SharedRadio> radio;
    WriteDialog write(state_, ui_, RadioWith(DefaultImage("F8"), "F8", 2, &radio));
    QTest::mouseClick(write.actionButton(), Qt::LeftButton);
    write.WaitForOperation();
    QVERIFY2(ui_.messageTexts().empty(), qPrintable(ui_.messageTexts().join(";")));
    std::lock_guard lock(radio->mutex);
    QCOMPARE(radio->radio.memory().Span(ChannelAddr(16), 16), state_.image.Span(ChannelAddr(16), 16));
  }

  // Verify after writing is on unless switched off, and a click on it is kept in system.ini; a verified
  // write catches a block the radio stored otherwise, an unverified one does not notice.
  void verifyAfterWritingIsKeptAndCatchesACorruptedBlock() {
    Reset();
    state_.SetImage(FullTable(), 2, "", false);
    struct Step {
      const char* fault;
      bool checked;  // how the box comes up
      QString message;
      QString progress;
    } steps[] = {
        {"", true, "", "Radio 1: verified"},
        {"corrupt:write:40", true,
         QString::fromStdString(state_.profile.MessageText(3051, std::vector<std::string>{"0138", "1"})),
         "Radio 1: failed"},
        {"corrupt:write:40", false, "", "Radio 1: written"},
    };
    for (const auto& step : steps) {
      WriteDialog write(state_, ui_, RadioWith(DefaultImage("F8"), "F8", 2, nullptr, step.fault));
      write.show();
      QVERIFY(QTest::qWaitForWindowExposed(&write));
      QCOMPARE(write.verifyBox()->isChecked(), step.checked);
      ui_.messages.clear();
      QTest::mouseClick(write.actionButton(), Qt::LeftButton);
      write.WaitForOperation();
      QCOMPARE(ui_.messageTexts(), step.message.isEmpty() ? QStringList() : QStringList{step.message});
      QCOMPARE(write.progress()->text(), step.progress);
      if (step.message.isEmpty()) continue;
      QTest::mouseClick(write.verifyBox(), Qt::LeftButton, {}, QPoint(6, write.verifyBox()->height() / 2));
      QVERIFY(!write.verifyBox()->isChecked());
      QCOMPARE(state_.profile.ReadSetting("option", "verify_after_write"), std::string("no"));
    }
  }

  // After a success the write dialog offers the next radio with its number, after a failure the same radio
  // again; every radio of the batch, a failed one too, is a row of the report that system.ini names.
  void writeNextRadioCountsTheBatchIntoTheReport() {
    Reset();
    QString report = ws_.file("report.csv");
    QFile::remove(report);
    state_.profile.WriteSetting("option", "batch_report", report.toStdString());
    state_.SetImage(FullTable(), 2, "", false);
    // One radio stands for all; the second write's seventh block (the 130th served) is stored otherwise.
    WriteDialog write(state_, ui_, RadioWith(DefaultImage("F8"), "F8", 2, nullptr, "corrupt:write:130"));
    QCOMPARE(write.actionButton()->text(), QString::fromStdString(state_.LoadText(3005)));
    const QString results[] = {"verified", "failed", "verified"};
    for (int radio = 1; radio <= 3; ++radio) {
      ui_.messages.clear();
      QTest::mouseClick(write.actionButton(), Qt::LeftButton);
      write.WaitForOperation();
      QCOMPARE(ui_.messageTexts().size(), radio == 2 ? 1 : 0);
      QCOMPARE(write.progress()->text(), QString("Radio %1: %2").arg(radio).arg(results[radio - 1]));
      // After the failed radio the button offers that radio again, not the next one.
      QCOMPARE(write.actionButton()->text(),
               radio == 2 ? QString("&Write this radio again") : QString("Write next radio (%1)").arg(radio + 1));
    }
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList rows = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], QString("time,port,model,generation,result,message"));
    for (int radio = 1; radio <= 3; ++radio)
      QVERIFY2(rows[radio].mid(19).startsWith(",sim,F8,2," + results[radio - 1] + ","), qPrintable(rows[radio]));
    QVERIFY(rows[2].contains(",\"[3051] "));
  }

  // Every read keeps the radio's memory and every write the image first, in backups beside system.ini; a
  // backup that cannot be kept is told and the read or write is done all the same.
  void readsAndWritesKeepBackups() {
    Reset();
    QDir(ws_.file("backups")).removeRecursively();
    MainForm form(state_, ui_, nullptr);
    RadioImage written = FullTable();
    written.SetByte(kOptionByteAddr, 0x10);
    state_.SetImage(written, 2, "", false);
    for (bool blocked : {true, false}) {
      if (blocked) QVERIFY(QFile(ws_.file("backups")).open(QIODevice::WriteOnly));
      ui_.messages.clear();
      WriteDialog write(state_, ui_, RadioWith(DefaultImage("F8")));
      QTest::mouseClick(write.actionButton(), Qt::LeftButton);
      write.WaitForOperation();
      ReadDialog read(state_, ui_, RadioWith(DefaultImage("F3"), "F3"));
      QTest::mouseClick(read.actionButton(), Qt::LeftButton);
      read.WaitForOperation();
      QCOMPARE(state_.image, DefaultImage("F3"));
      if (blocked) {
        QString told = QString::fromStdString(state_.profile.MessageText(3050, ws_.file("backups").toStdString()));
        QCOMPARE(ui_.messageTexts(), (QStringList{told, told}));
        QVERIFY(QFile::remove(ws_.file("backups")));
        state_.SetImage(written, 2, "", false);
        continue;
      }
      QVERIFY2(ui_.messageTexts().empty(), qPrintable(ui_.messageTexts().join(";")));
      std::vector<BackupEntry> kept = ListBackups(ws_.dir());
      QCOMPARE(kept.size(), size_t(2));
      QVERIFY(kept[0].kind == BackupKind::Read || kept[1].kind == BackupKind::Read);
      for (const auto& k : kept) {
        std::string text;
        QVERIFY(ReadTextFile(k.path, text) > 0);
        QCOMPARE(RadioImage(text), k.kind == BackupKind::Read ? DefaultImage("F3") : written);
        QCOMPARE(k.model, std::string(k.kind == BackupKind::Read ? "F3" : "F8"));
      }
    }
  }

  // New, Open and Read ask before unsaved data goes: Yes saves first, No drops it, Cancel keeps everything.
  void fileCommandsGuardUnsavedData_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("answer");
    for (auto [command, title] :
         {std::pair{Command::FileNew, "new"}, std::pair{Command::FileOpen, "open"}, std::pair{Command::Read, "read"}})
      for (auto [name, answer] : {std::pair{"yes", UiServices::Answer::Yes}, std::pair{"no", UiServices::Answer::No},
                                  std::pair{"cancel", UiServices::Answer::Cancel}})
        QTest::addRow("%s-%s", title, name) << int(command) << int(answer);
  }
  void fileCommandsGuardUnsavedData() {
    QFETCH(int, command);
    QFETCH(int, answer);
    Reset();
    DesktopApp app(Options(), ui_);
    AppState& s = app.state();
    QString other = ws_.file("other.dat");
    QVERIFY(SaveParameterFile(other.toStdString(), DefaultImage("F4")) == 0);
    QString target = ws_.file(QString("saved-%1-%2.dat").arg(command).arg(answer));
    QFile::remove(target);
    s.image.SetByte(0x03C1, 7);
    RadioImage edited = s.image;
    ui_.answers = {UiServices::Answer(answer)};
    ui_.saveFileName = target;
    ui_.openFileName = other;
    bool readRan = false;
    ui_.onDialog = [&readRan](QDialog& d) {
      auto* link = qobject_cast<LinkDialog*>(&d);
      if (!link) return int(QDialog::Rejected);
      readRan = true;
      QTest::mouseClick(link->actionButton(), Qt::LeftButton);
      link->WaitForOperation();
      return int(QDialog::Accepted);
    };
    QVERIFY(app.frame().RunCommand(Command(command)));
    QCOMPARE(ui_.questionTexts().size(), 1);
    QVERIFY(ui_.questionTexts()[0].endsWith(QString::fromStdString(s.LoadText(2004))));
    bool cancelled = UiServices::Answer(answer) == UiServices::Answer::Cancel;
    QCOMPARE(QFile::exists(target), UiServices::Answer(answer) == UiServices::Answer::Yes);
    QCOMPARE(readRan, Command(command) == Command::Read && !cancelled);
    if (cancelled) {
      QCOMPARE(s.image, edited);
      return;
    }
    QVERIFY(!s.IsModified());
    QCOMPARE(s.modelCode, std::string(Command(command) == Command::FileOpen ? "F4" : "F8"));
    QCOMPARE(s.filePath, Command(command) == Command::FileOpen ? other.toStdString() : std::string());
    QCOMPARE(s.fromRadio, Command(command) == Command::Read);
    if (QFile::exists(target)) QCOMPARE(LoadParameterFile(target.toStdString(), s.image).image, edited);
  }

  void saveAsThenOpenRoundTrips() {
    Reset();
    DesktopApp app(Options(), ui_);
    AppState& s = app.state();
    s.SetImage(FullTable(), 2, "", true);  // as if read from a radio
    ui_.saveFileName = ws_.file("round.dat");
    QVERIFY(app.frame().RunCommand(Command::FileSaveAs));
    QCOMPARE(s.filePath, ui_.saveFileName.toStdString());
    QVERIFY(!s.fromRadio);
    QVERIFY(app.frame().RunCommand(Command::FileNew));  // nothing unsaved: no question
    QVERIFY(ui_.questions.empty());
    QCOMPARE(s.filePath, std::string());
    ui_.openFileName = ui_.saveFileName;
    QVERIFY(app.frame().RunCommand(Command::FileOpen));
    QCOMPARE(s.image, FullTable());
    QVERIFY(ui_.questions.empty());
    MainForm* form = app.frame().mainForm();
    QVERIFY(form);
    QCOMPARE(form->grid()->CellText(16, ChannelGrid::kRx), QString("416.01250"));
  }

  // The whole job as a dealer does it in the window: read, edit channel 3, save as, new, open, write.
  void dealerJourney_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("zh") << false;
    QTest::newRow("en") << true;
  }
  void dealerJourney() {
    QFETCH(bool, english);
    Reset("qtr20p", english);
    DesktopApp app(Options(), ui_);
    AppState& s = app.state();
    MainWindow& frame = app.frame();
    MainForm* form = frame.mainForm();
    QVERIFY(form);
    // The frame's dialogs reach the built-in radio ("sim"); they are driven through the buttons a user presses.
    ui_.onDialog = [&](QDialog& d) {
      auto* link = qobject_cast<LinkDialog*>(&d);
      if (!link) return int(QDialog::Rejected);
      QTest::mouseClick(link->actionButton(), Qt::LeftButton);
      link->WaitForOperation();
      return int(QDialog::Accepted);
    };
    QVERIFY(frame.RunCommand(Command::Read));
    QVERIFY2(ui_.messageTexts().empty(), qPrintable(ui_.messageTexts().join(";")));
    QVERIFY(s.fromRadio);
    // The status bar says what was read, from which radio and how long it took.
    const QRegularExpression readNotice(english ? "^Read from radio F8 \\(generation 2\\) in \\d+\\.\\d s$"
                                                : "^已从对讲机 F8（第 2 代）读取数据，用时 \\d+\\.\\d 秒$");
    QVERIFY2(readNotice.match(frame.statusBar()->currentMessage()).hasMatch(),
             qPrintable(frame.statusBar()->currentMessage()));
    RadioImage fromRadio = s.image;

    ui_.onDialog = [&](QDialog& d) {
      auto* edit = qobject_cast<ChannelEditDialog*>(&d);
      if (!edit || !ShowActive(d)) return int(QDialog::Rejected);
      // The built-in radio keeps the last write: each language writes its own frequency.
      TypeAndEnter(edit->rxEdit(), english ? "406.5" : "405.5");
      QTest::keyClick(edit->txEdit(), Qt::Key_Return);
      QTest::keyClicks(edit->rxToneBox(), "D023N");
      QTest::keyClick(edit->rxToneBox(), Qt::Key_Return);
      return int(QDialog::Accepted);
    };
    // A double click on the row opens the dialog (a click first: the view wants a press before).
    QTableWidget* grid = form->grid();
    QPoint cell = grid->visualItemRect(grid->item(2, ChannelGrid::kRx)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(form->grid()->CellText(3, ChannelGrid::kRx), QString(english ? "406.50000" : "405.50000"));
    QCOMPARE(form->grid()->CellText(3, ChannelGrid::kRxTone), QString("D023N"));
    RadioImage edited = s.image;
    QVERIFY(edited != fromRadio);

    ui_.saveFileName = ws_.file(english ? "journey-en.dat" : "journey-zh.dat");
    QVERIFY(frame.RunCommand(Command::FileSaveAs));
    QVERIFY(!s.IsModified());
    QVERIFY(frame.RunCommand(Command::FileNew));
    QVERIFY(s.image != edited);
    ui_.openFileName = ui_.saveFileName;
    QVERIFY(frame.RunCommand(Command::FileOpen));
    QCOMPARE(s.image, edited);
    QCOMPARE(form->grid()->CellText(3, ChannelGrid::kRxTone), QString("D023N"));

    QString doneLine;
    ui_.onDialog = [&](QDialog& d) {
      auto* link = qobject_cast<LinkDialog*>(&d);
      QTest::mouseClick(link->actionButton(), Qt::LeftButton);
      link->WaitForOperation();
      doneLine = link->doneLine()->text();
      return int(QDialog::Accepted);
    };
    QVERIFY(frame.RunCommand(Command::Write));
    QVERIFY2(ui_.messageTexts().empty(), qPrintable(ui_.messageTexts().join(";")));
    const QRegularExpression writeNotice(english ? "^Written to radio F8 \\(generation 2\\) in \\d+\\.\\d s$"
                                                 : "^已写入对讲机 F8（第 2 代），用时 \\d+\\.\\d 秒$");
    QVERIFY2(writeNotice.match(doneLine).hasMatch(), qPrintable(doneLine));
    QCOMPARE(frame.statusBar()->currentMessage(), doneLine);
    auto builtIn = sim::BuiltInRadio("qtr20p");
    std::lock_guard lock(builtIn->mutex);
    QCOMPARE(builtIn->radio.memory().Span(ChannelAddr(3), 12), s.image.Span(ChannelAddr(3), 12));
  }

  // A tone typed into a tone box is stored when the box is left, by Tab, Enter or a click elsewhere,
  // and the box shows what was stored.
  void typedToneIsStoredOnLeaving_data() {
    QTest::addColumn<bool>("allowIllegal");
    QTest::addColumn<bool>("encode");  // the encode box, else the decode box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leave");  // tab, enter or click
    QTest::addColumn<QString>("word");   // the tone word in the image, low byte first
    QTest::addColumn<QString>("shown");  // "" for the OFF text
    struct Row {
      const char* name;
      bool allowIllegal, encode;
      const char *typed, *leave, *word, *shown;
    };
    const Row rows[] = {
        {"letters", false, false, "xyz", "tab", "FFFF", ""},
        {"emptied", false, false, "", "tab", "FFFF", ""},
        {"prefix of a listed tone", false, false, "1", "enter", "0010", "100.0"},
        {"unlisted, option off", false, false, "88.6", "click", "FFFF", ""},
        {"unlisted, option on", true, false, "88.6", "tab", "8608", "88.6"},
        {"DCS shorthand, option on", true, false, "d23", "enter", "2380", "D023N"},
        {"too high, option on", true, false, "300", "click", "4125", "254.1"},
        {"encode box", false, true, "D023N", "tab", "2380", "D023N"},
    };
    for (const Row& r : rows)
      QTest::newRow(r.name) << r.allowIllegal << r.encode << QString(r.typed) << QString(r.leave) << QString(r.word)
                            << QString(r.shown);
  }
  void typedToneIsStoredOnLeaving() {
    QFETCH(bool, allowIllegal);
    QFETCH(bool, encode);
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(QString, word);
    QFETCH(QString, shown);
    Reset("qtr20p", true, allowIllegal ? "allow_illegal_qtdqt=yes" : "");
    Channel c = *GetChannel(state_.image, 1);
    c.rxToneWord = c.txToneWord = "7006";  // 67.0
    SetChannel(state_.image, 1, c);
    MainForm form(state_, ui_, nullptr);
    if (shown.isEmpty()) shown = QString::fromStdString(state_.LoadText(90020));
    EditChannelWith(form, ui_, 1, [&](ChannelEditDialog& dialog) {
      QComboBox* box = encode ? dialog.txToneBox() : dialog.rxToneBox();
      TypeIntoBox(box, typed);
      if (leave == "tab")
        QTest::keyClick(box, Qt::Key_Tab);
      else if (leave == "enter")
        QTest::keyClick(box, Qt::Key_Return);
      else
        QTest::mouseClick(dialog.rxEdit(), Qt::LeftButton);
      QVERIFY(!box->hasFocus());
      QCOMPARE(QString::fromStdString(state_.image.Span(ChannelAddr(1) + (encode ? 10 : 8), 2)), word);
      QCOMPARE(box->currentText(), shown);
      QCOMPARE(form.grid()->CellText(1, encode ? ChannelGrid::kTxTone : ChannelGrid::kRxTone), shown);
    });
  }

  // A tone that no list offers (100.5 from a radio) shows in its box as in the grid, and walking
  // through the box leaves it alone.
  void unlistedToneStaysShown() {
    Reset();
    Channel c = *GetChannel(state_.image, 1);
    c.rxToneWord = "0510";  // 100.5
    SetChannel(state_.image, 1, c);
    MainForm form(state_, ui_, nullptr);
    QCOMPARE(form.grid()->CellText(1, ChannelGrid::kRxTone), QString("100.5"));
    EditChannelWith(form, ui_, 1, [&](ChannelEditDialog& dialog) {
      QCOMPARE(dialog.rxToneBox()->currentText(), QString("100.5"));
      QTest::mouseClick(dialog.txEdit(), Qt::LeftButton);
      QTest::keyClick(dialog.txEdit(), Qt::Key_Tab);
      QVERIFY(dialog.rxToneBox()->hasFocus());
      QTest::keyClick(dialog.rxToneBox(), Qt::Key_Tab);
      QVERIFY(dialog.txToneBox()->hasFocus());
      QCOMPARE(QString::fromStdString(state_.image.Span(ChannelAddr(1) + 8, 2)), QString("0510"));
      QCOMPARE(dialog.rxToneBox()->currentText(), QString("100.5"));
    });
  }

  // Enter walks on from every control of the channel dialog, check boxes and the number box too, and
  // presses a button; the number box corrects a number out of range instead of refusing it.
  void channelDialogKeys() {
    Reset();
    MainForm form(state_, ui_, nullptr);
    EditChannelWith(form, ui_, 1, [&](ChannelEditDialog& dialog) {
      QCheckBox* busy = dialog.busyLockoutBox();
      bool before = busy->isChecked();
      QTest::mouseClick(dialog.txToneBox()->lineEdit(), Qt::LeftButton);
      QTest::keyClick(dialog.txToneBox(), Qt::Key_Tab);
      QVERIFY(busy->hasFocus());
      QTest::keyClick(busy, Qt::Key_Return);
      QCOMPARE(busy->isChecked(), before);
      QVERIFY(dialog.beatShiftBox()->hasFocus());

      QSpinBox* spin = dialog.channelSpin();
      for (auto [typed, number] : {std::pair{"17", 16}, std::pair{"0", 1}, std::pair{"12", 12}}) {
        QTest::mouseClick(spin, Qt::LeftButton);
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, typed);
        QCOMPARE(spin->value(), number);
        QCOMPARE(spin->text(), QString::number(number));
        QCOMPARE(dialog.current().number, number);
        QCOMPARE(form.grid()->openedRow(), number);
      }
      QTest::keyClick(spin, Qt::Key_Return);
      QVERIFY(dialog.rxEdit()->hasFocus());

      for (int i = 0; i < 30 && !dialog.exitButton()->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClick(dialog.exitButton(), Qt::Key_Return);
      QVERIFY(!dialog.isVisible());
    });
  }

  // Questions whose Yes cannot be undone are answered by Enter with No or Cancel: delete all in the
  // channel dialog, the model change and the write to a radio of another model.
  void enterNeverConfirmsWhatCannotBeUndone() {
    Reset("qtr20-all");
    state_.SetImage(FullTable(), 2, "", false);
    RadioImage full = state_.image;
    RealQuestions ui;
    EnterOnEveryBox enter;
    const QStringList& boxes = enter.texts;
    MainForm form(state_, ui, nullptr);
    QVERIFY(ShowActive(form));
    EditChannelWith(form, ui, 1, [&](ChannelEditDialog& dialog) {
      QTest::mouseClick(dialog.deleteAllButton(), Qt::LeftButton);
      QVERIFY(dialog.channelOnBox()->isChecked());
    });
    QCOMPARE(boxes, QStringList{QString::fromStdString(state_.LoadText(8101))});
    QCOMPARE(state_.image, full);
    ChooseRow(form.modelBox(), 1);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1], QString::fromStdString(state_.LoadText(4051)));
    QCOMPARE(form.modelBox()->currentIndex(), 0);
    QCOMPARE(state_.image, full);
    std::shared_ptr<sim::SharedRadio> radio;
    WriteDialog write(state_, ui, RadioWith(DefaultImage("F4"), "F4", 2, &radio));
    QTest::mouseClick(write.actionButton(), Qt::LeftButton);
    write.WaitForOperation();
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes[2], QString::fromStdString(state_.LoadText(3019)));
    std::lock_guard lock(radio->mutex);
    QCOMPARE(radio->radio.blockWrites(), 0);
  }

  // Field data: bytes no list of the form offers (voice language 07, time-out 20, look-back 00, identity
  // byte 00). They show as they are; a channel edit, Delete or Ctrl+Down changes only channel records, scan
  // bytes and what their rules name, and an option box changes its own byte only once the user picks an
  // entry there (picking the shown one again puts the byte back).
  void bytesNoListOffersStayUntilTheUserPicks() {
    Reset();
    RadioImage image = FullTable();
    image.SetByte(kVoiceLanguageAddr, 0x07);
    image.SetByte(kTimeOutAddr, 0x20);
    image.SetByte(kLookBackAddr, 0x00);
    image.SetByte(0x03D5, 0x00);
    state_.SetImage(image, 2, "", false);
    MainForm form(state_, ui_, nullptr);
    QVERIFY(ShowActive(form));
    QCOMPARE(form.voiceLanguageBox()->currentText(), QStringLiteral("07 (as stored)"));
    QCOMPARE(form.timeOutBox()->currentText(), QStringLiteral("20 (as stored)"));
    QCOMPARE(form.lookBackBox()->currentText(), QStringLiteral("00 (as stored)"));
    // Only bytes from..to (and the scan bytes) may change.
    auto changedOnly = [&](const RadioImage& before, int from, int to) {
      for (int a = 0; a < kImageBytes; ++a)
        if (before.Byte(a) != state_.image.Byte(a) && !(a >= from && a < to) &&
            !(a >= kScanListAddr && a < kScanListAddr + kChannelCount))
          return QString::number(a, 16);
      return QString();
    };
    RadioImage before = state_.image;
    EditChannelWith(form, ui_, 1, [&](ChannelEditDialog& dialog) { ClickIndicator(dialog.beatShiftBox()); });
    QVERIFY(state_.image != before);
    QCOMPARE(changedOnly(before, ChannelAddr(1), ChannelAddr(2)), QString());
    before = state_.image;
    form.grid()->setFocus();
    form.grid()->setCurrentCell(2, 1);
    QTest::keyClick(form.grid(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(changedOnly(before, ChannelAddr(3), ChannelAddr(5)), QString());
    QVERIFY(state_.image != before);
    before = state_.image;
    QTest::keyClick(form.grid(), Qt::Key_Delete);
    QVERIFY(!GetChannel(state_.image, 4));
    QCOMPARE(changedOnly(before, ChannelAddr(4), ChannelAddr(5)), QString());
    QCOMPARE(form.timeOutBox()->currentText(), QStringLiteral("20 (as stored)"));
    // Another box's choice writes that box's byte only.
    before = state_.image;
    ChooseRow(form.squelchBox(), 2);
    QCOMPARE(changedOnly(before, kSquelchAddr, kSquelchAddr + 1), QString());
    QCOMPARE(state_.image.Byte(kSquelchAddr), 2);
    // The user's own choice is stored; the "as stored" entry picked again brings the byte back.
    ChooseRow(form.timeOutBox(), 2);
    QCOMPARE(state_.image.Byte(kTimeOutAddr), 2);
    ChooseRow(form.timeOutBox(), form.timeOutBox()->count() - 1);
    QCOMPARE(state_.image.Byte(kTimeOutAddr), 0x20);
    QCOMPARE(state_.image.Byte(kVoiceLanguageAddr), 0x07);
    QCOMPARE(state_.image.Byte(kLookBackAddr), 0x00);
    QCOMPARE(state_.image.Byte(0x03D5), 0x00);
  }

  // A voice language the edition's list offers stays what it is on an edit elsewhere (qtr23a, code 01).
  void aListedVoiceLanguageStays() {
    Reset("qtr23a");
    RadioImage image = state_.image;
    image.SetByte(kVoiceLanguageAddr, 0x01);
    state_.SetImage(image, 2, "", false);
    MainForm form(state_, ui_, nullptr);
    QVERIFY(ShowActive(form));
    EditChannelWith(form, ui_, 1, [&](ChannelEditDialog& dialog) { ClickIndicator(dialog.beatShiftBox()); });
    ChooseRow(form.squelchBox(), 3);
    QCOMPARE(state_.image.Byte(kVoiceLanguageAddr), 0x01);
  }

  // Every entry of the look-back list stores its own byte (entry k: k + 2; off: FF) and reads back as chosen.
  void everyLookBackEntryIsStoredAsChosen() {
    Reset();
    RadioImage image = FullTable();
    qtr::Options o = GetOptions(image);
    o.scanFunction = 1;
    SetOptions(image, o);
    state_.SetImage(image, 2, "", false);
    MainForm form(state_, ui_, nullptr);
    QVERIFY(ShowActive(form));
    QComboBox* box = form.lookBackBox();
    QVERIFY(box->isEnabled());
    for (int entry = box->count() - 1; entry >= 0; --entry) {
      ChooseRow(box, entry);
      QCOMPARE(state_.image.Byte(kLookBackAddr), entry == 0 ? 0xFF : entry + 2);
      QCOMPARE(GetOptions(state_.image).lookBack, entry);
    }
  }

  // Choosing a priority channel and going back to none keeps the revert entry the user chose where both
  // lists have it (generation 2: "last called" moves from entry 2 to entry 4 and back).
  void revertEntryFollowsThePriorityChoice() {
    Reset();
    RadioImage image = FullTable();
    qtr::Options o = GetOptions(image);
    o.scanFunction = 1;
    o.priorityChannel = 0;
    o.revertCode = RevertCode(2, 2, false);
    SetOptions(image, o);
    state_.SetImage(image, 2, "", false);
    MainForm form(state_, ui_, nullptr);
    QVERIFY(ShowActive(form));
    QString lastCalled = QString::fromStdString(state_.LoadText(4090));
    QCOMPARE(form.revertBox()->currentText(), lastCalled);
    ChooseRow(form.priorityBox(), 1);
    QCOMPARE(GetOptions(state_.image).priorityChannel, 1);
    QCOMPARE(form.revertBox()->currentIndex(), 4);
    QCOMPARE(form.revertBox()->currentText(), lastCalled);
    QCOMPARE(RevertEntry(state_.image.Byte(kRevertAddr), 2, true), 4);
    ChooseRow(form.priorityBox(), 0);
    QCOMPARE(form.revertBox()->currentIndex(), 2);
    QCOMPARE(form.revertBox()->currentText(), lastCalled);
    QCOMPARE(RevertEntry(state_.image.Byte(kRevertAddr), 2, false), 2);
  }

  // Ticking high power on one channel of an all-low file makes the power choice per channel, in the
  // box and in 03C4, so that the radio heeds the channel.
  void powerSummaryFollowsAChannelEdit() {
    Reset();
    RadioImage image = FullTable();
    SetAllChannelsPower(image, false);
    qtr::Options o = GetOptions(image);
    o.power = 1;
    SetOptions(image, o);
    state_.SetImage(image, 2, "", false);
    MainForm form(state_, ui_, nullptr);
    QCOMPARE(form.powerBox()->currentIndex(), 1);
    EditChannelWith(form, ui_, 4, [&](ChannelEditDialog& dialog) { ClickIndicator(dialog.highPowerBox()); });
    QCOMPARE(form.powerBox()->currentIndex(), 2);
    QCOMPARE(GetOptions(state_.image).power, 2);
    QVERIFY(!form.disablePowerSwitchBox()->isEnabled());
    QCOMPARE(form.grid()->CellText(4, ChannelGrid::kPower), QString::fromStdString(state_.LoadText(4049)));
  }

  // A switch the edition fixes (qtr20-all: wide and high power) shows what the channel holds, as the grid
  // does, and an edit elsewhere keeps it; a channel switched on takes the fixed value and the status bar says
  // so. An emptied channel shows no switch on and its row loses the opened colours.
  void switchesShowWhatIsWritten() {
    Reset("qtr20-all");
    Channel c = *GetChannel(state_.image, 1);
    c.setHighPower(true);
    c.setWide(true);
    SetChannel(state_.image, 1, c);
    ClearChannel(state_.image, 2);
    MainForm form(state_, ui_, nullptr);
    QVERIFY(ShowActive(form));
    QStringList notices;
    connect(&form, &MainForm::notice, this, [&notices](const QString& n) { notices << n; });
    const QString wide = QString::fromStdString(state_.LoadText(4047)),
                  high = QString::fromStdString(state_.LoadText(4049));
    QCOMPARE(form.grid()->CellText(1, ChannelGrid::kWidth), wide);
    QCOMPARE(form.grid()->CellText(1, ChannelGrid::kPower), high);
    EditChannelWith(form, ui_, 1, [&](ChannelEditDialog& dialog) {
      QVERIFY(!dialog.highPowerBox()->isEnabled());
      QVERIFY(!dialog.wideBox()->isEnabled());
      QVERIFY(dialog.highPowerBox()->isChecked());
      QVERIFY(dialog.wideBox()->isChecked());
      ClickIndicator(dialog.beatShiftBox());
      QVERIFY(dialog.highPowerBox()->isChecked());
      QVERIFY(dialog.wideBox()->isChecked());
      QVERIFY(GetChannel(state_.image, 1)->highPower());
      QVERIFY(GetChannel(state_.image, 1)->wide());
      QCOMPARE(form.grid()->CellText(1, ChannelGrid::kWidth), wide);
      QCOMPARE(form.grid()->CellText(1, ChannelGrid::kPower), high);
      QVERIFY(notices.isEmpty());
      // Channel 2 switched on with wide, high defaults (saved from channel 1): the edition's values, and a
      // notice that says so.
      QTest::mouseClick(dialog.saveDefaultButton(), Qt::LeftButton);
      QTest::keyClick(dialog.channelSpin(), Qt::Key_Up);
      QCOMPARE(dialog.current().number, 2);
      ClickIndicator(dialog.channelOnBox());
      QVERIFY(!dialog.highPowerBox()->isChecked());
      QVERIFY(!dialog.wideBox()->isChecked());
      QVERIFY(!GetChannel(state_.image, 2)->highPower());
      QCOMPARE(notices, QStringList{QStringLiteral("Channel 2 set to Narrow, Low: this edition fixes it.")});
      QTest::keyClick(dialog.channelSpin(), Qt::Key_Down);
      ui_.answers = {UiServices::Answer::Ok};
      QTest::mouseClick(dialog.deleteAllButton(), Qt::LeftButton);
      QCOMPARE(ui_.buttons.last(), UiServices::Buttons::OkCancelDefaultCancel);
      QVERIFY(!dialog.channelOnBox()->isChecked());
      QVERIFY(!dialog.wideBox()->isChecked());
      QVERIFY(!dialog.highPowerBox()->isChecked());
      QCOMPARE(form.grid()->openedRow(), 0);
      QCOMPARE(form.grid()->CellBackground(1, ChannelGrid::kRx), QColor(Qt::white));
    });
  }

  // Save as default lasts as long as the form, across a model change: a channel switched on in the new
  // band gets the saved tones and switches, and the band's frequency for the saved one outside it.
  void savedDefaultsOutliveAModelChange() {
    Reset();
    MainForm plain(state_, ui_, nullptr);
    QVERIFY(ShowActive(plain));
    EditChannelWith(plain, ui_, 1, [&](ChannelEditDialog& dialog) {
      TypeIntoBox(dialog.rxToneBox(), "D023N");
      QTest::keyClick(dialog.rxToneBox(), Qt::Key_Return);
      ClickIndicator(dialog.busyLockoutBox());
      QTest::mouseClick(dialog.saveDefaultButton(), Qt::LeftButton);
    });
    ui_.answers = {UiServices::Answer::Yes, UiServices::Answer::No};
    ChooseRow(plain.modelBox(), 1);  // 450-470 MHz
    QCOMPARE(state_.modelCode, std::string("F4"));
    EditChannelWith(plain, ui_, 2, [&](ChannelEditDialog& dialog) {
      ClickIndicator(dialog.channelOnBox());
      QCOMPARE(dialog.rxToneBox()->currentText(), QString("D023N"));
      QVERIFY(dialog.busyLockoutBox()->isChecked());
      QCOMPARE(dialog.rxEdit()->text(), QString("450.00000"));  // the saved 400 MHz lies outside
    });
  }

  // With the interface locked the keyboard still reaches the channels: Tab walks every cell of the
  // grid and leaves it after the last; Enter and F2 open the current row.
  void keyboardReachesTheChannels() {
    Reset("qtr20p", true, "lock_interface=yes");
    QVERIFY(state_.lockInterface);
    MainForm form(state_, ui_, nullptr);
    QVERIFY(ShowActive(form));
    QTableWidget* grid = form.grid();
    for (int i = 0; i < 80 && !grid->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(grid->hasFocus());
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 0);
    for (int i = 1; i < kChannelCount * ChannelGrid::kColumns; ++i) {
      QTest::keyClick(grid, Qt::Key_Tab);
      QVERIFY(grid->hasFocus());
      QCOMPARE(grid->currentRow() * ChannelGrid::kColumns + grid->currentColumn(), i);
    }
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(!grid->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(grid->hasFocus());
    QCOMPARE(grid->currentRow(), kChannelCount - 1);
    QTest::keyClick(grid, Qt::Key_Backtab);
    QCOMPARE(grid->currentColumn(), ChannelGrid::kColumns - 2);

    QList<int> opened;
    ui_.onDialog = [&opened](QDialog& d) {
      if (auto* dialog = qobject_cast<ChannelEditDialog*>(&d)) opened << dialog->current().number;
      return int(QDialog::Rejected);
    };
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_F2);
    QCOMPARE(opened, (QList<int>{5, 6}));
    ui_.onDialog = nullptr;
  }

  // A typed frequency that the band or the channel step changed is never changed silently: the status
  // bar says what it became and why. The dialog is opened with the Edit menu's command.
  void changedFrequenciesAreTold_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("notice");
    struct Row {
      const char* name;
      bool english, transmit;
      const char *typed, *notice;
    };
    const Row rows[] = {
        {"letters", true, false, "abc", "\"abc\" is not a frequency: set to 400.00000 MHz."},
        {"below", true, false, "395", "395 MHz is below the band 400-420 MHz: set to 400.00000 MHz."},
        {"above", true, true, "430.5", "430.5 MHz is above the band 400-420 MHz: set to 420.00000 MHz."},
        {"off the step", true, false, "410.1003", "410.1003 MHz is not on the channel step: rounded to 410.10000 MHz."},
        {"transmit letters", true, true, "xyz", "\"xyz\" is not a frequency: transmit switched off."},
        {"as typed", true, false, "410.1", ""},
        {"zh below", false, false, "395", "395 MHz 低于频段 400-420 MHz：已设为 400.00000 MHz。"},
    };
    for (const Row& r : rows)
      QTest::newRow(r.name) << r.english << r.transmit << QString(r.typed) << QString::fromUtf8(r.notice);
  }
  void changedFrequenciesAreTold() {
    QFETCH(bool, english);
    QFETCH(bool, transmit);
    QFETCH(QString, typed);
    QFETCH(QString, notice);
    Reset("qtr20p", english);
    DesktopApp app(Options(), ui_);
    MainWindow& frame = app.frame();
    bool ran = false;
    ui_.onDialog = [&](QDialog& d) {
      auto* dialog = qobject_cast<ChannelEditDialog*>(&d);
      if (!dialog || !ShowActive(d)) return int(QDialog::Rejected);
      ran = dialog->current().number == 1;
      QLineEdit* edit = transmit ? dialog->txEdit() : dialog->rxEdit();
      QTest::mouseClick(edit, Qt::LeftButton);
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, typed);
      QTest::keyClick(edit, Qt::Key_Tab);
      return int(QDialog::Rejected);
    };
    QVERIFY(frame.RunCommand(Command::EditChannel));
    QVERIFY(ran);
    QCOMPARE(frame.statusBar()->currentMessage(), notice);
  }

  // A locked interface says so in the status bar; unlocking in the options dialog takes the sign away.
  void lockedInterfaceShowsInTheStatusBar() {
    Reset("qtr20p", true, "lock_interface=yes");
    DesktopApp app(Options(), ui_);
    MainWindow& frame = app.frame();
    QVERIFY(frame.lockPane()->isVisibleTo(&frame));
    QCOMPARE(frame.lockPane()->text(), QString("Interface locked"));
    ui_.onDialog = [](QDialog& d) {
      auto* options = qobject_cast<OptionsDialog*>(&d);
      if (!options || !ShowActive(d)) return int(QDialog::Rejected);
      ClickIndicator(options->lockBox());
      QTest::mouseClick(options->okButton(), Qt::LeftButton);
      return d.result();
    };
    QVERIFY(frame.RunCommand(Command::Options));
    QVERIFY(!app.state().lockInterface);
    QVERIFY(!frame.lockPane()->isVisibleTo(&frame));
  }

  void interfaceLockBlocksMouseEdits() {
    Reset();
    state_.lockInterface = true;
    MainForm form(state_, ui_, nullptr);
    QVERIFY(ShowActive(form));
    QCheckBox* beep = form.beepBox();
    bool before = beep->isChecked();
    QTest::mouseClick(beep, Qt::LeftButton, {}, QPoint(6, beep->height() / 2));
    QCOMPARE(beep->isChecked(), before);
    state_.lockInterface = false;
    QTest::mouseClick(beep, Qt::LeftButton, {}, QPoint(6, beep->height() / 2));
    QCOMPARE(beep->isChecked(), !before);
    QCOMPARE(state_.image.Bit(0x03C0, 0), before ? 0 : 1);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  EditTest edit;
  return QTest::qExec(&edit, argc, argv);
}
#include "gui_edit_test.moc"
