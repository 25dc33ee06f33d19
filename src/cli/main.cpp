// qtrprog: command-line programmer on the same core as the desktop application.
#include <filesystem>
#include <iostream>
#include <set>

#include "cli/cli.h"
#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/files/param_file.h"

#ifndef QTR_EDITION
#define QTR_EDITION "qtr20p"
#endif

namespace qtr::cli {

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: qtrprog [--edition CODE] [--lang en|zh] [--dir DIR] [-v] COMMAND ...\n";
  for (const auto& [name, entry] : Commands()) out << "  " << entry.usage << "\n";
}

// Why an option was left over: a second value, a missing value, or a name no command knows.
std::string OptionError(const std::string& name, bool takesValue, bool taken) {
  if (!takesValue) return "unknown option " + name;
  return "option " + name + (taken ? " given twice" : " needs a value");
}

std::string ProgramDir(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path().string();
  return std::filesystem::absolute(argv0, ec).parent_path().string();
}

}  // namespace

void Context::EnsureUsed() {
  if (used_.size() != args.size()) used_.assign(args.size(), false);
}

void Context::Message(int number, const std::string& arg) const { Message(number, std::vector<std::string>{arg}); }

void Context::Message(int number, const std::vector<std::string>& args) const {
  std::string text = state.profile.MessageText(number, args);
  char num[16];
  std::snprintf(num, sizeof num, "%04d", number);
  std::cerr << "qtrprog: [" << num << "] " << text << std::endl;
}

std::string Context::Option(const std::string& name) {
  EnsureUsed();
  valueOptions_.insert(name);
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name && !used_[i]) {
      used_[i] = used_[i + 1] = true;
      return args[i + 1];
    }
  return "";
}

bool Context::Flag(const std::string& name) {
  EnsureUsed();
  // A flag said twice means the same as once.
  bool given = false;
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] == name && !used_[i]) used_[i] = given = true;
  return given;
}

bool Context::Positionals(std::vector<std::string>& out, std::string& error) const {
  out.clear();
  for (size_t i = 0; i < args.size(); ++i) {
    if (i < used_.size() && used_[i]) continue;
    if (args[i].size() > 1 && args[i][0] == '-') {
      bool taken = false;
      for (size_t j = 0; j < args.size(); ++j) taken = taken || (args[j] == args[i] && j < used_.size() && used_[j]);
      error = OptionError(args[i], valueOptions_.count(args[i]) != 0, taken);
      return false;
    }
    out.push_back(args[i]);
  }
  return true;
}

std::map<std::string, CommandEntry>& Commands() {
  static std::map<std::string, CommandEntry> commands;
  return commands;
}

Register::Register(const std::string& name, const std::string& usage, Command fn) {
  Commands()[name] = {usage, std::move(fn)};
}

int SaveOutput(Context& ctx, const std::string& path, const RadioImage& image) {
  if (int msg = SaveParameterFile(path, image)) {
    ctx.Message(msg);
    return kFileError;
  }
  return kOk;
}

int LoadFile(Context& ctx, const std::string& path) {
  LoadedFile f = LoadParameterFile(path, DefaultImageForEdition(ctx.state.edition));
  if (f.message) {
    ctx.Message(f.message);
    return kFileError;
  }
  ctx.state.SetImage(f.image, f.generation, path, false);
  return kOk;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string edition = QTR_EDITION, lang, dir;
  bool verbose = false;
  size_t i = 0;
  auto usage = [&](const std::string& why, int message = 9001) {
    AppState s = StartUp(edition, dir.empty() ? "." : dir, ProgramDir(argv[0]));
    if (lang == "en") s.profile.setTextBase(kEnglishBase);
    Context ctx{s};
    ctx.Message(message, why);
    PrintUsage(std::cerr);
    return kUsage;
  };
  std::map<std::string, std::string*> globals{{"--edition", &edition}, {"--lang", &lang}, {"--dir", &dir}};
  std::set<std::string> given;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (auto g = globals.find(a); g != globals.end()) {
      if (given.count(a) || i + 1 >= args.size()) return usage(OptionError(a, true, given.count(a) != 0));
      given.insert(a);
      *g->second = args[++i];
    } else if (a == "-v") {
      verbose = true;
    } else if (a == "-h" || a == "--help") {
      PrintUsage(std::cout);
      return kOk;
    } else {
      break;
    }
  }
  // A mistyped folder would silently read as empty settings.
  std::error_code ec;
  if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
    std::string missing = dir;
    dir.clear();
    return usage(missing, 2023);
  }
  if (i >= args.size()) return usage("no command given");
  if (lang != "" && lang != "en" && lang != "zh") return usage("--lang takes en or zh");
  const auto& editions = EditionCodes();
  if (std::find(editions.begin(), editions.end(), edition) == editions.end())
    return usage("unknown edition " + edition);
  auto cmd = Commands().find(args[i]);
  if (cmd == Commands().end()) return usage("unknown command " + args[i]);

  Context ctx{StartUp(edition, dir.empty() ? "." : dir, ProgramDir(argv[0]))};
  if (!lang.empty()) {
    ctx.state.textBase = lang == "en" ? kEnglishBase : kChineseBase;
    ctx.state.profile.setTextBase(ctx.state.textBase);
  }
  ctx.verbose = verbose;
  ctx.args.assign(args.begin() + static_cast<long>(i) + 1, args.end());
  return cmd->second.fn(ctx);
}

}  // namespace qtr::cli

int main(int argc, char** argv) { return qtr::cli::Main(argc, argv); }
