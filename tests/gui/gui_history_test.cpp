// Undo and redo in the desktop, and File > Backups...: the Edit menu names the edit, Ctrl+Z / Ctrl+Y step through
// channel edits, delete all and a read, and the title's modified mark follows the image across a save.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <ctime>

#include "core/app/commands.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/files/backups.h"
#include "gui/app/backups_dialog.h"
#include "gui/form/channel_edit_dialog.h"
#include "gui/form/channel_grid.h"
#include "gui/form/main_form.h"
#include "gui/link/link_dialogs.h"
#include "support/gui_test_support.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

class HistoryTest : public QObject {
  Q_OBJECT
 private slots:
  void keysStepThroughEditsAndTheModifiedMarkFollows();
  void backupsListComesFirstAndOpensOneAfterTheUnsavedQuestion();
};

void HistoryTest::keysStepThroughEditsAndTheModifiedMarkFollows() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  MainWindow& frame = desk.frame();
  AppState& s = desk.state();
  MainForm* form = desk.form();
  QVERIFY(form);
  QAction* undo = frame.CommandAction(Command::EditUndo);
  QAction* redo = frame.CommandAction(Command::EditRedo);
  QVERIFY(undo && redo);
  QCOMPARE(undo->text(), QStringLiteral("&Undo"));
  QVERIFY(!undo->isEnabled());
  const RadioImage start = s.image;

  // Channel 3 through its dialog, opened with F2 on its grid row.
  QTableWidget* grid = form->grid();
  QVERIFY(RetypeChannelReceive(frame, desk.services, 3, "405.5"));
  QCOMPARE(grid->item(2, ChannelGrid::kRx)->text(), QStringLiteral("405.50000"));
  const RadioImage channel3 = s.image;
  QVERIFY(channel3 != start);
  QCOMPARE(undo->text(), QStringLiteral("&Undo edit channel 3"));
  QVERIFY(frame.isWindowModified());

  // Saved: the history stays, and undo now leaves the image unlike the file.
  desk.services.saveFileName = desk.ws.file("history.dat");
  QVERIFY(frame.RunCommand(Command::FileSaveAs));
  QVERIFY(!frame.isWindowModified());
  QCOMPARE(undo->text(), QStringLiteral("&Undo edit channel 3"));

  // Delete all, confirmed, from the dialog of channel 1.
  desk.services.answers = {UiServices::Answer::Ok};
  desk.services.onDialog = [](QDialog& d) {
    auto* edit = qobject_cast<ChannelEditDialog*>(&d);
    if (!edit || !ShowAndActivate(d)) return int(QDialog::Rejected);
    QTest::mouseClick(edit->deleteAllButton(), Qt::LeftButton);
    return int(QDialog::Accepted);
  };
  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_F2);
  desk.services.onDialog = nullptr;
  const RadioImage emptied = s.image;
  QVERIFY(emptied != channel3);
  QCOMPARE(grid->item(2, ChannelGrid::kRx)->text(), QString());
  QCOMPARE(undo->text(), QStringLiteral("&Undo delete all"));

  // Back in the main window, as after any dialog, with the focus on the grid.
  frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(s.image, channel3);
  QCOMPARE(grid->item(2, ChannelGrid::kRx)->text(), QStringLiteral("405.50000"));
  QVERIFY(!s.IsModified());
  QVERIFY(!frame.isWindowModified());
  QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("Undone: delete all"));
  QCOMPARE(redo->text(), QStringLiteral("&Redo delete all"));

  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(s.image, start);
  QVERIFY(frame.isWindowModified());
  QVERIFY(!undo->isEnabled());
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);  // nothing further back
  QCOMPARE(s.image, start);

  QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(s.image, channel3);
  QVERIFY(!frame.isWindowModified());
  // The menu item does the same as the key.
  QVERIFY(ChooseMenuItem(frame, Command::EditRedo));
  QCOMPARE(s.image, emptied);
  QVERIFY(!redo->isEnabled());

  // A read from the built-in radio is a step too; a new edit after an undo drops the redo.
  desk.services.onDialog = [](QDialog& d) {
    auto* link = qobject_cast<LinkDialog*>(&d);
    if (!link) return int(QDialog::Rejected);
    QTest::mouseClick(link->actionButton(), Qt::LeftButton);
    link->WaitForOperation();
    return int(QDialog::Accepted);
  };
  desk.services.answers = {UiServices::Answer::No};  // the unsaved question before the read
  QVERIFY(frame.RunCommand(Command::Read));
  desk.services.onDialog = nullptr;
  QVERIFY2(desk.services.messageTexts().empty(), qPrintable(desk.services.messageTexts().join(";")));
  QVERIFY(s.image != emptied);
  QCOMPARE(undo->text(), QStringLiteral("&Undo read from radio"));
  QVERIFY(ChooseMenuItem(frame, Command::EditUndo));
  QCOMPARE(s.image, emptied);
  QVERIFY(redo->isEnabled());
  QCOMPARE(undo->text(), QStringLiteral("&Undo delete all"));

  // Opening a file starts a fresh history.
  desk.services.openFileName = desk.ws.file("history.dat");
  desk.services.answers = {UiServices::Answer::No};
  QVERIFY(frame.RunCommand(Command::FileOpen));
  QCOMPARE(s.image, channel3);
  QVERIFY(!undo->isEnabled());
  QVERIFY(!redo->isEnabled());
}

void HistoryTest::backupsListComesFirstAndOpensOneAfterTheUnsavedQuestion() {
  Desk desk;
  QVERIFY(desk.StartEnglishSim());
  MainWindow& frame = desk.frame();
  AppState& s = desk.state();

  // Without backups the dialog says how they come about and offers nothing to open.
  bool sawEmpty = false;
  desk.services.onDialog = [&sawEmpty](QDialog& d) {
    auto* b = qobject_cast<BackupsDialog*>(&d);
    if (!b || !ShowAndActivate(d)) return int(QDialog::Rejected);
    sawEmpty = b->emptyLabel()->isVisible() && !b->list()->isVisible() && !b->openButton()->isEnabled();
    QTest::keyClick(&d, Qt::Key_Return);
    return d.result();
  };
  QVERIFY(ChooseMenuItem(frame, Command::FileBackups));
  QVERIFY(sawEmpty);

  RadioImage older = DefaultImage("F8"), newer = DefaultImage("F8");
  older.SetByte(ChannelAddr(1), 0x11);
  newer.SetByte(ChannelAddr(1), 0x22);
  std::tm t{};
  t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 9, t.tm_hour = 7, t.tm_min = 5, t.tm_isdst = -1;
  std::time_t when = std::mktime(&t);
  QCOMPARE(KeepBackup(desk.ws.dir(), BackupKind::Read, "F8", older, when).message, 0);
  QCOMPARE(KeepBackup(desk.ws.dir(), BackupKind::Write, "F3", newer, when + 60).message, 0);

  s.image.SetByte(ChannelAddr(2), 0x33);  // unsaved
  const RadioImage edited = s.image;
  QStringList rows;
  desk.services.onDialog = [&rows](QDialog& d) {
    auto* b = qobject_cast<BackupsDialog*>(&d);
    if (!b || !ShowAndActivate(d)) return int(QDialog::Rejected);
    for (int i = 0; i < b->list()->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = b->list()->topLevelItem(i);
      rows << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
    }
    // The newest is current; Down and Enter open the older one.
    QTest::keyClick(b->list(), Qt::Key_Down);
    QTest::keyClick(b->list(), Qt::Key_Return);
    return d.result();
  };
  // The list comes first; the unsaved question only once a backup is opened. Cancel on it: nothing
  // changes.
  desk.services.answers = {UiServices::Answer::Cancel};
  QVERIFY(ChooseMenuItem(frame, Command::FileBackups));
  QCOMPARE(rows.size(), 2);
  QCOMPARE(desk.services.questions.size(), size_t(1));
  QCOMPARE(s.image, edited);

  rows.clear();
  desk.services.answers = {UiServices::Answer::No};
  QVERIFY(ChooseMenuItem(frame, Command::FileBackups));
  QCOMPARE(desk.services.questions.size(), size_t(2));
  QCOMPARE(rows, (QStringList{"2024-03-09 07:06:00|write|F3", "2024-03-09 07:05:00|read|F8"}));
  QCOMPARE(s.image, older);
  QVERIFY(!s.IsModified());
  // Save asks for a name: the backup itself stays as it was.
  QVERIFY(s.filePath.empty());
}

QTEST_MAIN(HistoryTest)
#include "gui_history_test.moc"
