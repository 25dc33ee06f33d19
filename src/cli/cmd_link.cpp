// Shared pieces of the radio commands.
#include "cli/cmd_link.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

#include <QCoreApplication>
#include <atomic>
#include <iostream>

#include "core/link/port_factory.h"
#include "core/link/port_names.h"
#include "sim/built_in_radio.h"

namespace qtr::cli {

namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) { interrupted = true; }

// QSerialPort wants an application object for its notifiers.
void EnsureQtCore() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "qtrprog";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends; destroying it after main would race the static destructors.
  new QCoreApplication(argc, argv);
}

constexpr const char* kNoPortUsage = "no port: give --port PORT or choose one in system.ini";

bool NamesAPort(const std::string& name) { return ResolvePortName(name).kind != PortKind::None; }

#ifdef _WIN32
// A console's Ctrl-C or Ctrl-Break arrives on a thread of its own; the operation stops between frames.
BOOL WINAPI OnConsoleInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  OnInterrupt(0);
  return TRUE;
}
#endif

}  // namespace

// Ctrl-C asks the running operation to stop between frames. A shell that started us in the background
// set SIGINT to be ignored, and so it stays.
void WatchInterrupt() {
  static bool watching = false;
  if (watching) return;
  watching = true;
#ifdef _WIN32
  ::SetConsoleCtrlHandler(OnConsoleInterrupt, TRUE);
#else
  struct sigaction current {};
  if (sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
#endif
}

std::string PortArgument(Context& ctx) {
  std::string port = ctx.Option("--port");
  if (!NamesAPort(port)) port = ctx.state.port;
  if (NamesAPort(port)) return port;
  ctx.Message(kMsgUsage, kNoPortUsage);
  return "";
}

std::unique_ptr<ISerialPort> PortFor(const Context& ctx, const std::string& name) {
  EnsureQtCore();
  auto port = MakePort(name, sim::BuiltInPorts(ctx.state.edition));
  if (!port) ctx.Message(kMsgUsage, kNoPortUsage);
  return port;
}

LinkCallbacks CliCallbacks(const Context& ctx) {
  LinkCallbacks cb;
  if (ctx.verbose) cb.logLine = [](const std::string& line) { std::cerr << line << '\n'; };
  WatchInterrupt();
  cb.cancelled = [] { return interrupted.load(); };
  return cb;
}

int ExitCodeFor(int message) {
  switch (message) {
    case 0: return kOk;
    case kMsgMismatch:
    case kMsgNotServed:
    case kMsgOtherGeneration: return kRefused;
    case kMsgCancelled: return kInterrupted;  // only Ctrl-C cancels here
    default: return kLinkFailed;
  }
}

bool Interrupted() { return interrupted.load(); }

int Fail(const Context& ctx, int message, const std::string& arg) {
  ctx.Message(message, arg);
  return ExitCodeFor(message);
}

}  // namespace qtr::cli
