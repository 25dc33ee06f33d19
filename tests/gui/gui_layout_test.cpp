// Layout of the desktop program on a 1024 x 768 screen: the main form shows every channel, column
// and text at the start size and lets only its table scroll in a smaller window; child views open
// beside the main form at their own size; the main form cannot be closed; splash lines, the file
// pane and dialog titles are never cut.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "core/data/editions.h"
#include "core/data/memory_map.h"
#include "core/files/param_file.h"
#include "gui/app/path_label.h"
#include "gui/form/channel_grid.h"
#include "gui/form/main_form.h"
#include "gui/link/port_view.h"
#include "gui/tools/offscreen_screen.h"
#include "support/gui_test_support.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

namespace {

// The widget's rectangle in the coordinates of ancestor.
QRect RectIn(const QWidget* widget, const QWidget* ancestor) {
  return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// The cell of row and column lies whole inside the table's visible area.
bool CellVisible(const ChannelGrid* grid, int row, int column) {
  return grid->viewport()->rect().contains(grid->visualItemRect(grid->item(row - 1, column)));
}

void AddEditionRows() {
  QTest::addColumn<QString>("edition");
  QTest::addColumn<QString>("language");
  QTest::addColumn<bool>("allMarker");
  for (const char* language : {"100000", "200000"}) {
    QString tag = QString(language) == "100000" ? " Chinese" : " English";
    QTest::newRow(qPrintable("qtr20p" + tag)) << "qtr20p" << language << false;
    QTest::newRow(qPrintable("qtr20-all" + tag)) << "qtr20p" << language << true;
    QTest::newRow(qPrintable("qtr668" + tag)) << "qtr668" << language << false;
  }
  for (const char* english : {"dalvo5100", "ord20", "qtr20s", "wnb23"})
    QTest::newRow(english) << english << "" << false;
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT
 private slots:
  void startSizeShowsEveryChannelColumnAndText_data() { AddEditionRows(); }
  void startSizeShowsEveryChannelColumnAndText();
  void smallWindowScrollsOnlyTheTable_data();
  void smallWindowScrollsOnlyTheTable();
  void childViewOpensBesideTheMaximizedForm();
  void mainFormCannotBeClosed();
  void splashLinesWrapWithinThePicture_data();
  void splashLinesWrapWithinThePicture();
  void filePaneKeepsTheFileName();
  void windowsAreAsWideAsTheirTitles();
};

void LayoutTest::startSizeShowsEveryChannelColumnAndText() {
  QFETCH(QString, edition);
  QFETCH(QString, language);
  QFETCH(bool, allMarker);
  Desk desk;
  if (allMarker) desk.ws.touch(kAllEditionMarker);
  QVERIFY(desk.StartActive(edition.toStdString(), language));
  MainWindow& frame = desk.frame();
  MainForm* form = desk.form();
  QVERIFY(form);
  QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QVERIFY2(screen.contains(frame.geometry()),
           qPrintable(QString("frame %1x%2").arg(frame.width()).arg(frame.height())));
  QVERIFY(frame.width() >= 790 && frame.height() >= 572);
  QVERIFY(frame.mainFrame()->isMaximized());
  // The form fills the area without scrolling it, and the table shows all of itself.
  QVERIFY(frame.mdiArea()->viewport()->rect().contains(RectIn(form, frame.mdiArea()->viewport())));
  QVERIFY(!frame.mdiArea()->horizontalScrollBar()->isVisible());
  QVERIFY(!frame.mdiArea()->verticalScrollBar()->isVisible());
  ChannelGrid* grid = form->grid();
  QVERIFY(!grid->horizontalScrollBar()->isVisible());
  QVERIFY(!grid->verticalScrollBar()->isVisible());
  for (int row : {1, 16})
    for (int column : {int(ChannelGrid::kNumber), int(ChannelGrid::kPower)})
      QVERIFY2(CellVisible(grid, row, column), qPrintable(QString("row %1 column %2").arg(row).arg(column)));
  for (int c = 0; c < ChannelGrid::kColumns; ++c) {
    QString header = grid->horizontalHeaderItem(c)->text();
    QVERIFY2(grid->columnWidth(c) >= grid->horizontalHeader()->fontMetrics().horizontalAdvance(header),
             qPrintable(header));
  }
  QStringList cut = CutTexts(form);
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
}

void LayoutTest::smallWindowScrollsOnlyTheTable_data() { AddLanguageRows(); }

void LayoutTest::smallWindowScrollsOnlyTheTable() {
  QFETCH(QString, language);
  Desk desk;
  QVERIFY(desk.StartActive("qtr20p", language));
  MainWindow& frame = desk.frame();
  MainForm* form = desk.form();
  QSize start = frame.size();
  // As small as the window goes, and narrower than the table in both languages.
  frame.resize(0, 0);
  QTRY_VERIFY(frame.width() < start.width() || frame.height() < start.height());
  QVERIFY(frame.height() < start.height());
  QTRY_COMPARE(form->size(), frame.mdiArea()->viewport()->size());
  QVERIFY(!frame.mdiArea()->verticalScrollBar()->isVisible());
  // Every option stays in view; the table scrolls.
  for (QGroupBox* group : form->findChildren<QGroupBox*>())
    QVERIFY2(form->rect().contains(RectIn(group, form)), qPrintable(group->title()));
  QVERIFY(CutTexts(form).isEmpty());
  ChannelGrid* grid = form->grid();
  QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
  QVERIFY(!CellVisible(grid, 16, ChannelGrid::kNumber));
  grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  grid->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  QVERIFY(CellVisible(grid, 16, ChannelGrid::kPower));
  grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
  grid->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
  QVERIFY(CellVisible(grid, 1, ChannelGrid::kNumber));
}

void LayoutTest::childViewOpensBesideTheMaximizedForm() {
  Desk desk;
  QVERIFY(desk.StartActive("qtr20p", "200000"));
  MainWindow& frame = desk.frame();
  const QSize frameSize = frame.size();
  QMdiSubWindow* main = frame.mainFrame();
  const QSize mainSize = main->size();
  QVERIFY(ChooseMenuItem(frame, Command::CommPort));
  QMdiSubWindow* ports = frame.ChildFrame(Command::CommPort);
  QVERIFY(ports);
  QTRY_VERIFY(ports->isVisible());
  QVERIFY(!ports->isMaximized());
  QVERIFY2(ports->size().width() >= ports->sizeHint().width() && ports->size().height() >= ports->sizeHint().height(),
           qPrintable(QString("%1x%2").arg(ports->width()).arg(ports->height())));
  QVERIFY(ports->width() < main->width());
  QVERIFY(ports->pos().x() >= 200 && ports->pos().y() >= 50);
  // Whole inside the area, its OK and Cancel included.
  QWidget* area = frame.mdiArea()->viewport();
  QVERIFY(area->rect().contains(RectIn(ports, area)));
  auto* view = qobject_cast<PortView*>(ports->widget());
  QVERIFY(view);
  for (QPushButton* button : {view->okButton(), view->cancelButton()})
    QVERIFY(area->rect().contains(RectIn(button, area)));
  // The main form and the frame are as they were.
  QVERIFY(main->isMaximized());
  QCOMPARE(main->size(), mainSize);
  QCOMPARE(frame.size(), frameSize);
  QVERIFY(ClickButton(view->cancelButton()));
  QTRY_VERIFY(!frame.ChildFrame(Command::CommPort));
  QVERIFY(main->isMaximized());
  QCOMPARE(main->size(), mainSize);
}

void LayoutTest::mainFormCannotBeClosed() {
  Desk desk;
  QVERIFY(desk.StartActive("qtr20p"));
  MainWindow& frame = desk.frame();
  QMdiSubWindow* main = frame.mainFrame();
  QVERIFY(!(main->windowFlags() & Qt::WindowCloseButtonHint));
  // Whatever asks it to close, by its window menu or by a close request, it stays.
  for (QAction* item : main->systemMenu()->actions())
    if (item->isEnabled() && !item->isSeparator()) item->trigger();
  QVERIFY(!main->close());
  QApplication::processEvents();
  QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
  QVERIFY(frame.mainForm() && frame.mainForm()->isVisible());
}

void LayoutTest::splashLinesWrapWithinThePicture_data() {
  QTest::addColumn<QString>("edition");
  QTest::addColumn<QString>("language");
  for (const std::string& code : EditionCodes())
    for (const char* language : {"100000", "200000"})
      if (EditionFor(code).languageFromSettings || QString(language) == "200000")
        QTest::newRow(qPrintable(QString::fromStdString(code) + " " + language))
            << QString::fromStdString(code) << language;
}

void LayoutTest::splashLinesWrapWithinThePicture() {
  QFETCH(QString, edition);
  QFETCH(QString, language);
  Desk desk;
  desk.Start(edition.toStdString(), language, true);
  SplashWindow* splash = desk.app->splash();
  QVERIFY(splash);
  QRect previous;
  for (int i = 0; i < 2; ++i) {
    QLabel* line = splash->line(i);
    if (line->text().isEmpty()) continue;
    QString text = line->text();
    // The whole text shows: on one line, or wrapped within the label's height.
    QFontMetrics metrics = line->fontMetrics();
    bool fits =
        line->wordWrap()
            ? metrics.boundingRect(QRect(0, 0, line->width(), 10000), Qt::TextWordWrap, text).height() <= line->height()
            : metrics.horizontalAdvance(text) <= line->width();
    QVERIFY2(fits, qPrintable(text));
    // No single word is wider than the line, so wrapping never cuts one.
    for (const QString& word : text.split(' '))
      QVERIFY2(line->fontMetrics().horizontalAdvance(word) <= line->width(), qPrintable(word));
    QVERIFY2(splash->rect().contains(line->geometry()), qPrintable(text));
    QVERIFY(line->geometry().top() >= 360);  // on the light strip under the picture
    QVERIFY(!line->geometry().intersects(previous));
    previous = line->geometry();
  }
}

void LayoutTest::filePaneKeepsTheFileName() {
  Desk desk;
  QString deep = desk.ws.path();
  for (int i = 0; i < 12; ++i) deep += QString("/customer-configurations-%1").arg(i);
  QVERIFY(QDir().mkpath(deep));
  QString path = deep + "/harbour-team-2024.dat";
  QVERIFY(SaveParameterFile(path.toStdString(), DefaultImage("F8")) == 0);
  QVERIFY(desk.StartActive("qtr20p"));
  MainWindow& frame = desk.frame();
  desk.services.openFileName = path;
  QTest::keyClick(&frame, Qt::Key_O);
  QCOMPARE(QString::fromStdString(desk.state().filePath), path);
  PathLabel* pane = frame.filePane();
  // Windows users read native separators.
  const QString shown = QDir::toNativeSeparators(path);
  QTRY_VERIFY(pane->text().endsWith(QDir::toNativeSeparators("/harbour-team-2024.dat")));
  QVERIFY(pane->text().startsWith(ShippedText(2013, kChineseBase) + ": "));
  QVERIFY(pane->text().contains(QChar(0x2026)));
  QVERIFY(pane->fontMetrics().horizontalAdvance(pane->text()) <= pane->contentsRect().width());
  QCOMPARE(pane->toolTip(), ShippedText(2013, kChineseBase) + ": " + shown);
  // The pane never widens the window.
  QCOMPARE(frame.size(), frame.size().boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
}

void LayoutTest::windowsAreAsWideAsTheirTitles() {
  for (const char* language : {"100000", "200000"}) {
    Desk desk;
    QVERIFY(desk.StartActive("qtr20p", language));
    MainWindow& frame = desk.frame();
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    auto titleWidth = [&](const QString& title) { return QFontMetrics(titleFont).horizontalAdvance(title) + 100; };
    QStringList narrow;
    desk.services.onDialog = [&](QDialog& dialog) {
      dialog.show();
      if (dialog.width() < titleWidth(dialog.windowTitle())) narrow << dialog.windowTitle();
      return int(QDialog::Rejected);
    };
    for (Command command : {Command::TestPassword, Command::Options, Command::Read})
      QVERIFY(ChooseMenuItem(frame, command));
    QVERIFY(ChooseMenuItem(frame, Command::CommPort));
    QMdiSubWindow* ports = frame.ChildFrame(Command::CommPort);
    QVERIFY(ports);
    if (ports->width() < titleWidth(ports->windowTitle())) narrow << ports->windowTitle();
    QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(" | ")));
  }
}

int main(int argc, char** argv) {
  // On the current drive, which a Windows path in the platform's arguments must be on.
  QTemporaryDir dir(QDir::current().filePath(QStringLiteral("screen-XXXXXX")));
  if (!UseOffscreenScreen(argc, argv, dir.path())) return 1;
  QApplication app(argc, argv);
  // On a display of its own the test runs on that screen, if it is not smaller.
  QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  if (screen.width() < kDealerScreenWidth || screen.height() < kDealerScreenHeight) {
    std::fprintf(stderr, "the test needs a screen of at least %dx%d\n", kDealerScreenWidth, kDealerScreenHeight);
    return 1;
  }
  LayoutTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "gui_layout_test.moc"
