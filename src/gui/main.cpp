// qtr20p and its sister editions: the desktop programmer. The edition code is fixed at build time.
#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>
#include <cstring>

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
  std::printf("[%s]\n%s=%s\n", qtr::gui::kPasswordSection, qtr::gui::kPasswordKey,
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
  options.appDir = QDir::currentPath().toStdString();
  options.programDir = QCoreApplication::applicationDirPath().toStdString();
  qtr::gui::DesktopApp desktop(options, services);
  return app.exec();
}
