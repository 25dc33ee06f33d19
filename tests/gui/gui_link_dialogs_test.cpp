// The read and write dialogs driven through their buttons: what a read or write takes into the image or
// the radio, how a failed, stopped or cancelled one leaves both, verification, the batch report and backups.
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
#include <QScopeGuard>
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
#include "core/messages.h"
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

class LinkDialogsTest : public FormFixture {
  Q_OBJECT

 private slots:
  void readFillsFormAndGrid() {
    Reset();
    MainForm form(state_, ui_, nullptr);
    ReadDialog read(state_, ui_, RadioWith(FullTable()));
    // The main window's part: the form follows the image's owner.
    const int refresh = state_.Subscribe([&](const ImageChange&) { form.RefreshFromImage(); });
    auto unsubscribe = qScopeGuard([&] { state_.Unsubscribe(refresh); });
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
    QCOMPARE(ui_.messageTexts()[0],
             QString::fromStdString(state_.LoadText(kMsgPortMissing)).replace("%1", "/dev/qtr-none"));
    QVERIFY(bad.log()->toPlainText().startsWith("# /dev/qtr-none: cannot open: "));  // the system's words
    // No port chosen at all: a message saying so, not a silent radio.
    state_.port.clear();
    ReadDialog none(state_, ui_);
    QTest::mouseClick(none.actionButton(), Qt::LeftButton);
    QVERIFY(!none.running());
    QCOMPARE(ui_.messageTexts().size(), 2);
    QCOMPARE(ui_.messageTexts()[1], QString::fromStdString(state_.LoadText(kMsgNoPort)));
    // A blank name is no name either.
    state_.port = " \t";
    QTest::mouseClick(none.actionButton(), Qt::LeftButton);
    QVERIFY(!none.running());
    QCOMPARE(ui_.messageTexts().size(), 3);
    QCOMPARE(ui_.messageTexts()[2], QString::fromStdString(state_.LoadText(kMsgNoPort)));
    ui_.messages.clear();
    state_.port = "sim";
    // A read cancelled while the radio keeps silent.
    ReadDialog read(state_, ui_, RadioWith(garbage, "F8", Generation::Two, nullptr, "silent"));
    QTest::mouseClick(read.actionButton(), Qt::LeftButton);
    QTest::mouseClick(read.cancelButton(), Qt::LeftButton);
    read.WaitForOperation();
    QCOMPARE(ui_.messageTexts().size(), 1);
    QCOMPARE(ui_.messageTexts()[0], QString::fromStdString(state_.LoadText(kMsgCancelled)));
    // A read whose acknowledge after block 4 goes unanswered fails, and lets the radio go all the same.
    std::shared_ptr<sim::SharedRadio> radio;
    ReadDialog lost(state_, ui_, RadioWith(garbage, "F8", Generation::Two, &radio));
    std::string error;
    for (int n : {5, 6, 7}) QVERIFY(radio->radio.AddFault("drop:ack:" + std::to_string(n), error));
    QTest::mouseClick(lost.actionButton(), Qt::LeftButton);
    lost.WaitForOperation();
    QCOMPARE(ui_.messageTexts().size(), 2);
    QCOMPARE(ui_.messageTexts()[1], QString::fromStdString(state_.LoadText(kMsgNoAnswer)));
    {
      std::lock_guard lock(radio->mutex);
      QCOMPARE(radio->radio.state(), sim::RadioEmulator::State::Idle);
    }
    QCOMPARE(state_.image, before.image);
    QCOMPARE(state_.filePath, before.filePath);
    QCOMPARE(state_.generation, before.generation);
    QVERIFY(!state_.fromRadio);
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
    QTest::newRow("cancel, answered Yes") << int(UiServices::Answer::Yes) << "" << kMsgCancelled;
    QTest::newRow("block refused") << -1 << "nak:write:30" << kMsgNotAcked;
  }
  void stoppedWritesLeaveTheImageAlone() {
    QFETCH(int, answer);
    QFETCH(QString, fault);
    QFETCH(int, message);
    Reset();
    state_.serviceMarker = true;
    RadioImage image = FullTable();
    image.SetByte(kOptionByteAddr, 0x02);  // the write rule turns this into 10
    state_.SetImage(image, Generation::Two, "/x/mine.dat", false);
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
      QCOMPARE(ui_.questionTexts(), QStringList{QString::fromStdString(state_.LoadText(kMsgAskStopWrite))});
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
    QString lastTaken = message == kMsgNotAcked ? "29" : "30";
    QString partly = QString::fromStdString(state_.LoadText(kMsgPartlyWritten)).replace("%1", lastTaken);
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
    QCOMPARE(boxes, QStringList{QString::fromStdString(state_.LoadText(kMsgAskStopWrite))});
    std::lock_guard lock(radio->mutex);
    QCOMPARE(radio->radio.blockWrites(), kWriteBlocks);
  }

  // After a read the model is the one the radio names, even where its memory's identity block says another.
  void readTakesTheModelFromTheRadio() {
    Reset();
    MainForm form(state_, ui_, nullptr);
    ReadDialog read(state_, ui_, RadioWith(DefaultImage("F8"), "F8", Generation::Two, nullptr, "model:F4"));
    // The main window's part: the form follows the image's owner.
    const int refresh = state_.Subscribe([&](const ImageChange&) { form.RefreshFromImage(); });
    auto unsubscribe = qScopeGuard([&] { state_.Unsubscribe(refresh); });
    QTest::mouseClick(read.actionButton(), Qt::LeftButton);
    read.WaitForOperation();
    QVERIFY2(ui_.messageTexts().empty(), qPrintable(ui_.messageTexts().join(";")));
    QCOMPARE(state_.modelCode, std::string("F4"));
    QCOMPARE(form.modelBox()->currentText(), QString("RQ710-02 (450-470MHz)"));
  }

  void writeReachesTheRadio() {
    Reset();
    state_.SetImage(FullTable(), Generation::Two, "", false);
    std::shared_ptr<sim::SharedRadio> radio;
    WriteDialog write(state_, ui_, RadioWith(DefaultImage("F8"), "F8", Generation::Two, &radio));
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
    state_.SetImage(FullTable(), Generation::Two, "", false);
    struct Step {
      const char* fault;
      bool checked;  // how the box comes up
      QString message;
      QString progress;
    } steps[] = {
        {"", true, "", "Radio 1: verified"},
        {"corrupt:write:40", true,
         QString::fromStdString(state_.profile.MessageText(kMsgVerifyFailed, std::vector<std::string>{"0138", "1"})),
         "Radio 1: failed"},
        {"corrupt:write:40", false, "", "Radio 1: written"},
    };
    for (const auto& step : steps) {
      WriteDialog write(state_, ui_, RadioWith(DefaultImage("F8"), "F8", Generation::Two, nullptr, step.fault));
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
    state_.SetImage(FullTable(), Generation::Two, "", false);
    // One radio stands for all; the second write's seventh block (the 130th served) is stored otherwise.
    WriteDialog write(state_, ui_, RadioWith(DefaultImage("F8"), "F8", Generation::Two, nullptr, "corrupt:write:130"));
    QCOMPARE(write.actionButton()->text(), QString::fromStdString(state_.LoadText(3005)));
    const QString results[] = {"verified", "failed", "verified"};
    const int numbers[] = {1, 2, 2};  // the failed radio written again keeps its number
    for (int radio = 1; radio <= 3; ++radio) {
      ui_.messages.clear();
      QTest::mouseClick(write.actionButton(), Qt::LeftButton);
      write.WaitForOperation();
      QCOMPARE(ui_.messageTexts().size(), radio == 2 ? 1 : 0);
      QCOMPARE(write.progress()->text(), QString("Radio %1: %2").arg(numbers[radio - 1]).arg(results[radio - 1]));
      // After the failed radio the button offers that radio again, not the next one.
      QCOMPARE(write.actionButton()->text(), radio == 2 ? QString("&Write this radio again")
                                                        : QString("Write next radio (%1)").arg(numbers[radio - 1] + 1));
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
    state_.SetImage(written, Generation::Two, "", false);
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
        // The folder as Windows users read it: native separators.
        QString told = QString::fromStdString(
            state_.profile.MessageText(kMsgBackupFailed, QDir::toNativeSeparators(ws_.file("backups")).toStdString()));
        QCOMPARE(ui_.messageTexts(), (QStringList{told, told}));
        QVERIFY(QFile::remove(ws_.file("backups")));
        state_.SetImage(written, Generation::Two, "", false);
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
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  LinkDialogsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "gui_link_dialogs_test.moc"
