// qtr20p and its sister editions: the desktop programmer. The edition code is fixed at build time.
#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "core/settings/setting_keys.h"
#include "core/settings/settings_folder.h"
#include "gui/app/application.h"
#include "gui/app/service_password.h"

#ifndef QTR_EDITION
#define QTR_EDITION "qtr20p"
#endif

namespace {

// For administrators: reads a new service password from stdin and prints its system.ini line.
int PrintPasswordSetting() {
  QTextStream in(stdin);
  QString password = in.readLine();
  if (password.isEmpty()) {
    std::fprintf(stderr, "no password given on standard input\n");
    return 2;
  }
  std::printf("[%s]\n%s=%s\n", qtr::kSettingServicePassword.section, qtr::kSettingServicePassword.key,
              qPrintable(qtr::gui::HashServicePassword(password)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--service-password-hash") == 0) return PrintPasswordSetting();
  QApplication app(argc, argv);
  qtr::gui::QtUiServices services;
  qtr::gui::StartOptions options;
  options.edition = QTR_EDITION;
  const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
  const qtr::SettingsFolder place = qtr::ChooseSettingsFolder(programDir, QDir::currentPath().toStdString());
  options.appDir = place.dir;
  options.appDirIsUsers = !place.portable;
  options.programDir = programDir;
  options.dataDir = place.dataDir;
  // --startup-check: starts as usual, then says where the settings are and ends (for installers and CI).
  const bool check = app.arguments().contains(QStringLiteral("--startup-check"));
  if (check) options.splash = options.show = false;
  qtr::gui::DesktopApp desktop(options, services);
  if (check) {
    std::printf("%s %s started; settings in %s\n", QTR_EDITION, desktop.state().version.c_str(),
                desktop.state().appDir.c_str());
    return desktop.frame().mainForm() ? 0 : 1;
  }
  return app.exec();
}
