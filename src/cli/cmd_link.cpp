// Shared pieces of the radio commands.
#include "cli/cmd_link.h"

#include <QCoreApplication>
#include <atomic>
#include <clocale>
#include <csignal>
#include <iostream>

#include "sim/port_factory.h"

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
  // Qt adopts the system locale; the core formats numbers with printf and needs the C one.
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

std::string PortArgument(Context& ctx) {
  std::string port = ctx.Option("--port");
  if (port.empty()) port = ctx.state.g_strPort;
  if (port.empty()) ctx.Message(9001, "no port: give --port PORT or choose one in system.ini");
  return port;
}

std::unique_ptr<ISerialPort> PortFor(const Context& ctx, const std::string& name) {
  EnsureQtCore();
  return sim::MakePort(name, ctx.state.g_strEdition);
}

LinkCallbacks CliCallbacks(const Context& ctx) {
  LinkCallbacks cb;
  if (ctx.verbose) cb.logLine = [](const std::string& line) { std::cerr << line << '\n'; };
  std::signal(SIGINT, OnInterrupt);
  cb.cancelled = [] { return interrupted.load(); };
  return cb;
}

int ExitCodeFor(int message) {
  switch (message) {
    case 0: return kOk;
    case kMsgMismatch:
    case kMsgNotServed: return kRefused;
    default: return kLinkFailed;
  }
}

int Fail(const Context& ctx, int message, const std::string& arg) {
  ctx.Message(message, arg);
  return ExitCodeFor(message);
}

}  // namespace qtr::cli
