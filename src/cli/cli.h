// Shared pieces of the qtrprog commands: the command table, the parsed command line, messages.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app/app_state.h"
#include "core/data/image_diff.h"
#include "core/messages.h"

namespace qtr::cli {

enum ExitCode {
  kOk = 0,
  kLinkFailed = 1,
  kRowsLeftOut = 1,
  kUsage = 2,
  kFileError = 3,
  kRefused = 4,
  kInterrupted = 130
};

// An option as it is typed ("-o", "--port"), and whether a value follows it.
struct OptionSpec {
  const char* name;
  bool takesValue;
};

// The options, arguments and first mistake of a command line, as the parser found them.
struct ParsedArgs {
  std::map<std::string, std::vector<std::string>> values;  // by the name as typed, in order
  std::set<std::string> flags;
  std::vector<std::string> positionals;
  std::string mistake;   // an unknown option, one given twice or one without its value; "" when none
  size_t mistakeAt = 0;  // the mistake's place among the arguments (their count when there is none)
};

struct CommandSpec;

struct Context {
  explicit Context(AppState s) : state(std::move(s)) {}
  AppState state;
  const CommandSpec* command = nullptr;  // the command being run
  ParsedArgs args;                       // the command's own arguments
  bool verbose = false;

  // Prints "qtrprog: [NNNN] text" on stderr, with %1 replaced by arg.
  void Message(int number, const std::string& arg = "") const;
  // The same with %1, %2, ... replaced by args.
  void Message(int number, const std::vector<std::string>& args) const;
  // Value of an option ("--port X"); "" when absent. A second one is a mistake that Positionals reports.
  std::string Option(const std::string& name) const;
  bool Flag(const std::string& name) const;
  // Prints the usage error: the mistake when there is one, else the command's synopsis line of the given
  // form (from 0, as the command table lists them); returns kUsage.
  int Usage(const std::string& mistake, int form = 0) const;
  // The positional arguments; false with the usage error when the command line has a mistake.
  bool Positionals(std::vector<std::string>& out, std::string& error) const;
};

// The words of a comparison or a listing in the chosen language and edition.
inline DiffWords WordsOf(const AppState& s) {
  return {[&profile = s.profile](int n) { return profile.LoadText(n); }, s.edition};
}

using Handler = int (*)(Context&);

// One command of qtrprog.
struct CommandSpec {
  const char* name;
  const char* synopsis;  // its lines of the help, one for each form
  int help;              // the text that says what it does
  std::vector<OptionSpec> options;
  Handler run;
};

// The forms of `write` in its synopsis.
constexpr int kWriteDryRunForm = 1;
constexpr int kWriteRepeatForm = 3;

// Every command, in the order of the help.
const std::vector<CommandSpec>& CommandTable();

// The handlers, one source file each.
int RunDiff(Context& ctx);
int RunExport(Context& ctx);
int RunIdent(Context& ctx);
int RunImport(Context& ctx);
int RunNew(Context& ctx);
int RunPrint(Context& ctx);
int RunRead(Context& ctx);
int RunShow(Context& ctx);
int RunTestData(Context& ctx);
int RunWrite(Context& ctx);

// Writes an image to an output file atomically; exit code 3 and a message when that fails.
int SaveOutput(Context& ctx, const std::string& path, const RadioImage& image);

// Loads a parameter or record file into the state (exit code 3 and a message on failure).
int LoadFile(Context& ctx, const std::string& path);
// The shape "FILE -o OUT": checks it (a usage error otherwise), loads FILE and gives OUT.
int LoadFileForOutput(Context& ctx, std::string& out);

}  // namespace qtr::cli
