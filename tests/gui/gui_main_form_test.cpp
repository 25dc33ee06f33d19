// The main form driven through its real widgets: the grid's colours and keys, the model change, the option
// boxes and the bytes they own, values no list offers, and the interface lock.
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

class MainFormTest : public FormFixture {
  Q_OBJECT

 private slots:
  // Frequencies outside the band show red, in the opened row too; the rest follow the row's colours.
  void outOfBandFrequenciesShowRed() {
    Reset();
    RadioImage image = DefaultImage("F8");  // 400-420 MHz
    Channel c;
    c.rx = Frequency::MHz(430);
    c.tx = Frequency::MHz(410);
    c.flags = 0xFF;
    SetChannel(image, 2, c);
    state_.SetImage(image, Generation::Two, "", false);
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
    QCOMPARE(ui_.questionTexts(), QStringList{QString::fromStdString(state_.LoadText(kMsgAskModelChange))});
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
    state_.SetImage(image, Generation::Two, "", false);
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
    state_.SetImage(DefaultImage("F0", "", Generation::One), Generation::One, "", false);
    MainForm form(state_, ui_, nullptr);
    QTest::keyClick(form.monitorKeyBox(), Qt::Key_Down);  // monitor key
    QTest::keyClick(form.squelchBox(), Qt::Key_Up);       // squelch
    QCOMPARE(state_.image.Byte(0x03C1), 4);
    QCOMPARE(QString::fromStdString(state_.image.Span(0x03C8, 2)), QString("FFFF"));
    QCOMPARE(GenerationOfImage(state_.image), Generation::One);
    QVERIFY(!form.voiceLanguageBox()->isEnabled());
    QVERIFY(!form.voiceTypeBox()->isEnabled());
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
    state_.SetImage(image, Generation::Two, "", false);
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
    state_.SetImage(image, Generation::Two, "", false);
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
    state_.SetImage(image, Generation::Two, "", false);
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
    o.revertCode = RevertCode(2, Generation::Two, false);
    SetOptions(image, o);
    state_.SetImage(image, Generation::Two, "", false);
    MainForm form(state_, ui_, nullptr);
    QVERIFY(ShowActive(form));
    QString lastCalled = QString::fromStdString(state_.LoadText(4090));
    QCOMPARE(form.revertBox()->currentText(), lastCalled);
    ChooseRow(form.priorityBox(), 1);
    QCOMPARE(GetOptions(state_.image).priorityChannel, 1);
    QCOMPARE(form.revertBox()->currentIndex(), 4);
    QCOMPARE(form.revertBox()->currentText(), lastCalled);
    QCOMPARE(RevertEntry(state_.image.Byte(kRevertAddr), Generation::Two, true), 4);
    ChooseRow(form.priorityBox(), 0);
    QCOMPARE(form.revertBox()->currentIndex(), 2);
    QCOMPARE(form.revertBox()->currentText(), lastCalled);
    QCOMPARE(RevertEntry(state_.image.Byte(kRevertAddr), Generation::Two, false), 2);
  }

  // Ticking high power on one channel of an all-low file makes the power choice per channel, in the
  // box and in 03C4, so that the radio heeds the channel.
  void powerSummaryFollowsAChannelEdit() {
    Reset();
    RadioImage image = FullTable();
    SetAllChannelsPower(image, false);
    qtr::Options o = GetOptions(image);
    o.power = PowerChoice::AllLow;
    SetOptions(image, o);
    state_.SetImage(image, Generation::Two, "", false);
    MainForm form(state_, ui_, nullptr);
    QCOMPARE(form.powerBox()->currentIndex(), 1);
    EditChannelWith(form, ui_, 4, [&](ChannelEditDialog& dialog) { ClickIndicator(dialog.highPowerBox()); });
    QCOMPARE(form.powerBox()->currentIndex(), 2);
    QCOMPARE(GetOptions(state_.image).power, PowerChoice::PerChannel);
    QVERIFY(!form.disablePowerSwitchBox()->isEnabled());
    QCOMPARE(form.grid()->CellText(4, ChannelGrid::kPower), QString::fromStdString(state_.LoadText(4049)));
  }

  // The bandwidth and power boxes speak for every used channel: "all narrow" and "all low" set each channel
  // at once and the grid shows it, "per channel" leaves the channels alone; each choice is one step that undo
  // takes back whole, the option byte's power bits with the channels.
  void bandwidthAndPowerBoxesSetEveryChannel() {
    Reset();
    RadioImage image = FullTable();  // every channel wide and high power
    SetChannelWide(image, 2, false);
    state_.SetImage(image, Generation::Two, "", false);
    MainForm form(state_, ui_, nullptr);
    QVERIFY(ShowActive(form));
    QCOMPARE(form.bandwidthBox()->currentIndex(), 2);  // mixed
    const QString narrow = QString::fromStdString(state_.LoadText(4048));
    const QString low = QString::fromStdString(state_.LoadText(4050));

    ChooseRow(form.bandwidthBox(), 1);
    for (int n = 1; n <= kChannelCount; ++n) {
      QVERIFY2(!GetChannel(state_.image, n)->wide(), qPrintable(QString::number(n)));
      QCOMPARE(form.grid()->CellText(n, ChannelGrid::kWidth), narrow);
    }
    const RadioImage allNarrow = state_.image;

    ChooseRow(form.powerBox(), 1);
    QCOMPARE(GetOptions(state_.image).power, PowerChoice::AllLow);
    for (int n = 1; n <= kChannelCount; ++n) {
      QVERIFY2(!GetChannel(state_.image, n)->highPower(), qPrintable(QString::number(n)));
      QCOMPARE(form.grid()->CellText(n, ChannelGrid::kPower), low);
    }
    const RadioImage allLow = state_.image;

    // "Per channel" leaves each channel as the table shows it.
    ChooseRow(form.powerBox(), 2);
    QCOMPARE(GetOptions(state_.image).power, PowerChoice::PerChannel);
    QCOMPARE(state_.image.Span(kChannelTableAddr, kChannelCount * kRecordBytes),
             allLow.Span(kChannelTableAddr, kChannelCount * kRecordBytes));

    QVERIFY(state_.Undo());
    QCOMPARE(state_.image, allLow);
    QVERIFY(state_.Undo());
    QCOMPARE(state_.image, allNarrow);
    QVERIFY(state_.Undo());
    QCOMPARE(state_.image, image);
    QVERIFY(!state_.history().CanUndo());
  }

  // A narrow-only edition takes "all wide" as "all narrow": a file whose channels came wide goes narrow,
  // and the box shows what the channels hold.
  void narrowOnlyEditionKeepsItsChannelsNarrow() {
    Reset("qtr23k");
    RadioImage image = FullTable();  // every channel wide
    SetChannelWide(image, 2, false);
    state_.SetImage(image, Generation::Two, "", false);
    MainForm form(state_, ui_, nullptr);
    QVERIFY(ShowActive(form));
    QCOMPARE(form.bandwidthBox()->currentIndex(), 2);
    ChooseRow(form.bandwidthBox(), 0);
    QCOMPARE(form.bandwidthBox()->currentIndex(), 1);
    const QString narrow = QString::fromStdString(state_.LoadText(4048));
    for (int n = 1; n <= kChannelCount; ++n) {
      QVERIFY2(!GetChannel(state_.image, n)->wide(), qPrintable(QString::number(n)));
      QCOMPARE(form.grid()->CellText(n, ChannelGrid::kWidth), narrow);
    }
    QVERIFY(state_.Undo());
    QCOMPARE(state_.image, image);
    QVERIFY(!state_.history().CanUndo());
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
  MainFormTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "gui_main_form_test.moc"
