// Runs the built programs as a user or a script would: qtrprog with its output and exit code, and
// qtrsim serving a pseudo-terminal.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qtr::test {

// The programs of this build.
extern const char* const kQtrprog;
extern const char* const kQtrsim;

struct Outcome {
  int code = -1;  // exit code; -1 when the program was killed
  std::string out, err;
};

// How a program is started.
struct RunOptions {
  std::string workingDir;                                    // "" keeps the current one
  std::string outPath = "/dev/null", errPath = "/dev/null";  // where stdout and stderr go
  bool ordinaryUser = false;       // as an ordinary user when root; exit code kChildCannotRun if that fails
  bool ignoreInterrupt = false;    // SIGINT ignored, as a shell starts a job in the background
  int input = -1;                  // standard input (a pipe's end) instead of the caller's own
  std::vector<std::string> unset;  // environment variables the program does not see
};

// Starts argv[0] with the arguments argv[1..] (no shell) and returns at once.
pid_t Spawn(const std::vector<std::string>& argv, const RunOptions& options = {});
// Waits for a started program: its exit code, -1 when it was killed.
int WaitExit(pid_t pid);
// Runs a program to its end; stdout and stderr are collected through the files of options.
Outcome Run(const std::vector<std::string>& argv, const RunOptions& options);

// A running qtrsim.
struct SimProcess {
  pid_t pid = -1;
  std::string device;  // the pseudo-terminal it serves; "" when it did not start
};
// Starts qtrsim with the arguments and waits up to 5 s for the device path it prints first; its stderr
// goes to errPath.
SimProcess StartSim(const std::vector<std::string>& args, const std::string& errPath = "/dev/null");
// Stops qtrsim as a terminal would (SIGTERM; it saves its memory with --save first) and gives its exit
// code; -1 when none runs.
int StopSim(SimProcess& sim);

}  // namespace qtr::test
