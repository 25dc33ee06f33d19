// What the radio commands (ident, read, write) share: the port, the callbacks, the exit codes.
#pragma once

#include <memory>
#include <string>

#include "cli/cli.h"
#include "core/link/protocol.h"
#include "core/link/serial_port.h"

namespace qtr::cli {

// The port named by --port, else the system.ini port; "" (after a usage message) when neither names one
// (a blank name is no name).
std::string PortArgument(Context& ctx);
// The port object for a name: the serial device, or the built-in radio for "sim"; null (after a usage
// message) when the name names no port.
std::unique_ptr<ISerialPort> PortFor(const Context& ctx, const std::string& name);
// From now on Ctrl-C is taken as a request to stop (unless SIGINT was ignored when we started): the
// radio commands call it first, before any file or port is touched.
void WatchInterrupt();
// Frames on stderr with -v; Ctrl-C cancels between frames, unless SIGINT was ignored when we started.
LinkCallbacks CliCallbacks(const Context& ctx);
// Exit code of a link outcome: 0, 4 for a refused radio, 130 for Ctrl-C, 1 for the rest.
int ExitCodeFor(int message);
// Prints the message of a failed operation and gives its exit code.
int Fail(const Context& ctx, int message, const std::string& arg);
// Ctrl-C was pressed since the radio commands began to watch for it.
bool Interrupted();

}  // namespace qtr::cli
