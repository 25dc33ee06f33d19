// Start-up of the desktop program per edition: menus, texts, trimming, panes, font, splash.
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QRawFont>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <cstdlib>

#include "core/app/commands.h"
#include "core/data/editions.h"
#include "gui/form/main_form.h"
#include "support/gui_test_support.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

namespace {

// A menu as "id|id|-|id", separators as "-".
QString Signature(QMenu* menu) {
  // Each action adds its data() as a string and each separator adds "-". An action whose data is
  // empty adds an empty entry. For example, actions with data 200 and 202 around a separator give
  // "200|-|202".
  QStringList parts;
  for (QAction* a : menu->actions()) parts << (a->isSeparator() ? QStringLiteral("-") : a->data().toString());
  return parts.join(QLatin1Char('|'));
}

}  // namespace

// Each *_data slot fills the rows that QFETCH reads in the test slot of the same name. QTest runs
// that test once per row.
class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void menusFollowEditionLanguageAndServiceState_data();
  void menusFollowEditionLanguageAndServiceState();
  void toolbarTextsAndButtonSizeFollowLanguage_data();
  void toolbarTextsAndButtonSizeFollowLanguage();
  void statusPanesShowPortAndFile_data();
  void statusPanesShowPortAndFile();
  void frameIsCentredAtItsSize();
  void uiFontRendersChineseInBothLanguages_data();
  void uiFontRendersChineseInBothLanguages();
  void splashLinesFollowEdition_data();
  void splashLinesFollowEdition();
  void splashSwallowsTheKeyThatClosesIt();
  void splashClosesOnMouseButton();
  void everyEditionStartsOnAModelRow();
};

// A row gives the edition, the language value, whether the service marker file exists, the text
// base the run must end on, and the expected signatures of the second and fourth menus. The first,
// third and fifth menus are the same in every row.
void StartupTest::menusFollowEditionLanguageAndServiceState_data() {
  QTest::addColumn<QString>("edition");
  QTest::addColumn<QString>("language");
  QTest::addColumn<bool>("marker");
  QTest::addColumn<int>("textBase");
  QTest::addColumn<QString>("settings");
  QTest::addColumn<QString>("tools");

  // An empty language value gives the Chinese base. In this row the second menu holds 202, where
  // the English service row below holds 203.
  QTest::newRow("qtr20p Chinese") << "qtr20p"
                                  << "" << false << kChineseBase << "200|-|202|-|32783"
                                  << "207|208|-|209|32780|-|210";
  QTest::newRow("qtr20p English, service") << "qtr20p"
                                           << "200000" << true << kEnglishBase << "200|-|203|-|32783"
                                           << "207|208|-|209|32780|-|210";
  // "2000000" matches neither language value used elsewhere, and the run is expected to end on the
  // Chinese base.
  QTest::newRow("qtr20p bad language value") << "qtr20p"
                                             << "2000000" << false << kChineseBase << "200|-|202|-|32783"
                                             << "207|208|-|209|32780|-|210";
  // Here the second and fourth menus are shorter than in the other rows, although the marker is
  // present.
  QTest::newRow("qtr20repair, service") << "qtr20repair"
                                        << "" << true << kChineseBase << "200|-|202"
                                        << "207|208|-|-";
  // Both this row and the ZB row expect the English base, whatever language value they pass.
  QTest::newRow("qtr20s English only") << "qtr20s"
                                       << "100000" << false << kEnglishBase << "200|-|32783"
                                       << "207|208|-|209|32780|-|210";
  QTest::newRow("ZB English only, service") << "ZB"
                                            << "" << true << kEnglishBase << "200|-|32783"
                                            << "207|208|-|209|32780|-|210";
}

// Each run starts a fresh Desk. It then checks the top menus, the service items and a few fixed
// texts against the row's edition, language and marker.
void StartupTest::menusFollowEditionLanguageAndServiceState() {
  QFETCH(QString, edition);
  QFETCH(QString, language);
  QFETCH(bool, marker);
  QFETCH(int, textBase);
  QFETCH(QString, settings);
  QFETCH(QString, tools);
  Desk desk;
  // The marker is a file in the workspace, created before Start so that start-up finds it.
  if (marker) desk.ws.touch(QStringLiteral("qmwrtplk57.txt"));
  desk.Start(edition.toStdString(), language);
  MainWindow& frame = desk.frame();
  QCOMPARE(desk.state().textBase, textBase);

  QList<QMenu*> menus = frame.TopMenus();
  // With the marker present there is a sixth top menu. Its signature is compared only in that
  // case.
  QCOMPARE(menus.size(), marker ? 6 : 5);
  // The first five menu titles are shipped texts with these numbers, looked up at the run's own
  // text base.
  const int titles[] = {1, 7, 9, 11, 16};
  for (int i = 0; i < 5; ++i) QCOMPARE(menus[i]->title(), ShippedText(titles[i], textBase));
  // The first menu has the same signature in every row, whatever the edition, language or marker.
  QCOMPARE(Signature(menus[0]),
           QStringLiteral("57600|57601|57603|57604|32820|-|32830|32831|-|32850|32851|-|57607|32782|-|57665"));
  QCOMPARE(Signature(menus[1]), settings);
  QCOMPARE(Signature(menus[2]), QStringLiteral("57643|57644|-|57634|57637|-|32800|206"));
  QCOMPARE(Signature(menus[3]), tools);
  QCOMPARE(Signature(menus[4]), QStringLiteral("211|-|57664"));
  if (marker) QCOMPARE(Signature(menus[5]), QStringLiteral("32776|32779"));

  // Service items are greyed without the marker and enabled with it.
  for (Command id : {Command::TestMode, Command::BatchWrite, Command::TestFrequency})
    if (QAction* a = frame.CommandAction(id)) QCOMPARE(a->isEnabled(), marker);
  // These texts come from the shipped table at the run's base, so the same check covers both
  // languages.
  QCOMPARE(frame.CommandAction(Command::Read)->text(), ShippedText(12, textBase));
  QCOMPARE(frame.CommandAction(Command::FilePrintPreview)->text(), ShippedText(20, textBase));
  // Chinese puts the upper-cased edition right after the text and appends " (&A)". English puts a
  // space between them instead. For example, qtr20p in English expects ShippedText(18) + "
  // QTR20P".
  QString about = textBase == kChineseBase ? ShippedText(18, textBase) + edition.toUpper() + " (&A)"
                                           : ShippedText(18, textBase) + " " + edition.toUpper();
  QCOMPARE(frame.CommandAction(Command::About)->text(), about);
  // The language item offered keeps its fixed text.
  if (QAction* english = frame.CommandAction(Command::English))
    QCOMPARE(english->text(), QStringLiteral("英文版(&E)(English Version)"));
}

// The button side differs by language: 35 pixels for Chinese, 37 for English.
void StartupTest::toolbarTextsAndButtonSizeFollowLanguage_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<int>("textBase");
  QTest::addColumn<int>("side");
  QTest::newRow("Chinese") << "100000" << kChineseBase << 35;
  QTest::newRow("English") << "200000" << kEnglishBase << 37;
}

// The toolbar is walked in order. Its ids and button texts are collected while each button's size
// is checked.
void StartupTest::toolbarTextsAndButtonSizeFollowLanguage() {
  QFETCH(QString, language);
  QFETCH(int, textBase);
  QFETCH(int, side);
  Desk desk;
  desk.Start("qtr20p", language);
  QToolBar* bar = desk.frame().toolBar();
  QStringList ids, texts;
  for (QAction* a : bar->actions()) {
    // A separator adds "-" to the id list but nothing to the texts, so the texts line up only with
    // real commands.
    if (a->isSeparator()) {
      ids << QStringLiteral("-");
      continue;
    }
    // The logo's action carries no data. It is skipped before its widget size could be compared
    // against the button side.
    if (a->data().isNull()) continue;  // the logo
    ids << a->data().toString();
    texts << a->iconText();
    QCOMPARE(bar->widgetForAction(a)->size(), QSize(side, side));
  }
  // The trailing "-" is a separator that follows 57665 in the action list.
  QCOMPARE(ids.join('|'), QStringLiteral("57600|57601|57603|-|207|208|-|211|57665|-"));
  QStringList expected;
  // There are seven icon texts, one per non-separator id, expected in the order 1001 to 1007.
  for (int n : {1001, 1002, 1003, 1004, 1005, 1006, 1007}) expected << ShippedText(n, textBase);
  QCOMPARE(texts, expected);
  // The icon size stays 16 x 15 in both languages, while the button side changes.
  QCOMPARE(bar->iconSize(), QSize(16, 15));
  QLabel* logo = desk.frame().logo();
  QVERIFY(logo && logo->parent() == bar && !logo->pixmap().isNull());
  // Start-up in either language must have shown no message.
  QVERIFY(desk.services.messages.empty());
}

// A stored port beginning with lower-case "com" is shown upper-cased. Every other value is shown
// as stored, and empty stays empty.
void StartupTest::statusPanesShowPortAndFile_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("shown");
  QTest::newRow("lower case com") << "com3"
                                  << "COM3";
  QTest::newRow("upper case com") << "COM12"
                                  << "COM12";
  QTest::newRow("device path") << "/dev/ttyUSB0"
                               << "/dev/ttyUSB0";
  QTest::newRow("simulated radio") << "sim"
                                   << "sim";
  QTest::newRow("none") << ""
                        << "";
}

// The port is written to the settings before Start so the pane is filled from it at start-up.
void StartupTest::statusPanesShowPortAndFile() {
  QFETCH(QString, stored);
  QFETCH(QString, shown);
  Desk desk;
  desk.ws.setSetting("computer", "com", stored.toStdString());
  desk.Start("qtr20p");
  QCOMPARE(desk.frame().portPane()->text(), shown);
  // Before any file is set, the file pane shows shipped text 90026.
  QCOMPARE(desk.frame().filePane()->text(), ShippedText(90026, kChineseBase));
  desk.state().filePath = "/data/a.dat";
  // RefreshStatus is called so the pane is rebuilt from the changed filePath before the
  // comparison.
  desk.frame().RefreshStatus();
  // Windows shows its own separators.
  QCOMPARE(desk.frame().filePane()->text(),
           ShippedText(2013, kChineseBase) + ": " + QDir::toNativeSeparators("/data/a.dat"));
}

// The frame's size and position are checked against the primary screen's available area.
void StartupTest::frameIsCentredAtItsSize() {
  Desk desk;
  desk.Start("qtr20p");
  QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  MainWindow& frame = desk.frame();
  // At least the classic size, larger where the form needs it, never beyond the screen.
  QSize size = frame.size();
  QVERIFY(size.width() >= 790 && size.height() >= 572);
  QVERIFY(size.width() <= screen.width() && size.height() <= screen.height());
  // Centred across, and with its title bar and borders on the screen too: room is left for them.
  QVERIFY(std::abs(frame.x() - (screen.width() - size.width()) / 2) <= 4);
  QVERIFY(frame.y() >= 0 && frame.y() + size.height() <= screen.height());
  // The room above the frame must be at least one font line plus 8 pixels, so a title bar placed
  // there stays on screen.
  QVERIFY(screen.height() - size.height() >= frame.fontMetrics().height() + 8);
  QVERIFY(frame.mainForm());
  // Start-up opens exactly one MDI child, and mainForm() must exist.
  QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
}

void StartupTest::uiFontRendersChineseInBothLanguages_data() { AddLanguageRows(); }

// The application font must be 9 points. At least one of its families must cover two CJK code
// points in the Simplified Chinese writing system, in either language.
void StartupTest::uiFontRendersChineseInBothLanguages() {
  QFETCH(QString, language);
  Desk desk;
  desk.Start("qtr20p", language);
  QFont font = QApplication::font();
  QCOMPARE(font.pointSizeF(), 9.0);
  bool chinese = false;
  for (const QString& family : font.families()) {
    QFont face(family);
    // fromFont with a writing system resolves the face actually used for that script, not merely
    // the family that was asked for.
    QRawFont raw = QRawFont::fromFont(face, QFontDatabase::SimplifiedChinese);
    if (raw.isValid() && raw.supportsCharacter(QChar(0x6587)) && raw.supportsCharacter(QChar(0x4EF6))) chinese = true;
  }
  QVERIFY2(chinese, qPrintable(font.families().join(", ")));
}

// ZB expects both splash lines empty. The splash test then also expects both lines hidden.
void StartupTest::splashLinesFollowEdition_data() {
  QTest::addColumn<QString>("edition");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::newRow("qtr20p") << "qtr20p" << ShippedText(7210, kChineseBase) + " " + ShippedText(7212, kChineseBase)
                          << ShippedText(7206, kChineseBase);
  QTest::newRow("qtr23") << "qtr23" << ShippedText(7210, kChineseBase) + " RQ9300" << ShippedText(7206, kChineseBase);
  QTest::newRow("ord20") << "ord20" << ShippedText(7210, kEnglishBase) + " LT-446XS"
                         << "LT-446XS programming software, provided by the LT-446XS distributor";
  QTest::newRow("ZB") << "ZB"
                      << ""
                      << "";
}

// Start's third argument is true in the splash tests. After it, app->splash() must exist.
void StartupTest::splashLinesFollowEdition() {
  QFETCH(QString, edition);
  QFETCH(QString, first);
  QFETCH(QString, second);
  Desk desk;
  desk.Start(edition.toStdString(), {}, true);
  SplashWindow* splash = desk.app->splash();
  QVERIFY(splash);
  QCOMPARE(splash->line(0)->text(), first);
  QCOMPARE(splash->line(1)->text(), second);
  // isVisibleTo(splash) judges each line relative to the splash itself, so the check holds whether
  // or not the splash window is on screen.
  QCOMPARE(splash->line(0)->isVisibleTo(splash), !first.isEmpty());
  QCOMPARE(splash->line(1)->isVisibleTo(splash), !second.isEmpty());
  // The first line's place on the splash is fixed in every edition row.
  QCOMPARE(splash->line(0)->geometry(), QRect(240, 373, 340, 18));
}

// The frame is made active first, so the key clicks reach it rather than the splash.
void StartupTest::splashSwallowsTheKeyThatClosesIt() {
  Desk desk;
  desk.Start("qtr20p", {}, true);
  MainWindow& frame = desk.frame();
  frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  // QPointer turns null once the splash is deleted, which is how its closing is observed.
  QPointer<SplashWindow> splash = desk.app->splash();
  QVERIFY(splash && splash->isVisible());
  // R is the read accelerator: the key that closes the splash must not start a read.
  QStringList dialogs;
  // Every dialog is recorded by object name and rejected at once, so no modal loop blocks the
  // test.
  desk.services.onDialog = [&dialogs](QDialog& d) {
    dialogs << d.objectName();
    return int(QDialog::Rejected);
  };
  // The first R only closes the splash. QTRY waits for the deletion, which may come on a later
  // turn of the event loop.
  QTest::keyClick(&frame, Qt::Key_R);
  QVERIFY(dialogs.isEmpty());
  QTRY_VERIFY(splash.isNull());
  // With the splash gone, the same key now opens the read dialog, and only that one.
  QTest::keyClick(&frame, Qt::Key_R);
  QCOMPARE(dialogs, QStringList{"ReadDialog"});
}

// A right click on the MDI viewport must at once either delete the splash or mark it dismissed.
// Deletion may follow later.
void StartupTest::splashClosesOnMouseButton() {
  Desk desk;
  desk.Start("qtr20p", {}, true);
  QPointer<SplashWindow> splash = desk.app->splash();
  QVERIFY(splash);
  QTest::mouseClick(desk.frame().mdiArea()->viewport(), Qt::RightButton);
  QVERIFY(splash.isNull() || splash->dismissed());
  QTRY_VERIFY(splash.isNull());
}

// Editions with no generation-two model rows are skipped. Every other edition must start with a
// model selected, meaning an index of at least 0.
void StartupTest::everyEditionStartsOnAModelRow() {
  for (const std::string& edition : EditionCodes()) {
    if (ModelRowsFor(edition, Generation::Two).empty()) continue;
    Desk desk;
    desk.Start(edition);
    auto* form = desk.form();
    QVERIFY(form);
    QVERIFY2(form->modelBox()->currentIndex() >= 0, edition.c_str());
  }
}

QTEST_MAIN(StartupTest)
#include "gui_startup_test.moc"
