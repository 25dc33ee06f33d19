// Saves pictures of the desktop program without a display, on a 1024 x 768 screen:
//   qtr_screenshot --lang zh|en [--edition CODE] [--screen WxH@SCALE] [--menu N] -o FILE.png
//     the main window at its start size (on that screen), with menu N open
//   qtr_screenshot --lang zh|en [--edition CODE] --manual FOLDER
//     the manual's pictures: a read from the built-in simulated radio and the main window after
//     it, the port view, the channel dialog and a write, each taken the way a user gets there
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string>

#include "core/settings/ini_file.h"
#include "core/settings/setting_keys.h"
#include "gui/app/application.h"
#include "gui/form/main_form.h"
#include "gui/link/link_dialogs.h"
#include "gui/tools/offscreen_screen.h"

namespace {

constexpr int kManualPictureWidth = 620;

// Saves a picture in 256 colours, which keeps it a fraction of the size with the texts sharp;
// false when it cannot be written.
bool Save(const QPixmap& picture, const QString& path) {
  QImage small = picture.toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  bool saved = small.save(path, "PNG", 0);
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  return saved;
}

// Answers nothing and starts nothing: a picture run never asks. Dialogs run by the program are
// shown, their action button pressed where they have one, and photographed when a folder is set.
class PictureServices : public qtr::gui::QtUiServices {
 public:
  QString folder;
  bool ok = true;

  void Message(QWidget*, const QString&, const QString&) override {}
  Answer Ask(QWidget*, const QString&, const QString&, Buttons, QMessageBox::Icon) override { return Answer::No; }
  int Exec(QDialog& dialog) override {
    if (folder.isEmpty()) return QDialog::Rejected;
    dialog.show();
    QApplication::processEvents();
    QString name = dialog.objectName() == QLatin1String("ReadDialog")    ? QStringLiteral("read.png")
                   : dialog.objectName() == QLatin1String("WriteDialog") ? QStringLiteral("write.png")
                                                                         : QStringLiteral("channel.png");
    if (auto* link = qobject_cast<qtr::gui::LinkDialog*>(&dialog)) {
      link->actionButton()->click();
      link->WaitForOperation();
      QApplication::processEvents();
    }
    ok = Save(dialog.grab(), QDir(folder).filePath(name)) && ok;
    return QDialog::Rejected;
  }
};

// The main window with menu (an index of its menu bar) painted open below its title.
QPixmap FrameWithMenu(qtr::gui::MainWindow& frame, int menu) {
  QPixmap picture = frame.grab();
  QList<QMenu*> menus = frame.TopMenus();
  if (menu < 0 || menu >= menus.size()) return picture;
  // Menus are separate windows: paint the open one onto the frame's picture.
  QMenu* m = menus[menu];
  QRect title = frame.menuBar()->actionGeometry(m->menuAction());
  m->popup(frame.mapToGlobal(frame.menuBar()->mapTo(&frame, title.bottomLeft())));
  QApplication::processEvents();
  QPainter painter(&picture);
  painter.drawPixmap(frame.menuBar()->mapTo(&frame, title.bottomLeft()), m->grab());
  return picture;
}

// The manual's pictures, each reached as a user reaches it.
bool ManualPictures(qtr::gui::MainWindow& frame, PictureServices& services, const QString& folder) {
  services.folder = folder;
  QDir().mkpath(folder);
  frame.RunCommand(qtr::Command::Read);
  // The main window at the width of the manual's page.
  QPixmap main = frame.grab().scaledToWidth(kManualPictureWidth, Qt::SmoothTransformation);
  bool ok = Save(main, QDir(folder).filePath(QStringLiteral("main.png")));
  frame.OpenChildView(qtr::Command::CommPort);
  if (QMdiSubWindow* ports = frame.ChildFrame(qtr::Command::CommPort)) {
    QApplication::processEvents();
    ok = Save(ports->grab(), QDir(folder).filePath(QStringLiteral("port.png"))) && ok;
    ports->close();
  }
  if (auto* form = qobject_cast<qtr::gui::MainForm*>(frame.mainForm())) form->EditChannel(2);
  frame.RunCommand(qtr::Command::Write);
  return ok && services.ok;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  // --screen WIDTHxHEIGHT@SCALE: the screen's pixels and its scale (default 1024x768@1).
  int width = qtr::gui::kDealerScreenWidth, height = qtr::gui::kDealerScreenHeight;
  double scale = 1;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--screen" && std::sscanf(argv[i + 1], "%dx%d@%lf", &width, &height, &scale) != 3) {
      std::fprintf(stderr, "--screen takes WIDTHxHEIGHT@SCALE, for example 800x600@1\n");
      return 2;
    }
  if (!qtr::gui::UseOffscreenScreen(dir.path(), width, height, scale)) return 1;
  QApplication app(argc, argv);
  QStringList args = app.arguments();
  auto value = [&](const QString& name, const QString& fallback) {
    int i = args.indexOf(name);
    return i > 0 && i + 1 < args.size() ? args[i + 1] : fallback;
  };
  QString out = value(QStringLiteral("-o"), QString());
  QString manual = value(QStringLiteral("--manual"), QString());
  if (out.isEmpty() == manual.isEmpty()) {
    std::fprintf(stderr,
                 "usage: qtr_screenshot --lang zh|en [--edition CODE] (--menu N -o FILE.png | --manual FOLDER)\n");
    return 2;
  }
  std::string ini = QDir(dir.path()).filePath(QStringLiteral("system.ini")).toStdString();
  qtr::WriteProfileString(
      ini, qtr::kSettingLanguage.section, qtr::kSettingLanguage.key,
      value(QStringLiteral("--lang"), QStringLiteral("zh")) == QLatin1String("en") ? "200000" : "100000");
  // The manual shows a read from the built-in radio; the README's picture the port of a cable.
  qtr::WriteProfileString(ini, qtr::kSettingPort.section, qtr::kSettingPort.key, manual.isEmpty() ? "com1" : "sim");
  qtr::WriteProfileString(ini, qtr::kSettingAutoCloseLinkWindow.section, qtr::kSettingAutoCloseLinkWindow.key, "no");
  PictureServices services;
  qtr::gui::StartOptions options;
  options.edition = value(QStringLiteral("--edition"), QStringLiteral("qtr20p")).toStdString();
  options.appDir = dir.path().toStdString();
  options.programDir = QCoreApplication::applicationDirPath().toStdString();
  options.splash = false;
  qtr::gui::DesktopApp desktop(options, services);
  qtr::gui::MainWindow& frame = desktop.frame();
  int menu = value(QStringLiteral("--menu"), QStringLiteral("-1")).toInt();
  QTimer::singleShot(200, &app, [&] {
    bool saved = manual.isEmpty() ? Save(FrameWithMenu(frame, menu), out) : ManualPictures(frame, services, manual);
    app.exit(saved ? 0 : 1);
  });
  return app.exec();
}
