// The user manual: F1 and the Help button open it in the edition's language at the page of the
// window with the focus, also over a modal dialog; its contents, Back, Forward and Home work; every
// link and picture of every page exists.
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/data/codecs.h"
#include "core/messages.h"
#include "gui/form/channel_edit_dialog.h"
#include "gui/form/channel_grid.h"
#include "gui/form/main_form.h"
#include "gui/help/help_window.h"
#include "gui/link/link_dialogs.h"
#include "gui/link/port_view.h"
#include "support/gui_test_support.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

namespace {

// The page a help window shows, with its anchor: "channels.html", "start.html#port".
QString ShownPage(const HelpWindow* help) {
  // The anchor is added only when the URL has one, so qrc:/help/en/start.html#port gives
  // "start.html#port" and a page without an anchor compares as its bare file name.
  QUrl source = help->browser()->source();
  return source.fileName() + (source.hasFragment() ? "#" + source.fragment() : QString());
}

// The language folder of the page a help window shows.
QString ShownLanguage(const HelpWindow* help) {
  // Takes the path segment just before the file name: /help/zh/write.html splits into help, zh,
  // write.html and yields "zh". A path with fewer than two segments yields an empty string.
  QStringList parts = help->browser()->source().path().split('/', Qt::SkipEmptyParts);
  return parts.size() >= 2 ? parts[parts.size() - 2] : QString();
}

// The focus is set before the key is sent, so the chosen widget is the one that receives F1 and
// decides the page.
void PressF1(QWidget* focus) {
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_F1);
}

// Links and pictures of a loaded page that lead nowhere.
QStringList BrokenReferences(const ManualBrowser& browser) {
  // Walks every fragment of every text block and checks its anchor and its picture against the
  // resource tree. A bad reference is listed once for each fragment that carries it.
  QStringList broken;
  const QUrl base = browser.source();
  // References resolve against the page's own URL, and the ":" prefix makes QFile and QImage read
  // from resources. For example, "../pictures/a.png" on qrc:/help/en/start.html becomes
  // ":/help/pictures/a.png".
  auto resourceOf = [&base](const QString& reference) { return ":" + base.resolved(QUrl(reference)).path(); };
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextCharFormat format = it.fragment().charFormat();
      QString href = format.anchorHref();
      // Links starting with "http" (https included) leave the program and are not checked.
      if (!href.isEmpty() && !href.startsWith("http")) {
        QUrl target = base.resolved(QUrl(href));
        QFile page(resourceOf(href));
        // A link is broken if its file cannot be opened. If it names an anchor, the target's raw
        // HTML must also contain name="anchor", so start.html#port needs name="port" in
        // start.html.
        if (!page.open(QIODevice::ReadOnly)) {
          broken << href;
        } else if (target.hasFragment() &&
                   !QString::fromUtf8(page.readAll()).contains("name=\"" + target.fragment() + "\"")) {
          broken << href;
        }
      }
      // A picture must decode, be at most 1000 pixels wide and its file at most 65536 bytes.
      if (format.isImageFormat()) {
        QString name = format.toImageFormat().name();
        QImage picture(resourceOf(name));
        QFileInfo file(resourceOf(name));
        // Pictures stay few and small, so that the repository stays lean.
        if (picture.isNull() || picture.width() > 1000 || file.size() > 64 * 1024) broken << name;
      }
    }
  return broken;
}

}  // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class HelpTest : public QObject {
  Q_OBJECT
 private slots:
  void helpOpensTheManualInTheEditionsLanguage_data();
  void helpOpensTheManualInTheEditionsLanguage();
  void contentsBackForwardAndHome();
  void everyPageLinksToPagesAndPicturesThatExist();
  void f1OpensThePageOfTheFocusedWindow();
  // The rows fill the "language" column that the test fetches.
  void everyMenuCommandIsNamedInTheManual_data() { AddLanguageRows(); }
  void everyMenuCommandIsNamedInTheManual();
  void f1InAModalDialogOpensAHelpWindowThatWorks_data();
  void f1InAModalDialogOpensAHelpWindowThatWorks();
};

// Each row gives an edition, the language setting passed to StartActive, whether to click the Help
// button, and the expected language folder.
void HelpTest::helpOpensTheManualInTheEditionsLanguage_data() {
  QTest::addColumn<QString>("edition");
  QTest::addColumn<QString>("language");  // the language setting
  QTest::addColumn<bool>("button");       // the toolbar's Help button instead of F1
  QTest::addColumn<QString>("manual");    // "": no manual, message 8020
  QTest::newRow("qtr20p Chinese") << "qtr20p"
                                  << "100000" << false << "zh";
  QTest::newRow("qtr20p English, button") << "qtr20p"
                                          << "200000" << true << "en";
  QTest::newRow("qtr23 Chinese, button") << "qtr23"
                                         << "100000" << true << "zh";
  // The setting "100000" gives "zh" for qtr20p and qtr23, but this edition still expects "en".
  QTest::newRow("English-only qtr20s") << "qtr20s"
                                       << "100000" << false << "en";
  QTest::newRow("OEM edition wnb23") << "wnb23"
                                     << "" << false << "en";
  QTest::newRow("edition without help") << "unknown"
                                        << "" << false << "";
}

void HelpTest::helpOpensTheManualInTheEditionsLanguage() {
  QFETCH(QString, edition);
  QFETCH(QString, language);
  QFETCH(bool, button);
  QFETCH(QString, manual);
  Desk desk;
  QVERIFY(desk.StartActive(edition.toStdString(), language));
  MainWindow& frame = desk.frame();
  if (button) {
    // The button is found through the Help command's action, so the click goes through the same
    // action as the menu item.
    auto* help = qobject_cast<QToolButton*>(frame.toolBar()->widgetForAction(frame.CommandAction(Command::Help)));
    QVERIFY(help);
    QTest::mouseClick(help, Qt::LeftButton);
  } else {
    QTest::keyClick(&frame, Qt::Key_F1);
  }
  if (manual.isEmpty()) {
    QVERIFY(!frame.helpWindow());
    // With no manual, no help window exists and the last message is the shipped no-help text of
    // the state's text base.
    QCOMPARE(desk.services.lastMessage(), ShippedText(kMsgNoHelp, desk.state().textBase));
    return;
  }
  QVERIFY(desk.services.messages.empty());
  HelpWindow* help = frame.helpWindow();
  QVERIFY(help);
  // QTRY_VERIFY polls, since the window may show only after the event loop turns.
  QTRY_VERIFY(help->isVisible());
  QCOMPARE(ShownLanguage(help), manual);
  const QString upper = edition.toUpper();
  // The title is shipped text 8610 with %1 replaced by the upper-cased edition, for example
  // "QTR23".
  QCOMPARE(help->windowTitle(), ShippedText(8610, desk.state().textBase).replace("%1", upper));
  // The edition's name stands in the manual where it names the program.
  QTest::mouseClick(help->homeButton(), Qt::LeftButton);
  QCOMPARE(ShownPage(help), QString("index.html"));
  QString text = help->browser()->toPlainText();
  // On failure, the first 80 characters of the home page are printed.
  QVERIFY2(text.startsWith(upper + (manual == "zh" ? " 用户手册" : " user manual")), qPrintable(text.left(80)));
  // Another edition's manual must not contain the name QTR20P.
  if (upper != "QTR20P") QVERIFY(!text.contains("QTR20P"));
}

void HelpTest::contentsBackForwardAndHome() {
  Desk desk;
  QVERIFY(desk.StartActive("qtr20p"));
  MainWindow& frame = desk.frame();
  QTest::keyClick(&frame, Qt::Key_F1);
  HelpWindow* help = frame.helpWindow();
  QVERIFY(help);
  QTRY_VERIFY(help->isVisible());
  QListWidget* contents = help->contents();
  // The contents list has one entry per manual page in the same order, which the click helper
  // relies on through indexOf.
  QCOMPARE(contents->count(), ManualPages().size());
  QStringList titles;
  for (int i = 0; i < contents->count(); ++i) titles << contents->item(i)->text();
  QCOMPARE(titles.first(), QString("用户手册"));
  // removeDuplicates returns how many it removed; 0 means every title differs.
  QCOMPARE(titles.removeDuplicates(), 0);
  QVERIFY(!titles.contains(""));

  // Clicks the centre of the item in the viewport, as a user would, rather than setting the
  // current row.
  auto click = [contents](const QString& page) {
    QListWidgetItem* item = contents->item(ManualPages().indexOf(page));
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(item).center());
  };
  // The page F1 opened is kept so Back can be checked to return to it.
  const QString first = ShownPage(help);
  click("write.html");
  QCOMPARE(ShownPage(help), QString("write.html"));
  QCOMPARE(contents->currentRow(), ManualPages().indexOf("write.html"));
  QVERIFY(help->browser()->toPlainText().startsWith("写入对讲机"));
  click("trouble.html");
  // After visiting first, write and trouble, Back is enabled and Forward is not, since nothing
  // lies ahead.
  QVERIFY(help->backButton()->isEnabled());
  QVERIFY(!help->forwardButton()->isEnabled());
  QTest::mouseClick(help->backButton(), Qt::LeftButton);
  QCOMPARE(ShownPage(help), QString("write.html"));
  QCOMPARE(contents->currentRow(), ManualPages().indexOf("write.html"));
  // A second Back goes from write to the first page; Forward then returns to write.
  QTest::mouseClick(help->backButton(), Qt::LeftButton);
  QCOMPARE(ShownPage(help), first);
  QTest::mouseClick(help->forwardButton(), Qt::LeftButton);
  QCOMPARE(ShownPage(help), QString("write.html"));
  QTest::mouseClick(help->homeButton(), Qt::LeftButton);
  QCOMPARE(ShownPage(help), QString("index.html"));
  // Escape closes the window; F1 brings it back.
  QTest::keyClick(help->browser(), Qt::Key_Escape);
  // Escape only hides the window, and the same object shows again on the next F1.
  QVERIFY(!help->isVisible());
  QTest::keyClick(&frame, Qt::Key_F1);
  QTRY_VERIFY(help->isVisible());
}

void HelpTest::everyPageLinksToPagesAndPicturesThatExist() {
  // Index 0 holds zh and index 1 holds en; each entry is a resource path relative to the language
  // folder.
  QStringList files[2];
  const QString languages[2] = {"zh", "en"};
  for (int l = 0; l < 2; ++l) {
    for (QDirIterator it(":/help/" + languages[l], QDirIterator::Subdirectories); it.hasNext();)
      files[l] << it.next().mid(QString(":/help/" + languages[l]).size());
    // Sorting makes the comparison independent of iteration order.
    files[l].sort();
    for (const QString& page : ManualPages()) {
      // Each page loads in its own browser without a parent, so no page's history or state carries
      // into the next.
      ManualBrowser browser("QTR20P", nullptr);
      browser.setSource(QUrl("qrc:/help/" + languages[l] + "/" + page));
      QVERIFY2(!browser.toPlainText().trimmed().isEmpty(), qPrintable(page));
      QStringList broken = BrokenReferences(browser);
      QVERIFY2(broken.isEmpty(), qPrintable(languages[l] + "/" + page + ": " + broken.join(", ")));
    }
  }
  // One set per language: the same pages and pictures in both.
  QCOMPARE(files[0], files[1]);
  // Every listed page must exist in zh and, by the equality above, in en.
  for (const QString& page : ManualPages()) QVERIFY2(files[0].contains("/" + page), qPrintable(page));
}

void HelpTest::f1OpensThePageOfTheFocusedWindow() {
  Desk desk;
  QVERIFY(desk.StartActive("qtr20p", "200000"));
  MainWindow& frame = desk.frame();
  MainForm* form = desk.form();
  QVERIFY(form);
  ChannelGrid* grid = form->grid();
  // Clicking a cell gives the grid the focus and a current cell before F1.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 1)).center());
  PressF1(grid);
  HelpWindow* help = frame.helpWindow();
  QVERIFY(help);
  QCOMPARE(ShownPage(help), QString("channels.html"));
  QCOMPARE(ShownLanguage(help), QString("en"));

  // The help window may have taken activation, so the frame is activated again before the next F1
  // reaches its widget.
  frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  PressF1(form->squelchBox());
  QCOMPARE(ShownPage(help), QString("options.html"));

  frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  QVERIFY(ChooseMenuItem(frame, Command::CommPort));
  auto* ports = desk.view<PortView>(Command::CommPort);
  QVERIFY(ports);
  ClickIndicator(ports->comButton(3));
  PressF1(ports->comButton(3));
  // The anchor is part of the expected page, so the port view must open start.html at its port
  // section.
  QCOMPARE(ShownPage(help), QString("start.html#port"));
  // Opened from the main window, help is not modal; the modal-dialog test expects the opposite.
  QCOMPARE(help->windowModality(), Qt::NonModal);
}

// Every item of every menu, on a service computer where the menus are fullest, is named in the manual of
// the interface's language: as the menu shows it, without its key letter and dots.
void HelpTest::everyMenuCommandIsNamedInTheManual() {
  QFETCH(QString, language);
  Desk desk;
  // The marker is created before StartActive, so it is present when the program starts.
  desk.ws.touch(kServiceMarker);
  QVERIFY(desk.StartActive("qtr20p", language));
  // Only the setting equal to kChineseBase reads the zh pages; any other setting reads en.
  const QString folder = language == QString::number(kChineseBase) ? "zh" : "en";
  QString manual;
  for (const QString& page : ManualPages()) {
    ManualBrowser browser("QTR20P", nullptr);
    browser.setSource(QUrl("qrc:/help/" + folder + "/" + page));
    // Whitespace is collapsed so a name still matches where the page text breaks it across lines.
    manual += browser.toPlainText().simplified() + " ";
  }
  QStringList missing;
  int items = 0;
  for (QMenu* menu : desk.frame().TopMenus())
    for (QAction* item : menu->actions()) {
      // Separators, hidden items and items without text are skipped and not counted.
      if (item->isSeparator() || !item->isVisible() || item->text().isEmpty()) continue;
      QString name = item->text();
      // Strips a "(&X)" key letter, then any remaining &, then three dots or the single ellipsis
      // character, so "&Save As..." and "Open(&O)…" become "Save As" and "Open".
      name.remove(QRegularExpression("\\(&.\\)")).remove('&').remove("...").remove(QChar(0x2026));
      name = name.trimmed();
      ++items;
      if (!manual.contains(name)) missing << menu->title() + " > " + name;
    }
  // More than 20 items must be counted, so a menu bar that failed to fill cannot pass.
  QVERIFY(items > 20);
  QVERIFY2(missing.isEmpty(), qPrintable(missing.join(" | ")));
}

void HelpTest::f1InAModalDialogOpensAHelpWindowThatWorks_data() { AddLanguageRows(); }

void HelpTest::f1InAModalDialogOpensAHelpWindowThatWorks() {
  QFETCH(QString, language);
  Desk desk;
  QVERIFY(desk.StartActive("qtr20p", language));
  MainWindow& frame = desk.frame();
  MainForm* form = desk.form();
  QVERIFY(form);
  // Records, for each dialog, its name, the page F1 showed, the page after clicking the contents,
  // whether help was the active modal widget, and whether the dialog was still open and modal
  // afterwards.
  struct Seen {
    QString dialog, page, afterClick;
    bool modal = false, dialogOpen = false;
  };
  std::vector<Seen> seen;
  // Each dialog runs modal as the program runs it; while it waits, F1 goes to its window as the
  // keyboard delivers it (the window passes it on to the control with the focus) and opens the
  // manual over it, whose contents still answer clicks; Escape closes the manual and the dialog
  // is still there.
  desk.services.onDialog = [&](QDialog& dialog) {
    // exec blocks, so the checks run from a zero timer inside the dialog's own event loop; the
    // dialog is the context object, so the timer dies with it.
    QTimer::singleShot(0, &dialog, [&] {
      Seen s;
      s.dialog = dialog.objectName();
      if (!QTest::qWaitForWindowActive(&dialog)) s.dialog += " (not active)";
      // The key goes to the window handle rather than a widget, so it follows the window's normal
      // delivery.
      QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
      HelpWindow* help = frame.helpWindow();
      if (help && help->isVisible()) {
        s.page = ShownPage(help);
        // Help must be the active modal widget; otherwise the dialog's modality would block its
        // clicks.
        s.modal = QApplication::activeModalWidget() == help;
        QListWidget* contents = help->contents();
        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                          contents->visualItemRect(contents->item(ManualPages().indexOf("cli.html"))).center());
        s.afterClick = ShownPage(help);
        QTest::keyClick(help->browser(), Qt::Key_Escape);
      }
      // After Escape closes help, the dialog must still be visible and again the active modal
      // widget.
      s.dialogOpen = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
      seen.push_back(s);
      // Rejecting ends exec, so the command returns and the next one can run.
      dialog.reject();
    });
    return dialog.exec();
  };
  // Read from its key, Write and Options from their menu items, the channel dialog from a double
  // click on a row.
  QTest::keyClick(&frame, Qt::Key_R);
  QVERIFY(ChooseMenuItem(frame, Command::Write));
  QVERIFY(ChooseMenuItem(frame, Command::Options));
  ChannelGrid* grid = form->grid();
  QPoint row = grid->visualItemRect(grid->item(0, 1)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row);
  // The single click selects the row; the double click opens its channel dialog.
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row);
  // The order follows the order in which the four commands ran above.
  const std::pair<QString, QString> expected[] = {{"ReadDialog", "read.html"},
                                                  {"WriteDialog", "write.html"},
                                                  {"OptionsDialog", "options.html#lock"},
                                                  {"ChannelEditDialog", "channels.html"}};
  QStringList names;
  for (const Seen& s : seen) names << s.dialog + ":" + s.page;
  // On a count mismatch, each seen dialog:page pair is printed.
  QVERIFY2(seen.size() == std::size(expected), qPrintable(names.join(", ")));
  for (size_t i = 0; i < seen.size(); ++i) {
    QCOMPARE(seen[i].dialog, expected[i].first);
    QCOMPARE(seen[i].page, expected[i].second);
    QVERIFY(seen[i].modal);
    QCOMPARE(seen[i].afterClick, QString("cli.html"));
    QVERIFY(seen[i].dialogOpen);
  }
  QVERIFY(!frame.helpWindow()->isVisible());
  // The help window stays hidden afterwards, and its language follows the setting: "100000" gives
  // zh and any other gives en.
  QCOMPARE(ShownLanguage(frame.helpWindow()), QString(language == "100000" ? "zh" : "en"));
}

// QTEST_MAIN supplies main, which creates the application and runs every HelpTest slot.
QTEST_MAIN(HelpTest)
#include "gui_help_test.moc"
