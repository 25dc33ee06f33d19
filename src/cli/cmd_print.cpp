// qtrprog print: the printed configuration of a parameter or record file, as PDF.
#include <QGuiApplication>
#include <memory>

#include "cli/cli.h"
#include "print/config_printout.h"

namespace qtr::cli {

namespace {

// Painting text needs a GUI application; without a display the offscreen platform serves.
std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
  if (QCoreApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "qtrprog";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int RunPrint(Context& ctx) {
  std::string out;
  if (int rc = LoadFileForOutput(ctx, out)) return rc;
  auto app = EnsureGuiApplication();
  if (int message = print::WriteConfigPdf(ctx.state, QString::fromStdString(out))) {
    ctx.Message(message, out);
    return kFileError;
  }
  return kOk;
}

}  // namespace qtr::cli
