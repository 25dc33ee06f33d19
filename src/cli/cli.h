// Shared pieces of the qtrprog commands: context, messages, registration.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app/app_state.h"

namespace qtr::cli {

enum ExitCode { kOk = 0, kLinkFailed = 1, kUsage = 2, kFileError = 3, kRefused = 4, kInterrupted = 130 };

struct Context {
  explicit Context(AppState s) : state(std::move(s)) {}
  AppState state;
  std::vector<std::string> args;  // the command's own arguments
  bool verbose = false;

  // Prints "qtrprog: [NNNN] text" on stderr, with %1 replaced by arg.
  void Message(int number, const std::string& arg = "") const;
  // The same with %1, %2, ... replaced by args.
  void Message(int number, const std::vector<std::string>& args) const;
  // Value of an option ("--port X"); "" when absent. Marks it used; a second one is left over.
  std::string Option(const std::string& name);
  bool Flag(const std::string& name);
  // Positional arguments left after the options were taken; a leftover option is a usage error
  // (unknown, given twice, or without its value).
  bool Positionals(std::vector<std::string>& out, std::string& error) const;

 private:
  std::vector<bool> used_;
  std::set<std::string> valueOptions_;  // options asked for with a value
  void EnsureUsed();
};

using Command = std::function<int(Context&)>;
// Registers a command at static initialisation (one per source file).
struct Register {
  Register(const std::string& name, const std::string& usage, Command fn);
};
struct CommandEntry {
  std::string usage;
  Command fn;
};
std::map<std::string, CommandEntry>& Commands();

// Writes an image to an output file atomically; exit code 3 and a message when that fails.
int SaveOutput(Context& ctx, const std::string& path, const RadioImage& image);

// Loads a parameter or record file into the state (exit code 3 and a message on failure).
int LoadFile(Context& ctx, const std::string& path);

}  // namespace qtr::cli
