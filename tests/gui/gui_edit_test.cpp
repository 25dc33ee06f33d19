// The editing views and link dialogs, driven through their real widgets.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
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
#include "sim/built_in_radio.h"
#include "sim/sim_port.h"
#include "support/gui_test_support.h"

using namespace qtr;
using namespace qtr::gui;
using qtr::gui::test::FakeServices;
using qtr::gui::test::Workspace;

namespace {

// A radio whose memory holds the given image, reached through the in-process port.
PortMaker RadioWith(const RadioImage& memory, const std::string& model = "F8", int generation = 2,
                    std::shared_ptr<sim::SharedRadio>* keep = nullptr, const std::string& fault = "") {
  sim::RadioConfig config;
  std::string error;
  if (!fault.empty()) config.faults.Add(fault, error);
  config.model = model;
  config.generation = generation;
  config.memory = memory;
  auto radio = std::make_shared<sim::SharedRadio>(config);
  if (keep) *keep = radio;
  return [radio](const std::string&, const std::string&) { return std::make_unique<sim::SimPort>(radio); };
}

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

// Types text over the contents of an edit and presses Enter, as a person does.
void TypeAndEnter(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

// Clicks a check box on its indicator.
void ClickIndicator(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Runs f on the channel edit dialog the form opens for channel n, shown and active; rejects it after.
void EditChannelWith(MainForm& form, FakeServices& ui, int n, const std::function<void(ChannelEditDialog&)>& f) {
  ui.onDialog = [&f](QDialog& d) {
    auto* dialog = qobject_cast<ChannelEditDialog*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    d.show();
    d.activateWindow();
    if (QTest::qWaitForWindowActive(&d)) f(*dialog);
    return int(QDialog::Rejected);
  };
  form.EditChannel(n);
  ui.onDialog = nullptr;
}

RadioImage FullTable() {
  RadioImage image = DefaultImage("F8");
  for (int n = 1; n <= kChannelCount; ++n) {
    Channel c;
    c.rx = Frequency::Units(40001250) + Frequency::MHz(n);
    c.tx = c.rx;
    c.rxToneWord = "7006";
    c.flags = 0xFB;
    c.rxStep = c.txStep = 1;  // 6.25 kHz steps
    SetChannel(image, n, c);
    SetScan(image, n, n % 2 == 1);
  }
  return image;
}

}  // namespace

class EditTest : public QObject {
  Q_OBJECT

 private:
  Workspace ws_;
  AppState state_;
  FakeServices ui_;

  void Reset(const std::string& edition = "qtr20p", bool english = true) {
    QFile::remove(ws_.file("system.ini"));
    std::ofstream(ws_.file("system.ini").toStdString())
        << "[language]\nlanguage=" << (english ? "200000" : "100000") << "\n[computer]\ncom=sim\n";
    state_ = StartUp(edition, ws_.dir());
    ui_ = FakeServices();
  }

  // The desktop program in the test's folder, hidden and without splash.
  StartOptions Options() {
    StartOptions options;
    options.edition = "qtr20p";
    options.appDir = ws_.dir();
    options.splash = options.show = false;
    return options;
  }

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
      dialog.rxToneBox()->setFocus();
      TypeAndEnter(dialog.rxToneBox()->lineEdit(), "67.0");
      TypeAndEnter(dialog.txToneBox()->lineEdit(), "D023N");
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
    QCOMPARE(ui_.questionTexts().size(), 2);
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
    QComboBox* model = form.modelBox();
    RadioImage before = state_.image;
    ui_.answers = {UiServices::Answer::No};
    model->setCurrentIndex(15);  // RQ710-16 (433-447MHz)
    QCOMPARE(model->currentIndex(), 0);
    QCOMPARE(state_.image, before);
    ui_.answers = {UiServices::Answer::Yes};
    model->setCurrentIndex(15);
    QCOMPARE(state_.modelCode, std::string("FF"));
    QCOMPARE(QString::fromStdString(state_.image.Span(0x0250, 13)), QString("00003043000070449549FFFF00"));
    QCOMPARE(model->currentIndex(), 15);
    // The image changed and is not saved: a further change asks to save first; Cancel keeps all.
    state_.image.SetByte(0x03C1, 2);
    RadioImage edited = state_.image;
    ui_.answers = {UiServices::Answer::Yes, UiServices::Answer::Cancel};
    model->setCurrentIndex(16);
    QCOMPARE(model->currentIndex(), 15);
    QCOMPARE(state_.image, edited);
    // The user-defined row opens the band range dialog; its values make the new band.
    ui_.answers = {UiServices::Answer::Yes, UiServices::Answer::No};
    bool walked = false;
    ui_.onDialog = [&walked](QDialog& d) {
      auto* band = qobject_cast<BandRangeDialog*>(&d);
      if (!band) return int(QDialog::Rejected);
      d.show();
      d.activateWindow();
      if (!QTest::qWaitForWindowActive(&d)) return int(QDialog::Rejected);
      // Enter walks on to the next box; leaving one applies its limits.
      TypeAndEnter(band->lowEdit(), "300");
      walked = band->highEdit()->hasFocus();
      TypeAndEnter(band->highEdit(), "380");
      QTest::mouseClick(band->okButton(), Qt::LeftButton);
      return d.result();
    };
    model->setCurrentIndex(18);
    QVERIFY(walked);
    QCOMPARE(QString::fromStdString(GetBandDescriptor(state_.image).low.Text()), QString("310.00000"));
    QCOMPARE(state_.band.high.mhz(), 380.0);
    QCOMPARE(model->currentIndex(), 18);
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
    QString partly = QString::fromStdString(state_.LoadText(3040)).replace("%1", "30");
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
    QStringList boxes;
    // Every message box that comes up is answered with Enter.
    QTimer enter;
    QObject::connect(&enter, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        QTest::keyClick(box, Qt::Key_Return);
      }
    });
    enter.start(20);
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

  // After a success the write dialog offers the next radio with its number; every radio of the batch, a
  // failed one too, is a row of the report that system.ini names.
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
      QCOMPARE(write.actionButton()->text(), QString("Write next radio (%1)").arg(radio + 1));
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

  // New and Open ask before unsaved data goes: Yes saves first, No drops it, Cancel keeps everything.
  void fileCommandsGuardUnsavedData_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("answer");
    for (Command command : {Command::FileNew, Command::FileOpen})
      for (auto [name, answer] : {std::pair{"yes", UiServices::Answer::Yes}, std::pair{"no", UiServices::Answer::No},
                                  std::pair{"cancel", UiServices::Answer::Cancel}})
        QTest::addRow("%s-%s", command == Command::FileNew ? "new" : "open", name) << int(command) << int(answer);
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
    QVERIFY(app.frame().RunCommand(Command(command)));
    QCOMPARE(ui_.questionTexts().size(), 1);
    QVERIFY(ui_.questionTexts()[0].endsWith(QString::fromStdString(s.LoadText(2004))));
    bool cancelled = UiServices::Answer(answer) == UiServices::Answer::Cancel;
    QCOMPARE(QFile::exists(target), UiServices::Answer(answer) == UiServices::Answer::Yes);
    if (cancelled) {
      QCOMPARE(s.image, edited);
      return;
    }
    QVERIFY(!s.IsModified());
    QCOMPARE(s.modelCode, std::string(Command(command) == Command::FileNew ? "F8" : "F4"));
    QCOMPARE(s.filePath, Command(command) == Command::FileNew ? std::string() : other.toStdString());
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
    auto* form = qobject_cast<MainForm*>(app.frame().mainForm());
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
    auto* form = qobject_cast<MainForm*>(frame.mainForm());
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
    RadioImage fromRadio = s.image;

    ui_.onDialog = [&](QDialog& d) {
      auto* edit = qobject_cast<ChannelEditDialog*>(&d);
      if (!edit) return int(QDialog::Rejected);
      d.show();
      // The built-in radio keeps the last write: each language writes its own frequency.
      TypeAndEnter(edit->rxEdit(), english ? "406.5" : "405.5");
      TypeAndEnter(edit->rxToneBox()->lineEdit(), "D023N");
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

    ui_.onDialog = [&](QDialog& d) {
      auto* link = qobject_cast<LinkDialog*>(&d);
      QTest::mouseClick(link->actionButton(), Qt::LeftButton);
      link->WaitForOperation();
      return int(QDialog::Accepted);
    };
    QVERIFY(frame.RunCommand(Command::Write));
    QVERIFY2(ui_.messageTexts().empty(), qPrintable(ui_.messageTexts().join(";")));
    auto builtIn = sim::BuiltInRadio("qtr20p");
    std::lock_guard lock(builtIn->mutex);
    QCOMPARE(builtIn->radio.memory().Span(ChannelAddr(3), 12), s.image.Span(ChannelAddr(3), 12));
  }

  void interfaceLockBlocksMouseEdits() {
    Reset();
    state_.lockInterface = true;
    MainForm form(state_, ui_, nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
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

// Pictures of the form and the channel dialog for the README, made when QTR_SCREENSHOT_DIR is set.
class Screenshots : public QObject {
  Q_OBJECT
 private slots:
  void grab() {
    QString out = qEnvironmentVariable("QTR_SCREENSHOT_DIR");
    if (out.isEmpty()) QSKIP("QTR_SCREENSHOT_DIR not set");
    Workspace ws;
    for (const char* lang : {"zh", "en"}) {
      std::ofstream(ws.file("system.ini").toStdString())
          << "[language]\nlanguage=" << (std::string(lang) == "en" ? "200000" : "100000") << "\n";
      AppState state = StartUp("qtr20p", ws.dir());
      state.SetImage(FullTable(), 2, "", true);
      FakeServices ui;
      MainForm form(state, ui, nullptr);
      form.resize(1000, 640);
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      form.grab().save(QString("%1/main-form-%2.png").arg(out, lang));
      bool saved = false;
      ui.onDialog = [&](QDialog& dialog) {
        dialog.show();
        saved = QTest::qWaitForWindowExposed(&dialog) &&
                dialog.grab().save(QString("%1/channel-dialog-%2.png").arg(out, lang));
        return int(QDialog::Rejected);
      };
      form.EditChannel(3);
      QVERIFY(saved);
    }
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  Screenshots shots;
  if (qEnvironmentVariableIsSet("QTR_SCREENSHOT_DIR")) return QTest::qExec(&shots, argc, argv);
  EditTest edit;
  return QTest::qExec(&edit, argc, argv) + QTest::qExec(&shots, argc, argv);
}
#include "gui_edit_test.moc"
