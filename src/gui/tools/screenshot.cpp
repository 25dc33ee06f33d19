// Saves a picture of the main window of an edition in a language, without a display:
//   qtr_screenshot --lang zh|en [--edition CODE] [--menu N] -o FILE.png
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "core/settings/ini_file.h"
#include "gui/app/application.h"

namespace {

// Answers nothing and starts nothing: a screenshot run never asks.
class SilentServices : public qtr::gui::QtUiServices {
 public:
  void Message(QWidget*, const QString&, const QString&) override {}
  Answer Ask(QWidget*, const QString&, const QString&, Buttons, QMessageBox::Icon) override { return Answer::No; }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = app.arguments();
  auto value = [&](const QString& name, const QString& fallback) {
    int i = args.indexOf(name);
    return i > 0 && i + 1 < args.size() ? args[i + 1] : fallback;
  };
  QString out = value(QStringLiteral("-o"), QString());
  if (out.isEmpty()) {
    std::fprintf(stderr, "usage: qtr_screenshot --lang zh|en [--edition CODE] [--menu N] -o FILE.png\n");
    return 2;
  }
  QTemporaryDir dir;
  qtr::WriteProfileString(
      QDir(dir.path()).filePath(QStringLiteral("system.ini")).toStdString(), "language", "language",
      value(QStringLiteral("--lang"), QStringLiteral("zh")) == QLatin1String("en") ? "200000" : "100000");
  qtr::WriteProfileString(QDir(dir.path()).filePath(QStringLiteral("system.ini")).toStdString(), "computer", "com",
                          "com1");
  SilentServices services;
  qtr::gui::StartOptions options;
  options.edition = value(QStringLiteral("--edition"), QStringLiteral("qtr20p")).toStdString();
  options.appDir = dir.path().toStdString();
  options.programDir = QCoreApplication::applicationDirPath().toStdString();
  options.splash = false;
  qtr::gui::DesktopApp desktop(options, services);
  qtr::gui::MainWindow& frame = desktop.frame();
  int menu = value(QStringLiteral("--menu"), QStringLiteral("-1")).toInt();
  QTimer::singleShot(200, &app, [&] {
    QPixmap picture = frame.grab();
    QList<QMenu*> menus = frame.TopMenus();
    if (menu >= 0 && menu < menus.size()) {
      // Menus are separate windows: paint the open one onto the frame's picture below its title.
      QMenu* m = menus[menu];
      QRect title = frame.menuBar()->actionGeometry(m->menuAction());
      m->popup(frame.mapToGlobal(frame.menuBar()->mapTo(&frame, title.bottomLeft())));
      QApplication::processEvents();
      QPainter painter(&picture);
      painter.drawPixmap(frame.menuBar()->mapTo(&frame, title.bottomLeft()), m->grab());
    }
    bool saved = picture.save(out);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(out));
    app.exit(saved ? 0 : 1);
  });
  return app.exec();
}
