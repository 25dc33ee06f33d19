// Saves pictures of the desktop program without a display, on a 1024 x 768 screen:
//   qtr_screenshot --lang zh|en [--edition CODE] [--screen WxH@SCALE] [--menu N] -o FILE.png
//     the main window at its start size (on that screen), with menu N open
//   qtr_screenshot --lang zh|en [--edition CODE] --manual FOLDER
//     the manual's pictures: a read from the built-in simulated radio and the main window after
//     it, the port view, the channel dialog, a write, the report of a CSV import, a comparison with
//     a file and the list of backups, each taken the way a user gets there
//   qtr_screenshot --lang zh|en --windows FOLDER
//     the README's windows, named NAME-zh.png or NAME-en.png: the main form with a full channel table
//     (main-form) and its channel dialog (channel-dialog), the test mode (test-mode), the test
//     frequencies (test-frequencies) and the batch write of test data (test-data)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>
#include <utility>

#include "core/app/app_state.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/files/param_file.h"
#include "core/settings/ini_file.h"
#include "core/settings/setting_keys.h"
#include "gui/app/application.h"
#include "gui/form/main_form.h"
#include "gui/link/link_dialogs.h"
#include "gui/service/calibration_data_dialog.h"
#include "gui/service/service_frequency_view.h"
#include "gui/service/service_mode_dialog.h"
#include "gui/tools/offscreen_screen.h"
#include "sim/sim_port.h"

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

// Asks nothing and tells nothing; a dialog the program runs is shown, saved as a picture to path and
// rejected.
class QuietServices : public qtr::gui::QtUiServices {
 public:
  QString path;
  bool saved = false;

  void Message(QWidget*, const QString&, const QString&) override {}
  Answer Ask(QWidget*, const QString&, const QString&, Buttons, QMessageBox::Icon) override { return Answer::Cancel; }
  int Exec(QDialog& dialog) override {
    dialog.show();
    saved = QTest::qWaitForWindowExposed(&dialog) && dialog.grab().save(path);
    return QDialog::Rejected;
  }
};

// The state of the program started in a fresh folder with the interface language of lang and the built-in
// radio as its port.
qtr::AppState StartIn(const QTemporaryDir& dir, const QString& lang, const std::string& programDir) {
  std::string ini = QDir(dir.path()).filePath(QStringLiteral("system.ini")).toStdString();
  qtr::WriteProfileString(ini, qtr::kSettingLanguage.section, qtr::kSettingLanguage.key,
                          lang == QLatin1String("en") ? "200000" : "100000");
  qtr::WriteProfileString(ini, qtr::kSettingPort.section, qtr::kSettingPort.key, "sim");
  return qtr::StartUp("qtr20p", dir.path().toStdString(), programDir);
}

// Every channel on: channel n at 400.0125 + n MHz, decode tone 67.0, 6.25 kHz steps, the odd ones scanned.
qtr::RadioImage FullTable() {
  qtr::RadioImage image = qtr::DefaultImage("F8");
  for (int n = 1; n <= qtr::kChannelCount; ++n) {
    qtr::Channel c;
    c.rx = qtr::Frequency::Units(40001250) + qtr::Frequency::MHz(n);
    c.tx = c.rx;
    c.rxToneWord = "7006";
    c.flags = 0xFB;
    c.rxStep = c.txStep = 1;
    qtr::SetChannel(image, n, c);
    qtr::SetScan(image, n, n % 2 == 1);
  }
  return image;
}

// A simulated radio of a generation in this process, its service bytes holding 10, 11, ... so that
// every item shows a value of its own.
qtr::gui::PortMaker ServiceRadio(qtr::Generation generation) {
  qtr::sim::RadioConfig config;
  config.generation = generation;
  config.memory = qtr::DefaultImage("F8", "", generation);
  for (int i = 0; i < qtr::kServiceDataBytes; ++i) config.memory.SetByte(qtr::kServiceDataAddr + i, 0x10 + i);
  auto radio = std::make_shared<qtr::sim::SharedRadio>(config);
  return [radio](const std::string&, const std::string&) { return std::make_unique<qtr::sim::SimPort>(radio); };
}

// The key as the focused control of the window gets it.
void Press(QWidget* window, int key) {
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key(key));
}

// The picture of a window once its layout has settled: the boxes of a form just shown take their widths
// over several passes, so a picture is taken when two taken 100 ms apart agree.
QPixmap Settled(QWidget& window) {
  QPixmap last = window.grab();
  for (int i = 0; i < 50; ++i) {
    QTest::qWait(100);
    QPixmap now = window.grab();
    if (now.toImage() == last.toImage()) break;
    last = now;
  }
  return last;
}

// The README's windows in one language, each reached through the keys a person presses.
bool WindowPictures(const QString& folder, const QString& lang, const std::string& programDir) {
  QDir().mkpath(folder);
  const QString name = QDir(folder).filePath(QStringLiteral("%1-") + lang + QStringLiteral(".png"));
  QuietServices services;

  // The main form with a full channel table, and the dialog of channel 3.
  QTemporaryDir formDir;
  qtr::AppState formState = StartIn(formDir, lang, programDir);
  formState.SetImage(FullTable(), qtr::Generation::Two, "", true);
  qtr::gui::MainForm form(formState, services, nullptr);
  form.resize(1000, 640);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form) || !Settled(form).save(name.arg(QStringLiteral("main-form")))) return false;
  services.path = name.arg(QStringLiteral("channel-dialog"));
  form.EditChannel(3);
  if (!services.saved) return false;
  form.close();

  QTemporaryDir serviceDir;
  qtr::AppState state = StartIn(serviceDir, lang, programDir);
  state.SetImage(qtr::DefaultImage("F8"), qtr::Generation::Two, "", true);
  // The test mode while item 1 is tuned.
  qtr::gui::TestModeDialog mode(state, services, ServiceRadio(qtr::Generation::Two));
  mode.show();
  if (!QTest::qWaitForWindowActive(&mode)) return false;
  mode.WaitIdle();
  Press(&mode, Qt::Key_F9);
  mode.WaitIdle();
  Press(&mode, Qt::Key_Home);
  Press(&mode, Qt::Key_Down);
  Press(&mode, Qt::Key_Return);
  mode.WaitIdle();
  QTest::keyClicks(mode.valueBox(), QStringLiteral("180"));
  mode.WaitIdle();
  bool ok = mode.grab().save(name.arg(QStringLiteral("test-mode")));
  Press(&mode, Qt::Key_Escape);
  mode.WaitIdle();

  // The test frequencies with a value just snapped onto the channel step.
  qtr::gui::TestFrequencyView view(state);
  view.show();
  if (!QTest::qWaitForWindowActive(&view)) return false;
  Press(&view, Qt::Key_Return);
  Press(&view, Qt::Key_Return);
  QTest::keyClicks(view.cellEditor(), QStringLiteral("401.004"));
  Press(&view, Qt::Key_Return);
  ok = view.grab().save(name.arg(QStringLiteral("test-frequencies"))) && ok;

  // The batch write of a generation-1 image: its items and its three service blocks.
  state.SetImage(qtr::DefaultImage("F8", "", qtr::Generation::One), qtr::Generation::One, "", true);
  qtr::gui::TestDataDialog data(state, services, ServiceRadio(qtr::Generation::One));
  data.show();
  return QTest::qWaitForWindowExposed(&data) && data.grab().save(name.arg(QStringLiteral("test-data"))) && ok;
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
  QString windows = value(QStringLiteral("--windows"), QString());
  if (int(!out.isEmpty()) + int(!manual.isEmpty()) + int(!windows.isEmpty()) != 1) {
    std::fprintf(stderr,
                 "usage: qtr_screenshot --lang zh|en [--edition CODE] (--menu N -o FILE.png | --manual FOLDER | "
                 "--windows FOLDER)\n");
    return 2;
  }
  if (!windows.isEmpty()) {
    QString lang = value(QStringLiteral("--lang"), QStringLiteral("zh")) == QLatin1String("en") ? "en" : "zh";
    bool saved = WindowPictures(windows, lang, QCoreApplication::applicationDirPath().toStdString());
    std::printf("%s the windows' pictures in %s\n", saved ? "wrote" : "could not write all of", qPrintable(windows));
    return saved ? 0 : 1;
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
    bool saved = manual.isEmpty() ? Save(FrameWithMenu(frame, menu), out)
                                  : ManualPictures(frame, desktop.state(), services, manual, dir.path());
    app.exit(saved ? 0 : 1);
  });
  return app.exec();
}
