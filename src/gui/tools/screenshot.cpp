// Saves pictures of the desktop program without a display, on a 1024 x 768 screen:
//   qtr_screenshot --lang zh|en [--edition CODE] [--screen WxH@SCALE] [--menu N] -o FILE.png
//     the main window at its start size (on that screen), with menu N open
//   qtr_screenshot --lang zh|en [--edition CODE] --manual FOLDER
//     the manual's pictures: a read from the built-in simulated radio and the main window after
//     it, the port view, the channel dialog, a write, the report of a CSV import, a comparison with
//     a file and the list of backups, each taken the way a user gets there
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string>
#include <utility>

#include "core/app/app_state.h"
#include "core/files/param_file.h"
#include "core/settings/ini_file.h"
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
  QString openFile;  // the answer of the next file dialog
  bool ok = true;

  void Message(QWidget*, const QString&, const QString&) override {}
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return std::exchange(openFile, {}); }
  Answer Ask(QWidget*, const QString&, const QString&, Buttons, QMessageBox::Icon) override { return Answer::No; }
  int Exec(QDialog& dialog) override {
    if (folder.isEmpty()) return QDialog::Rejected;
    dialog.show();
    QApplication::processEvents();
    const std::pair<const char*, const char*> names[] = {{"ReadDialog", "read.png"},
                                                         {"WriteDialog", "write.png"},
                                                         {"csvReport", "csv-report.png"},
                                                         {"compareDialog", "compare.png"},
                                                         {"backupsDialog", "backups.png"}};
    QString name = QStringLiteral("channel.png");
    for (auto [object, file] : names)
      if (dialog.objectName() == QLatin1String(object)) name = QLatin1String(file);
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
bool ManualPictures(qtr::gui::MainWindow& frame, const qtr::AppState& state, PictureServices& services,
                    const QString& folder, const QString& work) {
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
  // A published channel list with rows the radio cannot take whole, imported after the written image
  // was kept as a file; then that file compared with the imported channels, and the backups listed.
  const QString written = QDir(work).filePath(QStringLiteral("written.dat"));
  ok = qtr::SaveParameterFile(written.toStdString(), state.image) == 0 && ok;
  QFile csv(QDir(work).filePath(QStringLiteral("published.csv")));
  ok = csv.open(QIODevice::WriteOnly) &&
       csv.write(
           "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,"
           "Skip,Power\r\n"
           "0,Gate,410.000000,,0.000000,,88.5,88.5,023,NN,FM,12.50,,4.0W\r\n"
           "1,Far,462.562500,,0.000000,,88.5,88.5,023,NN,FM,12.50,,5.0W\r\n"
           "2,Air,411.000000,,0.000000,,88.5,88.5,023,NN,AM,12.50,,5.0W\r\n"
           "3,Yard,412.000000,,0.000000,Tone,100.0,88.5,023,NN,NFM,12.50,S,1.0W\r\n") > 0 &&
       ok;
  csv.close();
  services.openFile = csv.fileName();
  frame.RunCommand(qtr::Command::FileImportCsv);
  services.openFile = written;
  frame.RunCommand(qtr::Command::FileCompareFile);
  frame.RunCommand(qtr::Command::FileBackups);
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
      ini, "language", "language",
      value(QStringLiteral("--lang"), QStringLiteral("zh")) == QLatin1String("en") ? "200000" : "100000");
  // The manual shows a read from the built-in radio; the README's picture the port of a cable.
  qtr::WriteProfileString(ini, "computer", "com", manual.isEmpty() ? "com1" : "sim");
  qtr::WriteProfileString(ini, "option", "auto_close_rw_window", "no");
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
    bool saved = manual.isEmpty() ? Save(FrameWithMenu(frame, menu), out)
                                  : ManualPictures(frame, desktop.state(), services, manual, dir.path());
    app.exit(saved ? 0 : 1);
  });
  return app.exec();
}
