// The file commands of the main window: New, Open and Read guard unsaved data, Save As and Open round-trip,
// and the whole job of a dealer from read to write.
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

// Every test calls Reset() and then builds a DesktopApp on ui_. ui_ holds the scripted answers,
// the file names the file dialogs return and the onDialog handler that plays any modal dialog.
// Files are named under ws_.
class FileCommandsTest : public FormFixture {
  Q_OBJECT

 private slots:
  // New, Open and Read ask before unsaved data goes: Yes saves first, No drops it, Cancel keeps everything.
  void fileCommandsGuardUnsavedData_data() {
    // The columns are typed int, so each command and answer goes through as a plain number and is
    // cast back with Command(...) and UiServices::Answer(...). Three commands times three answers
    // give nine rows, with names such as "open-cancel".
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
    // Reset comes before the DesktopApp is built, so this row starts without the previous row's
    // answers, file names or dialog handler.
    Reset();
    DesktopApp app(Options(), ui_);
    AppState& s = app.state();
    QString other = ws_.file("other.dat");
    // other.dat holds a default F4 image. A successful Open can then be told apart by modelCode,
    // because New and Read both end on F8.
    QVERIFY(SaveParameterFile(other.toStdString(), DefaultImage("F4")) == 0);
    // The file name carries the command and answer numbers, so each of the nine rows saves to its
    // own file. Removing it first makes the existence check below reflect only this row's save.
    QString target = ws_.file(QString("saved-%1-%2.dat").arg(command).arg(answer));
    QFile::remove(target);
    // Changing one byte makes the state modified, so every command must ask first. `edited` keeps
    // that image to compare after Cancel and against the saved file.
    s.image.SetByte(0x03C1, 7);
    RadioImage edited = s.image;
    // There is exactly one scripted answer, because a single question is expected.
    ui_.answers = {UiServices::Answer(answer)};
    // saveFileName answers the save dialog that Yes opens for the untitled image, and openFileName
    // answers Open's file dialog.
    ui_.saveFileName = target;
    ui_.openFileName = other;
    bool readRan = false;
    // Only the link dialog that Read opens is played: its action button is pressed, the operation
    // is waited for and the dialog is accepted. Any other dialog is rejected. readRan records that
    // Read got as far as its dialog.
    ui_.onDialog = [&readRan](QDialog& d) {
      auto* link = qobject_cast<LinkDialog*>(&d);
      if (!link) return int(QDialog::Rejected);
      readRan = true;
      QTest::mouseClick(link->actionButton(), Qt::LeftButton);
      link->WaitForOperation();
      return int(QDialog::Accepted);
    };
    // RunCommand reports true on the Cancel rows too, so its return value says nothing about
    // whether the user went on.
    QVERIFY(app.frame().RunCommand(Command(command)));
    QCOMPARE(ui_.questionTexts().size(), 1);
    // endsWith rather than a full compare, because the file name or untitled text is placed before
    // the ask-save message.
    QVERIFY(ui_.questionTexts()[0].endsWith(QString::fromStdString(s.LoadText(kMsgAskSaveFile))));
    bool cancelled = UiServices::Answer(answer) == UiServices::Answer::Cancel;
    // Only Yes writes the target. No drops the edit and Cancel stops before anything is saved.
    QCOMPARE(QFile::exists(target), UiServices::Answer(answer) == UiServices::Answer::Yes);
    // New and Open never open a link dialog, and Read opens one only when the question was not
    // cancelled.
    QCOMPARE(readRan, Command(command) == Command::Read && !cancelled);
    if (cancelled) {
      QCOMPARE(s.image, edited);
      return;
    }
    // Whatever replaced the edit (a new image, the opened file or the read), the state is
    // unmodified afterwards.
    QVERIFY(!s.IsModified());
    // Open loads the F4 file, while New and Read both end with the F8 image.
    QCOMPARE(s.modelCode, std::string(Command(command) == Command::FileOpen ? "F4" : "F8"));
    // Only Open sets a file path; New and Read leave the image untitled.
    QCOMPARE(s.filePath, Command(command) == Command::FileOpen ? other.toStdString() : std::string());
    QCOMPARE(s.fromRadio, Command(command) == Command::Read);
    // After Yes the saved file holds the edited image, not the one that replaced it.
    if (QFile::exists(target)) QCOMPARE(LoadParameterFile(target.toStdString(), s.image).image, edited);
  }

  void saveAsThenOpenRoundTrips() {
    Reset();
    DesktopApp app(Options(), ui_);
    AppState& s = app.state();
    // The empty path and fromRadio set to true make the image look freshly read, so Save As must
    // both record the path and clear fromRadio.
    s.SetImage(FullTable(), Generation::Two, "", true);  // as if read from a radio
    ui_.saveFileName = ws_.file("round.dat");
    QVERIFY(app.frame().RunCommand(Command::FileSaveAs));
    QCOMPARE(s.filePath, ui_.saveFileName.toStdString());
    QVERIFY(!s.fromRadio);
    // Save As left nothing unsaved, so New must ask no question.
    QVERIFY(app.frame().RunCommand(Command::FileNew));  // nothing unsaved: no question
    QVERIFY(ui_.questions.empty());
    QCOMPARE(s.filePath, std::string());
    ui_.openFileName = ui_.saveFileName;
    QVERIFY(app.frame().RunCommand(Command::FileOpen));
    QCOMPARE(s.image, FullTable());
    QVERIFY(ui_.questions.empty());
    MainForm* form = app.frame().mainForm();
    QVERIFY(form);
    // The grid shows the opened FullTable image rather than New's default, with the frequency
    // given to five decimals.
    QCOMPARE(form->grid()->CellText(16, ChannelGrid::kRx), QString("416.01250"));
  }

  // The whole job as a dealer does it in the window: read, edit channel 3, save as, new, open, write.
  void dealerJourney_data() {
    // Each row runs the same job in one language; Reset("qtr20p", english) picks the edition and
    // the language.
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
    // Read goes to the built-in radio through the link dialog, which the handler above drives.
    QVERIFY(frame.RunCommand(Command::Read));
    // No message boxes were raised; any texts that were raised become the failure message.
    QVERIFY2(ui_.messageTexts().empty(), qPrintable(ui_.messageTexts().join(";")));
    QVERIFY(s.fromRadio);
    // The status bar says what was read, from which radio and how long it took.
    const QRegularExpression readNotice(english ? "^Read from radio F8 \\(generation 2\\) in \\d+\\.\\d s$"
                                                : "^已从对讲机 F8（第 2 代）读取数据，用时 \\d+\\.\\d 秒$");
    QVERIFY2(readNotice.match(frame.statusBar()->currentMessage()).hasMatch(),
             qPrintable(frame.statusBar()->currentMessage()));
    // The image as read is kept so the edit can be shown to have changed it.
    RadioImage fromRadio = s.image;

    ui_.onDialog = [&](QDialog& d) {
      auto* edit = qobject_cast<ChannelEditDialog*>(&d);
      if (!edit || !ShowActive(d)) return int(QDialog::Rejected);
      // The built-in radio keeps the last write: each language writes its own frequency.
      TypeAndEnter(edit->rxEdit(), english ? "406.5" : "405.5");
      // After the receive field is typed and entered, Return in the transmit field and the typed
      // tone then complete the dialog.
      QTest::keyClick(edit->txEdit(), Qt::Key_Return);
      QTest::keyClicks(edit->rxToneBox(), "D023N");
      QTest::keyClick(edit->rxToneBox(), Qt::Key_Return);
      return int(QDialog::Accepted);
    };
    // A double click on the row opens the dialog (a click first: the view wants a press before).
    QTableWidget* grid = form->grid();
    // item(2) is the zero-based table row that CellText addresses as channel 3.
    QPoint cell = grid->visualItemRect(grid->item(2, ChannelGrid::kRx)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    // The grid shows the typed frequency padded to five decimals.
    QCOMPARE(form->grid()->CellText(3, ChannelGrid::kRx), QString(english ? "406.50000" : "405.50000"));
    QCOMPARE(form->grid()->CellText(3, ChannelGrid::kRxTone), QString("D023N"));
    RadioImage edited = s.image;
    QVERIFY(edited != fromRadio);

    ui_.saveFileName = ws_.file(english ? "journey-en.dat" : "journey-zh.dat");
    QVERIFY(frame.RunCommand(Command::FileSaveAs));
    // Save As clears the modified flag, so the New that follows asks nothing.
    QVERIFY(!s.IsModified());
    QVERIFY(frame.RunCommand(Command::FileNew));
    // New drops the edited image, so the equality after Open proves the edit came from the file.
    QVERIFY(s.image != edited);
    ui_.openFileName = ui_.saveFileName;
    QVERIFY(frame.RunCommand(Command::FileOpen));
    QCOMPARE(s.image, edited);
    QCOMPARE(form->grid()->CellText(3, ChannelGrid::kRxTone), QString("D023N"));

    QString doneLine;
    // Write's link dialog is driven like Read's, and its final line is kept to compare with the
    // status bar.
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
    // The write notice has the same shape as the read notice.
    QVERIFY2(writeNotice.match(doneLine).hasMatch(), qPrintable(doneLine));
    // The status bar repeats the dialog's final line word for word.
    QCOMPARE(frame.statusBar()->currentMessage(), doneLine);
    auto builtIn = sim::BuiltInRadio("qtr20p");
    // The built-in radio's state sits behind its mutex, so it is held while its memory is read.
    std::lock_guard lock(builtIn->mutex);
    // The 12 bytes at channel 3's address in the radio equal the image's bytes, so the written
    // channel reached the radio.
    QCOMPARE(builtIn->radio.memory().Span(ChannelAddr(3), 12), s.image.Span(ChannelAddr(3), 12));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Constructing QApplication sets the C locale from the environment. Resetting LC_NUMERIC keeps
  // the decimal point a '.' for number formatting and parsing, such as "406.50000".
  std::setlocale(LC_NUMERIC, "C");
  FileCommandsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "gui_file_commands_test.moc"
