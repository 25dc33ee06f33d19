// A dealer's day at the desktop, driven by keys, clicks and focus: the unsaved mark follows the image
// whatever window is active, notices are replaced by the next action, the read and write dialogs close
// by Escape and Close, a refused write keeps no backup, backups are listed before any question and named
// when opened, file dialogs start where the work is, the built-in radio keeps its memory across runs, the
// grid marks its current cell and keeps red visible, and the port view's keys and results work.
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "core/app/app_state.h"
#include "core/data/memory_map.h"
#include "core/files/backups.h"
#include "core/files/channel_csv.h"
#include "core/files/param_file.h"
#include "gui/app/path_label.h"
#include "gui/form/channel_edit_dialog.h"
#include "gui/form/channel_grid.h"
#include "gui/form/main_form.h"
#include "gui/link/link_dialogs.h"
#include "gui/link/port_view.h"
#include "sim/built_in_radio.h"
#include "support/gui_test_support.h"
#include "support/programs.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

namespace {

// Runs a link dialog as a person does: its action button clicked, the operation awaited; then Escape.
int RunLinkDialogThenEscape(LinkDialog& link) {
  // The zero-delay timer queues the clicks so they run inside the event loop that link.exec()
  // starts below; done before exec, they would act before the dialog's loop runs, and exec would
  // then wait for input nobody gives. Because the timer's context is the dialog, the lambda is
  // dropped if the dialog is destroyed first.
  QTimer::singleShot(0, &link, [&link] {
    QTest::mouseClick(link.actionButton(), Qt::LeftButton);
    link.WaitForOperation();
    // Escape goes to the widget that has focus, or to the dialog itself when none has it, so the
    // key reaches the dialog wherever the finished operation left the focus; a dialog closed this
    // way returns Rejected, as the close test checks.
    QWidget* focus = link.focusWidget() ? link.focusWidget() : &link;
    QTest::keyClick(focus, Qt::Key_Escape);
  });
  // The result of exec is what the services hook hands back as the dialog's answer to the command
  // that opened it.
  return link.exec();
}

// Pixels of a widget's picture inside rect whose colour is near colour.
int PixelsNear(const QImage& image, const QRect& rect, const QColor& colour) {
  // Counts pixels whose red, green and blue each differ from the target by less than 40. For
  // example, (230, 120, 30) counts for (255, 140, 0), since the differences are 25, 20 and 30, but
  // (200, 140, 0) does not. Bottom and right of a QRect are inclusive, so every pixel of rect is
  // visited; rect must lie inside the image.
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
          std::abs(c.blue() - colour.blue()) < 40)
        ++n;
    }
  return n;
}

// The temporary status-bar message, or an empty string when none is shown, which is how the tests
// see a notice that has gone.
QString StatusNotice(MainWindow& frame) { return frame.statusBar()->currentMessage(); }

}  // namespace

// Each case builds its own Desk, so no case sees another's image, settings, backups or services
// answers.
class DeskTest : public QObject {
  Q_OBJECT
 private slots:
  void unsavedMarkFollowsTheImageWhateverWindowIsActive();
  void noticesGiveWayToTheNextAction();
  void linkDialogsCloseByEscapeAndCloseOnceDone();
  void refusedWriteKeepsNoBackupAndSaysNothingWasWritten();
  void aRadioWrittenAgainKeepsItsNumber();
  void backupsAreListedFirstAndNamedWhenOpened();
  void fileDialogsStartWhereTheWorkIs();
  // Supplies the rows whose "language" column the case reads with QFETCH.
  void defaultLocaleFollowsTheInterfaceLanguage_data() { AddLanguageRows(); }
  void defaultLocaleFollowsTheInterfaceLanguage();
  void builtInRadioKeepsItsMemoryAcrossRuns();
  void gridMarksTheCurrentCellAndKeepsRedOnSelectedRows();
  void channelDialogOpensBesideItsRowAndLeavesOneRowHighlighted();
  void typedValuesARuleChangesGetANotice();
  void pastedTextWithoutRowsAndWrappedReports();
  void portViewKeysAndResults();
  void mainFormCannotBeMinimized();
};

void DeskTest::unsavedMarkFollowsTheImageWhateverWindowIsActive() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  MainWindow& frame = desk.frame();
  // Retyping channel 2's receive frequency is what makes the image differ from its saved copy.
  QVERIFY(RetypeChannelReceive(frame, desk.services, 2, "410.5"));
  QVERIFY(desk.state().IsModified());
  // The mark is set through events, so the check is retried until they have run.
  QTRY_VERIFY(frame.isWindowModified());
  // The port view opened and closed by Escape, the form restored and maximized again: still unsaved.
  QVERIFY(ChooseMenuItem(frame, Command::CommPort));
  auto* ports = desk.view<PortView>(Command::CommPort);
  QVERIFY(ports);
  // Escape goes to the focused widget of the port view, falling back to the view, as a person's
  // key press would.
  QTest::keyClick(ports->focusWidget() ? ports->focusWidget() : ports, Qt::Key_Escape);
  QTRY_VERIFY(!frame.ChildFrame(Command::CommPort));
  // Short waits let any activation and state-change events run, so a mark cleared late by them
  // would show.
  QTest::qWait(50);
  QVERIFY(frame.isWindowModified());
  frame.mainFrame()->showNormal();
  QTest::qWait(50);
  QVERIFY(frame.isWindowModified());
  frame.mainFrame()->showMaximized();
  QTest::qWait(50);
  QVERIFY(frame.isWindowModified());
  // The title keeps Qt's "[*]" placeholder, which is what lets the window's modified flag show as
  // the mark.
  QVERIFY(frame.windowTitle().contains("[*]"));
  // Saved: the mark goes, and the port view does not bring it back.
  desk.services.saveFileName = desk.ws.file("day.dat");
  QVERIFY(ChooseMenuItem(frame, Command::FileSave));
  QVERIFY(!frame.isWindowModified());
  QVERIFY(ChooseMenuItem(frame, Command::CommPort));
  // This time the view is closed by its Cancel button rather than Escape, and the saved state must
  // survive that too.
  QVERIFY(ClickButton(desk.view<PortView>(Command::CommPort)->cancelButton()));
  QTest::qWait(50);
  QVERIFY(!frame.isWindowModified());
}

void DeskTest::noticesGiveWayToTheNextAction() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  MainWindow& frame = desk.frame();
  MainForm* form = desk.form();
  ChannelGrid* grid = form->grid();
  // Every link dialog opened from here on is clicked, awaited and closed by Escape.
  desk.services.OnDialogOf<LinkDialog>(RunLinkDialogThenEscape);
  QVERIFY(ChooseMenuItem(frame, Command::Read));
  QVERIFY2(StatusNotice(frame).startsWith("Read from radio F8"), qPrintable(StatusNotice(frame)));
  QVERIFY(ChooseMenuItem(frame, Command::Write));
  QVERIFY2(StatusNotice(frame).startsWith("Written to radio F8"), qPrintable(StatusNotice(frame)));
  // A later write that fails replaces the success.
  desk.state().port = "/dev/qtr-none";
  QVERIFY(ChooseMenuItem(frame, Command::Write));
  QVERIFY2(StatusNotice(frame).startsWith("Write to radio not done: "), qPrintable(StatusNotice(frame)));
  desk.state().port = "sim";

  // Each row action says what it did, replacing the notice before it.
  frame.activateWindow();
  // The frame must be the active window, or the key clicks sent to the grid are not delivered as
  // typed keys.
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  // Rows count from 0 and channels from 1: rows 9 to 11, selected by click and Shift+click, are
  // channels 10 to 12, and pasting the three at row 2 fills channels 3, 4 and 5.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(9, 1)).center());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    grid->visualItemRect(grid->item(11, 1)).center());
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 1)).center());
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(StatusNotice(frame), QString("Pasted into channels 3, 4, 5."));
  QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(StatusNotice(frame), QString("Emptied channels 3, 4, 5."));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(9, 1)).center());
  // Ctrl+Up moves channel 10; the Delete that follows empties channel 9, so the move leaves the
  // current row on the moved channel's new place.
  QTest::keyClick(grid, Qt::Key_Up, Qt::ControlModifier);
  QCOMPARE(StatusNotice(frame), QString("Moved channel 10."));
  QTest::keyClick(grid, Qt::Key_Delete);
  QCOMPARE(StatusNotice(frame), QString("Emptied channel 9."));
  // A typed option changes the image: the notice of the delete no longer describes it and goes.
  QComboBox* squelch = form->squelchBox();
  squelch->setFocus();
  // Up when an earlier entry exists, otherwise Down, so the index changes whichever option is
  // current.
  QTest::keyClick(squelch, squelch->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
  // The notice is cleared through the image's change, so the check waits for it.
  QTRY_COMPARE(StatusNotice(frame), QString());
}

void DeskTest::linkDialogsCloseByEscapeAndCloseOnceDone() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  MainWindow& frame = desk.frame();
  int result = -1;
  QString closeText;
  // Read before the action starts: while idle Close must be usable and Cancel not.
  bool closeIdle = false;
  desk.services.OnDialogOf<LinkDialog>([&](LinkDialog& link) {
    closeText = link.closeButton()->text();
    closeIdle = link.closeButton()->isEnabled() && !link.cancelButton()->isEnabled();
    result = RunLinkDialogThenEscape(link);
    return result;
  });
  QVERIFY(ChooseMenuItem(frame, Command::Read));
  // The read dialog was closed by Escape, so exec returned Rejected.
  QCOMPARE(result, int(QDialog::Rejected));
  QCOMPARE(closeText, QString("&Close"));
  QVERIFY(closeIdle);
  // The Close button closes the write dialog after its write.
  desk.services.OnDialogOf<LinkDialog>([&](LinkDialog& link) {
    QTimer::singleShot(0, &link, [&link] {
      QTest::mouseClick(link.actionButton(), Qt::LeftButton);
      // While the write runs Close must be disabled; a write that has already finished by this
      // line also passes.
      QVERIFY(!link.closeButton()->isEnabled() || !link.running());
      link.WaitForOperation();
      QTest::mouseClick(link.closeButton(), Qt::LeftButton);
    });
    return link.exec();
  });
  QVERIFY(ChooseMenuItem(frame, Command::Write));
  QVERIFY(StatusNotice(frame).startsWith("Written to radio F8"));
}

void DeskTest::refusedWriteKeepsNoBackupAndSaysNothingWasWritten() {
  Desk desk;
  // The marker file puts the desk in an edition that asks before writing to another model.
  desk.ws.touch(kAllEditionMarker);  // an edition that asks before writing to another model
  // An image of another model than the built-in radio's: the write asks whether to go on.
  desk.ws.setSetting("computer", "com", "sim");
  QVERIFY(desk.StartActive("qtr20p", "200000"));
  MainWindow& frame = desk.frame();
  // An F3 image differs from the built-in radio's model, so the write asks its question first.
  desk.state().SetImage(DefaultImage("F3"), Generation::Two, "", false);
  // The only question is answered No, which refuses the write.
  desk.services.answers = {UiServices::Answer::No};
  QString doneLine, action;
  desk.services.OnDialogOf<LinkDialog>([&](LinkDialog& link) {
    QTimer::singleShot(0, &link, [&] {
      QTest::mouseClick(link.actionButton(), Qt::LeftButton);
      link.WaitForOperation();
      doneLine = link.doneLine()->text();
      action = link.actionButton()->text();
      QTest::keyClick(link.focusWidget() ? link.focusWidget() : &link, Qt::Key_Escape);
    });
    return link.exec();
  });
  QVERIFY(ChooseMenuItem(frame, Command::Write));
  // Exactly one question was asked, the one about the other model.
  QCOMPARE(desk.services.questions.size(), size_t(1));
  QCOMPARE(doneLine, QString("Nothing was written to the radio."));
  // The same sentence the dialog showed is left as the status notice.
  QCOMPARE(StatusNotice(frame), doneLine);
  QVERIFY(desk.services.messages.empty());
  // Any backups present may be of other kinds, but none may be a write's.
  for (const BackupEntry& b : ListBackups(desk.ws.dir())) QVERIFY2(b.kind != BackupKind::Write, b.path.c_str());

  // A write that goes out keeps its backup; after a failed radio of a batch the button offers that radio
  // again.
  desk.state().SetImage(DefaultImage("F8"), Generation::Two, "", false);
  desk.services.OnDialogOf<LinkDialog>([&](LinkDialog& link) {
    QTimer::singleShot(0, &link, [&] {
      QTest::mouseClick(link.actionButton(), Qt::LeftButton);
      link.WaitForOperation();
      // Changing the port between the two clicks makes the second write fail, which is what
      // changes the button's text.
      desk.state().port = "/dev/qtr-none";
      QTest::mouseClick(link.actionButton(), Qt::LeftButton);
      link.WaitForOperation();
      action = link.actionButton()->text();
      // Rejecting closes the dialog directly, ending exec once the texts are read.
      link.reject();
    });
    return link.exec();
  });
  QVERIFY(ChooseMenuItem(frame, Command::Write));
  QCOMPARE(action, QString("&Write this radio again"));
  int writes = 0;
  // A bool adds as 0 or 1, so this counts write backups.
  for (const BackupEntry& b : ListBackups(desk.ws.dir())) writes += b.kind == BackupKind::Write;
  // Only the first write, which went out, kept a backup; the failed one kept none.
  QCOMPARE(writes, 1);
}

// Radio after radio in one Write dialog: the radio whose write failed is written again under its own
// number, and the one after it is the next number.
void DeskTest::aRadioWrittenAgainKeepsItsNumber() {
#ifdef _WIN32
  // The test needs a pseudo-terminal device, so it is skipped on Windows.
  QSKIP("the radio that fails once is qtrsim on a pseudo-terminal, which Windows has not");
#else
  Desk desk;
  // One radio at the line rate stands for all; the second write's seventh block (the 130th served) is
  // stored otherwise, so that radio fails its verification once.
  qtr::test::SimProcess radio = qtr::test::StartSim({"--pace", "--fault", "corrupt:write:130"});
  QVERIFY(!radio.device.empty());
  desk.ws.setSetting("computer", "com", radio.device);
  QVERIFY(desk.StartActive("qtr20p", "200000"));
  QStringList lines, buttons;
  desk.services.OnDialogOf<LinkDialog>([&](LinkDialog& link) {
    QTimer::singleShot(0, &link, [&] {
      // Three writes give radio 1 verified, radio 2 failed, then radio 2 written again and
      // verified; each progress line and button text is recorded after its write.
      for (int write = 0; write < 3; ++write) {
        QTest::mouseClick(link.actionButton(), Qt::LeftButton);
        link.WaitForOperation();
        lines << link.progress()->text();
        buttons << link.actionButton()->text();
      }
      // Close ends the dialog after the third write, so exec returns and the lists can be
      // compared.
      QTest::mouseClick(link.closeButton(), Qt::LeftButton);
    });
    return link.exec();
  });
  QVERIFY(ChooseMenuItem(desk.frame(), Command::Write));
  QCOMPARE(lines, QStringList({"Radio 1: verified", "Radio 2: failed", "Radio 2: verified"}));
  QCOMPARE(buttons, QStringList({"Write next radio (2)", "&Write this radio again", "Write next radio (3)"}));
  // The simulator is stopped once its lines and buttons have been compared.
  qtr::test::StopSim(radio);
#endif
}

void DeskTest::backupsAreListedFirstAndNamedWhenOpened() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  MainWindow& frame = desk.frame();
  // Fields of std::tm count years from 1900 and months from 0, so 2026 - 1900 and 11 give 13
  // December 2026 at 09:01, the date in the backup's name below.
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 13;
  when.tm_hour = 9;
  when.tm_min = 1;
  // A negative tm_isdst lets mktime decide whether daylight saving applies to that date.
  when.tm_isdst = -1;
  // A message of 0 means the backup was kept.
  QCOMPARE(KeepBackup(desk.ws.dir(), BackupKind::Read, "F8", desk.state().image, std::mktime(&when)).message, 0);
  // An edit makes the open image modified before a backup is opened over it.
  QVERIFY(RetypeChannelReceive(frame, desk.services, 2, "410.5"));
  size_t questionsBefore = 0;
  // The hook runs when the backup list opens; it records how many questions had been asked by then
  // and accepts, taking the current row.
  desk.services.onDialog = [&](QDialog&) {
    questionsBefore = desk.services.questions.size();
    return int(QDialog::Accepted);  // the newest backup is the current row
  };
  // The question asked after the list is answered No, and the backup still opens, as the title
  // below shows.
  desk.services.answers = {UiServices::Answer::No};
  QVERIFY(ChooseMenuItem(frame, Command::FileBackups));
  // No question came before the list: the list is shown first.
  QCOMPARE(questionsBefore, size_t(0));
  QCOMPARE(desk.services.questions.size(), size_t(1));
  const QString name("Backup of 13 Dec 2026 09:01, read from radio F8");
  QVERIFY2(frame.windowTitle().contains(name), qPrintable(frame.windowTitle()));
  QCOMPARE(frame.filePane()->fullText(), name);
  // The opened backup starts unmodified, although the image before it was not.
  QVERIFY(!frame.isWindowModified());
}

void DeskTest::fileDialogsStartWhereTheWorkIs() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  MainWindow& frame = desk.frame();
  // A folder apart from the workspace, so the later dialogs can be told apart from the first.
  QVERIFY(QDir(desk.ws.path()).mkpath("dealer/jobs"));
  const QString folder = QDir(desk.ws.file("dealer/jobs")).absolutePath();
  QCOMPARE(SaveParameterFile((folder + "/a.dat").toStdString(), desk.state().image), 0);
  desk.services.openFileName = folder + "/a.dat";
  QVERIFY(ChooseMenuItem(frame, Command::FileOpen));
  // The first dialog started in the workspace folder, before any file was opened.
  QCOMPARE(desk.services.dialogFolders.value(0), desk.ws.path());
  // Empty names make each later dialog choose nothing, so the commands run only as far as their
  // dialogs.
  desk.services.saveFileName.clear();
  desk.services.openFileName.clear();
  for (Command c : {Command::FileSaveAs, Command::FileExportCsv, Command::FileImportCsv, Command::FileCompareFile})
    QVERIFY(ChooseMenuItem(frame, c));
  // The four later dialogs all start in the opened file's folder.
  QCOMPARE(desk.services.dialogFolders.mid(1), QStringList(4, folder));
}

void DeskTest::defaultLocaleFollowsTheInterfaceLanguage() {
  QFETCH(QString, language);
  Desk desk;
  QVERIFY(desk.StartActive("qtr20p", language));
  // The default QLocale follows the interface language: "100000" gives Chinese here, other rows
  // English.
  QCOMPARE(QLocale().language(), language == "100000" ? QLocale::Chinese : QLocale::English);
}

void DeskTest::builtInRadioKeepsItsMemoryAcrossRuns() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  QVERIFY(RetypeChannelReceive(desk.frame(), desk.services, 3, "411.125"));
  desk.services.OnDialogOf<LinkDialog>(RunLinkDialogThenEscape);
  QVERIFY(ChooseMenuItem(desk.frame(), Command::Write));
  QVERIFY(desk.services.messages.empty());
  // Destroying the application ends the run; the built-in radio's memory must then be in
  // builtin_radio.dat.
  desk.app.reset();
  QVERIFY(QFile::exists(desk.ws.file("builtin_radio.dat")));
  // The next run reads what was written, not the demo data.
  QVERIFY(desk.StartEnglishSim());
  // The new run starts from its own image, not the written one, until the radio is read.
  QVERIFY(GetChannel(desk.state().image, 3)->rx != Frequency::Parse("411.125"));
  QVERIFY(ChooseMenuItem(desk.frame(), Command::Read));
  // Frequency text has five decimals, so 411.125 reads back as 411.12500.
  QCOMPARE(QString::fromStdString(GetChannel(desk.state().image, 3)->rx.Text()), QString("411.12500"));
  // Without the file the radio starts from its demo data again.
  desk.app.reset();
  // With the file removed, the next run's radio starts again without the written channel.
  QVERIFY(QFile::remove(desk.ws.file("builtin_radio.dat")));
  QVERIFY(desk.StartEnglishSim());
  QVERIFY(ChooseMenuItem(desk.frame(), Command::Read));
  QVERIFY(GetChannel(desk.state().image, 3)->rx != Frequency::Parse("411.125"));
}

void DeskTest::gridMarksTheCurrentCellAndKeepsRedOnSelectedRows() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  MainWindow& frame = desk.frame();
  AppState& s = desk.state();
  Channel c;
  c.rx = Frequency::Parse("480.00000");  // outside the band
  c.tx = c.rx;
  c.rxToneWord = c.txToneWord = "FFFF";
  c.flags = 0xFF;
  // Channel 4 is grid row 3, the row clicked below.
  SetChannel(s.image, 4, c);
  frame.RefreshViews();
  ChannelGrid* grid = desk.form()->grid();
  QVERIFY(grid->OutOfBandCell(4, ChannelGrid::kRx));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(3, 1)).center());
  // Tab makes the transmit cell of the row current.
  QTest::keyClick(grid, Qt::Key_Tab);
  QCOMPARE(grid->currentColumn(), int(ChannelGrid::kTx));
  // Grabbing renders the viewport to an image whose pixels can be counted.
  QImage picture = grid->viewport()->grab().toImage();
  // The current cell is framed in the mark's colour; its neighbours are not.
  QRect current = grid->visualItemRect(grid->item(3, ChannelGrid::kTx));
  // The current cell's top three-pixel band must be more than half orange, that is, near (255,
  // 140, 0).
  QRect border(current.left(), current.top(), current.width(), 3);
  QVERIFY(PixelsNear(picture, border, QColor(255, 140, 0)) > current.width() / 2);
  QRect next = grid->visualItemRect(grid->item(3, ChannelGrid::kRxTone));
  // The next cell's band is inset 4 pixels on each side, so orange drawn at the shared edge of the
  // current cell is not counted; none may remain.
  QCOMPARE(PixelsNear(picture, QRect(next.left() + 4, next.top(), next.width() - 8, 3), QColor(255, 140, 0)), 0);
  // The selected row's out-of-band receive frequency is still red.
  QVERIFY(grid->selectionModel()->isRowSelected(3, {}));
  // Insetting by 4 pixels skips frame and grid lines; more than 5 near-red pixels show the red
  // text is still drawn on the selected row.
  QVERIFY(PixelsNear(picture, grid->visualItemRect(grid->item(3, ChannelGrid::kRx)).adjusted(4, 4, -4, -4),
                     QColor(255, 0, 0)) > 5);
}

void DeskTest::channelDialogOpensBesideItsRowAndLeavesOneRowHighlighted() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  ChannelGrid* grid = desk.form()->grid();
  QRect dialogPlace, row;
  std::vector<int> selected;
  int opened = 0;
  desk.services.OnDialogOf<ChannelEditDialog>([&](ChannelEditDialog& edit) {
    // The dialog's place and the row's screen rect are taken before the spin moves; the opened and
    // selected channels are read after it.
    QTimer::singleShot(0, &edit, [&] {
      dialogPlace = edit.geometry();
      row = grid->RowOnScreen(5);
      QTest::keyClick(edit.channelSpin(), Qt::Key_Up);
      selected = grid->SelectedChannels();
      opened = grid->openedRow();
      edit.reject();
    });
    return edit.exec();
  });
  // Grid row 4 is channel 5, so Up on the channel spin goes to 6, and the grid must then have
  // opened and selected channel 6 alone.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(4, 1)).center());
  // F2 opens the channel dialog for the current row.
  QTest::keyClick(grid, Qt::Key_F2);
  QVERIFY(!dialogPlace.isEmpty());
  // The message gives the dialog's rect and the row's top so an overlap can be seen.
  QVERIFY2(!dialogPlace.intersects(row), qPrintable(QString("%1,%2 %3x%4 over row at %5")
                                                        .arg(dialogPlace.x())
                                                        .arg(dialogPlace.y())
                                                        .arg(dialogPlace.width())
                                                        .arg(dialogPlace.height())
                                                        .arg(row.y())));
  QCOMPARE(opened, 6);
  QCOMPARE(selected, std::vector<int>{6});
}

void DeskTest::typedValuesARuleChangesGetANotice() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  MainWindow& frame = desk.frame();
  ChannelGrid* grid = desk.form()->grid();
  QStringList notices;
  desk.services.OnDialogOf<ChannelEditDialog>([&](ChannelEditDialog& edit) {
    QTimer::singleShot(0, &edit, [&] {
      QLineEdit* tone = edit.rxToneBox()->lineEdit();
      // 88.6 is not in the tone list, so the rule switches the tone off and says so.
      RetypeAndEnter(tone, "88.6");
      notices << StatusNotice(frame);
      // A transmit frequency of 0 switches transmit off.
      RetypeAndEnter(edit.txEdit(), "0");
      notices << StatusNotice(frame);
      edit.reject();
    });
    return edit.exec();
  });
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
  QTest::keyClick(grid, Qt::Key_F2);
  QCOMPARE(notices,
           QStringList({"\"88.6\" is not in the tone list: the tone is off.", "\"0\": transmit is switched off."}));
  // The check reads channel 1, the row the dialog was opened on, after the dialog was rejected.
  QVERIFY(!GetChannel(desk.state().image, 1)->tx);
}

void DeskTest::pastedTextWithoutRowsAndWrappedReports() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  MainWindow& frame = desk.frame();
  ChannelGrid* grid = desk.form()->grid();
  int dialogs = 0;
  desk.services.onDialog = [&](QDialog&) {
    ++dialogs;
    return int(QDialog::Rejected);
  };
  // A sentence copied from elsewhere is no channel rows: said so, and nothing else.
  QGuiApplication::clipboard()->setText("Call the shop at 10, ask for Mr. Lee, bring 2 radios");
  frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  QVERIFY2(StatusNotice(frame) == "Nothing to paste: the clipboard holds no channel rows.",
           qPrintable(QString("%1 dialogs, %2 messages, modified %3")
                          .arg(dialogs)
                          .arg(desk.services.messages.size())
                          .arg(desk.state().IsModified())));
  // No dialog, no message and no change: the notice is the only result.
  QCOMPARE(dialogs, 0);
  QVERIFY(desk.services.messages.empty());
  QVERIFY(!desk.state().IsModified());

  // An import's report wraps its lines in the dialog's width.
  const std::string csv = ExportChannelsCsv(desk.state().image, ChannelContextOf(desk.state()));
  const std::string rx = GetChannel(desk.state().image, 1)->rx.Text();
  std::string changed = csv;
  // The first place channel 1's receive text appears gets its last two digits replaced by 37, e.g.
  // 400.12500 becomes 400.12537, so importing the file reports a change.
  changed.replace(changed.find(rx), rx.size(), rx.substr(0, rx.size() - 2) + "37");
  QVERIFY(changed != csv);
  QCOMPARE(SaveTextFile(desk.ws.file("snap.csv").toStdString(), changed), 0);
  desk.services.openFileName = desk.ws.file("snap.csv");
  QStringList unwrapped;
  int lines = 0;
  desk.services.onDialog = [&](QDialog& dialog) {
    // The 260-pixel width forces long report lines to wrap.
    dialog.resize(260, 400);
    dialog.show();
    QApplication::processEvents();
    auto* list = dialog.findChild<QListWidget*>("linesList");
    if (!list) return int(QDialog::Rejected);
    for (int i = 0; i < list->count(); ++i) {
      ++lines;
      QRect rect = list->visualItemRect(list->item(i));
      // A line wider than the viewport counts as wrapped only if its item is at least two text
      // lines high; any item wider than the viewport counts as unwrapped.
      bool long_ = list->fontMetrics().horizontalAdvance(list->item(i)->text()) > list->viewport()->width();
      if (rect.width() > list->viewport()->width() || (long_ && rect.height() < 2 * list->fontMetrics().height()))
        unwrapped << list->item(i)->text();
    }
    // Accepting lets the import finish after the report is checked.
    return int(QDialog::Accepted);
  };
  QVERIFY(ChooseMenuItem(frame, Command::FileImportCsv));
  QVERIFY(lines > 0);
  QVERIFY2(unwrapped.isEmpty(), qPrintable(unwrapped.join(" | ")));
}

void DeskTest::portViewKeysAndResults() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  MainWindow& frame = desk.frame();
  QVERIFY(ChooseMenuItem(frame, Command::CommPort));
  QMdiSubWindow* child = frame.ChildFrame(Command::CommPort);
  auto* ports = qobject_cast<PortView*>(child->widget());
  QVERIFY(ports);
  // No button of the view shares its Alt key with a menu of the menu bar.
  QSet<QChar> menuKeys;
  // Each menu's Alt key is the letter after its first '&', lowercased so case does not matter in
  // the comparison.
  for (QMenu* menu : frame.TopMenus()) {
    int amp = menu->title().indexOf('&');
    if (amp >= 0) menuKeys << menu->title().at(amp + 1).toLower();
  }
  for (QAbstractButton* button : ports->findChildren<QAbstractButton*>()) {
    int amp = button->text().indexOf('&');
    if (amp >= 0) QVERIFY2(!menuKeys.contains(button->text().at(amp + 1).toLower()), qPrintable(button->text()));
  }
  // Alt+D finds the radio; the results show whole, the Use buttons inside the area.
  ports->simButton()->setFocus();
  QTest::keyClick(ports->simButton(), Qt::Key_D, Qt::AltModifier);
  // The results table appears once the search starts; the search is then awaited before its rows
  // are read.
  QTRY_VERIFY(ports->results()->isVisible());
  ports->WaitForSearch();
  QTableWidget* results = ports->results();
  QVERIFY(results->rowCount() >= 1);
  // Pending layout runs first, so the scroll bars reflect the filled table.
  QApplication::processEvents();
  QVERIFY(!results->horizontalScrollBar()->isVisible());
  QVERIFY(!results->verticalScrollBar()->isVisible());
  // Each answer shows whole, on as many lines as it needs.
  for (int r = 0; r < results->rowCount(); ++r) {
    const QString answer = results->item(r, 1)->text();
    QRect cell = results->visualItemRect(results->item(r, 1));
    // The text is laid out at the cell's width less 8 pixels with room for 10000 pixels of height,
    // so only the width limits it; the wrapped height must then fit the cell.
    QRect needed = results->fontMetrics().boundingRect(QRect(0, 0, cell.width() - 8, 10000), Qt::TextWordWrap, answer);
    QVERIFY2(needed.height() <= cell.height() && results->viewport()->rect().contains(cell), qPrintable(answer));
  }
  QWidget* area = frame.mdiArea()->viewport();
  // The port view's frame must lie inside the MDI area's visible viewport.
  QVERIFY(area->rect().contains(QRect(child->mapTo(area, QPoint(0, 0)), child->size())));
  for (QPushButton* use : results->findChildren<QPushButton*>())
    QVERIFY(results->viewport()->rect().contains(QRect(use->mapTo(results->viewport(), QPoint(0, 0)), use->size())));
  // Escape closes the view.
  QTest::keyClick(ports->focusWidget() ? ports->focusWidget() : ports, Qt::Key_Escape);
  QTRY_VERIFY(!frame.ChildFrame(Command::CommPort));
}

void DeskTest::mainFormCannotBeMinimized() {
  Desk desk;
  QVERIFY(desk.StartActive("qtr20p"));
  QMdiSubWindow* main = desk.frame().mainFrame();
  QVERIFY(!(main->windowFlags() & Qt::WindowMinimizeButtonHint));
  // Every enabled, visible item of the system menu is triggered, then a minimize is asked for
  // directly.
  for (QAction* item : main->systemMenu()->actions())
    if (item->isEnabled() && item->isVisible() && !item->isSeparator()) item->trigger();
  main->showMinimized();
  // The form must come back maximized however it was asked to minimize.
  QTRY_VERIFY(main->isMaximized());
  QVERIFY(!main->isMinimized());
  QVERIFY(desk.frame().mainForm()->isVisible());
}

// The moc output is included because the Q_OBJECT class is declared in this file.
QTEST_MAIN(DeskTest)
#include "gui_desk_test.moc"
