// Small screens: on 800 x 600, and on 1366 x 768 at scale 1.5, the window with its title bar fits the
// screen, its status bar (file, lock, notices) shows whole, and in either language only the channel
// table scrolls sideways, never the whole form, and no closed option box cuts an entry. The screen comes
// from QTR_TEST_SCREEN ("800x600@1").
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QMdiArea>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "gui/form/channel_grid.h"
#include "gui/form/main_form.h"
#include "gui/tools/offscreen_screen.h"
#include "support/gui_test_support.h"

using namespace qtr;
using namespace qtr::gui;
using namespace qtr::gui::test;

class SmallScreenTest : public QObject {
  Q_OBJECT
 private slots:
  void windowAndStatusBarFitAndOnlyTheTableScrolls_data() { AddLanguageRows(); }
  void windowAndStatusBarFitAndOnlyTheTableScrolls();
};

void SmallScreenTest::windowAndStatusBarFitAndOnlyTheTableScrolls() {
  QFETCH(QString, language);
  Desk desk;
  QVERIFY(desk.StartActive("qtr20p", language));
  MainWindow& frame = desk.frame();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The window lies on the screen with room left for the title bar a window manager puts above it.
  const int titleBar = frame.fontMetrics().height() + 8;
  QVERIFY2(screen.contains(frame.geometry()) && screen.height() - frame.height() >= titleBar,
           qPrintable(QString("%1,%2 %3x%4 on %5x%6")
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(screen.width())
                          .arg(screen.height())));
  QStatusBar* status = frame.statusBar();
  QVERIFY(status->isVisible());
  QRect statusOnScreen(status->mapToGlobal(QPoint(0, 0)), status->size());
  QVERIFY(screen.contains(statusOnScreen));
  QVERIFY(frame.filePane()->isVisible());
  // The form fits the area's width: the area does not scroll, the table does.
  MainForm* form = desk.form();
  QVERIFY(form);
  QTRY_COMPARE(form->width(), frame.mdiArea()->viewport()->width());
  QVERIFY(!frame.mdiArea()->horizontalScrollBar()->isVisible());
  for (QGroupBox* group : form->findChildren<QGroupBox*>())
    QVERIFY2(form->rect().contains(QRect(group->mapTo(form, QPoint(0, 0)), group->size())), qPrintable(group->title()));
  // Every closed option box shows its longest entry, and no label is cut.
  const QStringList cut = CutTexts(form);
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
  ChannelGrid* grid = form->grid();
  QVERIFY(grid->horizontalScrollBar()->isVisible() || grid->viewport()->width() >= grid->sizeHint().width() - 4);
}

int main(int argc, char** argv) {
  // On the current drive, which a Windows path in the platform's arguments must be on.
  QTemporaryDir dir(QDir::current().filePath(QStringLiteral("screen-XXXXXX")));
  // "WIDTHxHEIGHT@SCALE" of the screen's pixels; the desktop sees them divided by the scale.
  const QString screen = qEnvironmentVariable("QTR_TEST_SCREEN", QStringLiteral("800x600@1"));
  const QStringList parts = screen.split(QRegularExpression(QStringLiteral("[x@]")));
  if (parts.size() != 3) return 2;
  if (!UseOffscreenScreen(argc, argv, dir.path(), parts[0].toInt(), parts[1].toInt(), parts[2].toDouble())) return 1;
  QApplication app(argc, argv);
  // The checks mean nothing on another screen than the one asked for (the platform's default is 800 x 600).
  const QSize asked(qRound(parts[0].toInt() / parts[2].toDouble()), qRound(parts[1].toInt() / parts[2].toDouble()));
  if (QGuiApplication::primaryScreen()->size() != asked) {
    std::fprintf(stderr, "the screen is %dx%d, not %s\n", QGuiApplication::primaryScreen()->size().width(),
                 QGuiApplication::primaryScreen()->size().height(), qPrintable(screen));
    return 1;
  }
  SmallScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "gui_small_screen_test.moc"
