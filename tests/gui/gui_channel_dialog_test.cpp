// The channel edit dialog driven through its real widgets: what each edit stores, its keys, tones typed
// or offered, delete all, saved defaults, switches an edition fixes and the notices of changed values.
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

}  // namespace

class ChannelDialogTest : public FormFixture {
  Q_OBJECT

 private slots:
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

  void deleteAllAsksFirst() {
    Reset();
    state_.SetImage(FullTable(), Generation::Two, "", false);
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
    QCOMPARE(ui_.questionTexts(), QStringList(2, QString::fromStdString(state_.LoadText(kMsgAskDeleteAll))));
    QCOMPARE(ui_.buttons, QList<UiServices::Buttons>(2, UiServices::Buttons::OkCancelDefaultCancel));
    for (int n = 1; n <= kChannelCount; ++n) QVERIFY(!GetChannel(state_.image, n));
    QCOMPARE(ScanCount(state_.image), 0);
    QCOMPARE(GetOptions(state_.image).txPause, 5);
    QCOMPARE(form.grid()->CellText(1, ChannelGrid::kRx), QString());
    QVERIFY(!form.scanFunctionBox()->isEnabled());
    QCOMPARE(form.txPauseBox()->currentText(), QString("3.0"));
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
    state_.SetImage(FullTable(), Generation::Two, "", false);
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
    QCOMPARE(boxes, QStringList{QString::fromStdString(state_.LoadText(kMsgAskDeleteAll))});
    QCOMPARE(state_.image, full);
    ChooseRow(form.modelBox(), 1);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1], QString::fromStdString(state_.LoadText(kMsgAskModelChange)));
    QCOMPARE(form.modelBox()->currentIndex(), 0);
    QCOMPARE(state_.image, full);
    std::shared_ptr<sim::SharedRadio> radio;
    WriteDialog write(state_, ui, RadioWith(DefaultImage("F4"), "F4", Generation::Two, &radio));
    QTest::mouseClick(write.actionButton(), Qt::LeftButton);
    write.WaitForOperation();
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes[2], QString::fromStdString(state_.LoadText(kMsgAskMismatch)));
    std::lock_guard lock(radio->mutex);
    QCOMPARE(radio->radio.blockWrites(), 0);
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
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  ChannelDialogTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "gui_channel_dialog_test.moc"
