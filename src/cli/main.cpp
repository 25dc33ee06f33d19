// qtrprog: command-line programmer on the same core as the desktop application.
#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <shellapi.h>
#endif

#include <QCommandLineParser>
#include <QStringList>
#include <filesystem>
#include <iostream>

#include "cli/cli.h"
#include "core/app/version.h"
#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/files/param_file.h"
#include "core/files/paths.h"
#include "core/settings/settings_folder.h"

#ifndef QTR_EDITION
#define QTR_EDITION "qtr20p"
#endif

namespace qtr::cli {

const std::vector<CommandSpec>& CommandTable() {
  // clang-format off
  static const std::vector<CommandSpec> table = {
      {"ident", "ident --port PORT", kMsgCommandHelpFirst + 0,
       {{"--port", true}}, RunIdent},
      {"new", "new --model CODE [--band KEY] -o FILE", kMsgCommandHelpFirst + 1,
       {{"--model", true}, {"--band", true}, {"-o", true}}, RunNew},
      {"print", "print FILE -o OUT.pdf", kMsgCommandHelpFirst + 2,
       {{"-o", true}}, RunPrint},
      {"read", "read --port PORT -o FILE", kMsgCommandHelpFirst + 3,
       {{"--port", true}, {"-o", true}}, RunRead},
      {"show", "show FILE [--json]", kMsgCommandHelpFirst + 4,
       {{"--json", false}}, RunShow},
      {"testdata", "testdata --port PORT FILE [--yes]", kMsgCommandHelpFirst + 5,
       {{"--port", true}, {"--yes", false}}, RunTestData},
      {"export", "export FILE -o OUT.csv", kMsgCommandHelpFirst + 6,
       {{"-o", true}}, RunExport},
      {"import", "import FILE IN.csv -o OUT.dat [--by-location | --in-order] [--strict]", kMsgCommandHelpFirst + 7,
       {{"-o", true}, {"--by-location", false}, {"--in-order", false}, {"--strict", false}}, RunImport},
      {"diff", "diff A B [--json]", kMsgCommandHelpFirst + 8,
       {{"--json", false}}, RunDiff},
      {"write", "write --port PORT FILE [--yes]\n"
                "write FILE --dry-run\n"
                "write --port PORT FILE --verify\n"
                "write --port PORT FILE --repeat [--verify] [--report R.csv]", kMsgCommandHelpFirst + 9,
       {{"--port", true}, {"--yes", false}, {"--dry-run", false}, {"--verify", false}, {"--repeat", false},
        {"--report", true}}, RunWrite},
  };
  // clang-format on
  return table;
}

namespace {

// Options before the command.
const std::vector<OptionSpec> kGlobalOptions = {{"--edition", true}, {"--lang", true}, {"--dir", true},
                                                {"-v", false},       {"-h", false},    {"--help", false},
                                                {"--version", false}};

// The synopsis lines of a command (the first after lead, the others after more), then what it does in
// the language of state after textLead.
void PrintCommand(std::ostream& out, const CommandSpec& c, const AppState& state, const std::string& lead,
                  const std::string& more, const std::string& textLead) {
  std::string synopsis = c.synopsis;
  for (size_t at = 0; at != std::string::npos;) {
    size_t end = synopsis.find('\n', at);
    out << (at ? more : lead) << synopsis.substr(at, end == std::string::npos ? end : end - at) << "\n";
    at = end == std::string::npos ? end : end + 1;
  }
  out << textLead << state.LoadText(c.help) << "\n";
}

void PrintUsage(std::ostream& out, const AppState& state) {
  out << "usage: qtrprog [--edition CODE] [--lang en|zh] [--dir DIR] [-v] COMMAND ...\n"
         "       qtrprog COMMAND --help\n"
         "       qtrprog --version\n";
  for (const CommandSpec& c : CommandTable()) PrintCommand(out, c, state, "  ", "  ", "        ");
}

// Arguments travel through the parser as Latin-1, one character a byte, so that a file name that is
// not valid UTF-8 comes back byte for byte.
QString ToQt(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
std::string FromQt(const QString& text) { return text.toLatin1().toStdString(); }

// The parser's name of an option: without its dashes, and without a value joined by '='.
QString ParserName(const QString& typed) {
  qsizetype dashes = typed.startsWith(QLatin1String("--")) ? 2 : 1;
  return typed.mid(dashes).section(QLatin1Char('='), 0, 0);
}

// The place of the nth (from 1) argument that is the option name; args.size() when there is none.
qsizetype PlaceOf(const QStringList& args, const QString& name, int nth) {
  for (qsizetype i = 0; i < args.size(); ++i)
    if (args[i].size() > 1 && args[i].startsWith(QLatin1Char('-')) && ParserName(args[i]) == name && --nth == 0)
      return i;
  return args.size();
}

// Parses args against the options. The first mistake by its place in args is kept: an option given
// twice or without its value, and an unknown option unless unknown takes them (in order). With
// commandFirst, everything from the first positional argument on is positional.
ParsedArgs Parse(const QStringList& args, const std::vector<OptionSpec>& options, bool commandFirst,
                 QStringList* unknown = nullptr) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  if (commandFirst) parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  for (const OptionSpec& o : options) {
    QCommandLineOption option(ParserName(QLatin1String(o.name)));
    if (o.takesValue) option.setValueName(QStringLiteral("value"));
    parser.addOption(option);
  }
  // A failed parse still sorts out everything it could; the mistakes are told below in our words.
  parser.parse(QStringList{QStringLiteral("qtrprog")} + args);

  ParsedArgs out;
  out.mistakeAt = static_cast<size_t>(args.size());
  auto mistake = [&](qsizetype at, const std::string& text) {
    if (static_cast<size_t>(at) >= out.mistakeAt && !out.mistake.empty()) return;
    out.mistakeAt = static_cast<size_t>(at);
    out.mistake = text;
  };
  for (const QString& name : parser.unknownOptionNames()) {
    qsizetype at = PlaceOf(args, name, 1);
    QString token = at < args.size() ? args[at] : QLatin1String("-") + name;
    if (unknown)
      *unknown << token;
    else
      mistake(at, "unknown option " + FromQt(token));
  }
  for (const OptionSpec& o : options) {
    QString name = ParserName(QLatin1String(o.name));
    if (!parser.isSet(name)) continue;
    if (!o.takesValue) {
      out.flags.insert(o.name);
      // "--json=1": a flag takes no value.
      for (qsizetype at = 0; at < args.size(); ++at)
        if (args[at].startsWith(QLatin1Char('-')) && ParserName(args[at]) == name &&
            args[at].contains(QLatin1Char('=')))
          mistake(at, "unknown option " + FromQt(args[at]));
      continue;
    }
    QStringList values = parser.values(name);
    qsizetype given = parser.optionNames().count(name);
    if (given > 1)
      mistake(PlaceOf(args, name, 2), std::string("option ") + o.name + " given twice");
    else if (values.isEmpty())
      mistake(PlaceOf(args, name, 1), std::string("option ") + o.name + " needs a value");
    for (const QString& v : values) out.values[o.name].push_back(FromQt(v));
  }
  for (const QString& p : parser.positionalArguments()) out.positionals.push_back(FromQt(p));
  return out;
}

std::string FirstValue(const ParsedArgs& args, const std::string& name, const std::string& fallback = "") {
  auto it = args.values.find(name);
  return it == args.values.end() || it->second.empty() ? fallback : it->second.front();
}

std::string ProgramDir(const char* argv0) {
  std::error_code ec;
#ifdef _WIN32
  wchar_t module[32768];
  DWORD n = ::GetModuleFileNameW(nullptr, module, 32768);
  if (n > 0 && n < 32768) return PathText(std::filesystem::path(std::wstring(module, n)).parent_path());
#endif
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path().string();
  return std::filesystem::absolute(argv0, ec).parent_path().string();
}

}  // namespace

void Context::Message(int number, const std::string& arg) const { Message(number, std::vector<std::string>{arg}); }

void Context::Message(int number, const std::vector<std::string>& args) const {
  std::string text = state.profile.MessageText(number, args);
  char num[16];
  std::snprintf(num, sizeof num, "%04d", number);
  std::cerr << "qtrprog: [" << num << "] " << text << std::endl;
}

std::string Context::Option(const std::string& name) const { return FirstValue(args, name); }

bool Context::Flag(const std::string& name) const { return args.flags.count(name) != 0; }

int Context::Usage(const std::string& mistake, int form) const {
  std::string text = mistake;
  if (text.empty() && command) {
    std::string synopsis = command->synopsis;
    size_t at = 0;
    for (int i = 0; i < form; ++i) at = synopsis.find('\n', at) + 1;  // past the last line: the first again
    text = synopsis.substr(at, synopsis.find('\n', at) - at);
  }
  Message(kMsgUsage, text);
  return kUsage;
}

bool Context::Positionals(std::vector<std::string>& out, std::string& error) const {
  out = args.positionals;
  error = args.mistake;
  return error.empty();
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

int LoadFileForOutput(Context& ctx, std::string& out) {
  out = ctx.Option("-o");
  std::vector<std::string> pos;
  std::string error;
  if (!ctx.Positionals(pos, error) || pos.size() != 1 || out.empty()) return ctx.Usage(error);
  return LoadFile(ctx, pos[0]);
}

int Main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << ToQt(argv[i]);
  // An unknown option before the command stands where the command should: it is named as the command.
  QStringList unknown;
  ParsedArgs global = Parse(args, kGlobalOptions, true, &unknown);
  // The options are read up to the command, and an unknown option is taken for the command.
  if (!unknown.isEmpty()) global = Parse(args.mid(0, args.indexOf(unknown.front())), kGlobalOptions, true);
  std::string edition = FirstValue(global, "--edition", QTR_EDITION), lang = FirstValue(global, "--lang"),
              dir = FirstValue(global, "--dir");
  // Without --dir: beside the program or in the working folder, or the user's folder for an installed program.
  const SettingsFolder place = ChooseSettingsFolder(ProgramDir(argv[0]), ".");
  // The state for texts in the chosen language before the command line is known to be sound.
  auto textState = [&] {
    AppState s = StartUp(edition, dir.empty() ? place.dir : dir, place.dataDir);
    if (lang == "en" || lang == "zh") {
      s.textBase = lang == "en" ? kEnglishBase : kChineseBase;
      s.profile.setTextBase(s.textBase);
    }
    return s;
  };
  auto usage = [&](const std::string& why, int message = kMsgUsage) {
    Context ctx{textState()};
    ctx.Message(message, why);
    PrintUsage(std::cerr, ctx.state);
    return kUsage;
  };
  // As the options are read in order, help and version asked for before a mistake win over it.
  auto asked = [&](const char* flag) {
    return global.flags.count(flag) != 0 &&
           static_cast<size_t>(PlaceOf(args, ParserName(QLatin1String(flag)), 1)) < global.mistakeAt;
  };
  if (asked("-h") || asked("--help")) {
    PrintUsage(std::cout, textState());
    return kOk;
  }
  if (asked("--version")) {
    std::cout << "qtrprog " << kVersion << "\n";
    if (global.flags.count("-v"))
      std::cout << "settings: " << (dir.empty() ? place.dir : dir) << (place.portable ? "" : " (user folder)") << "\n";
    return kOk;
  }
  if (!global.mistake.empty()) return usage(global.mistake);
  // A mistyped folder would silently read as empty settings.
  std::error_code ec;
  if (!dir.empty() && !std::filesystem::is_directory(FsPath(dir), ec)) {
    std::string missing = dir;
    dir.clear();
    return usage(missing, kMsgNoFolder);
  }
  if (unknown.isEmpty() && global.positionals.empty()) return usage("no command given");
  if (lang != "" && lang != "en" && lang != "zh") return usage("--lang takes en or zh");
  const auto& editions = EditionCodes();
  if (std::find(editions.begin(), editions.end(), edition) == editions.end())
    return usage("unknown edition " + edition);
  std::string name = unknown.isEmpty() ? global.positionals.front() : FromQt(unknown.front());
  const auto& table = CommandTable();
  auto command = std::find_if(table.begin(), table.end(), [&](const CommandSpec& c) { return name == c.name; });
  if (command == table.end()) return usage("unknown command " + name);

  Context ctx{textState()};
  ctx.verbose = global.flags.count("-v") != 0;
  QStringList own;  // everything after the command is its own
  for (size_t i = 1; i < global.positionals.size(); ++i) own << ToQt(global.positionals[i]);
  if (own.contains(QStringLiteral("--help")) || own.contains(QStringLiteral("-h"))) {
    PrintCommand(std::cout, *command, ctx.state, "usage: qtrprog ", "       qtrprog ", "\n");
    return kOk;
  }
  ctx.command = &*command;
  ctx.args = Parse(own, command->options, false);
  return command->run(ctx);
}

}  // namespace qtr::cli

#ifdef _WIN32
// Windows hands main() its arguments in the local code page: they are taken again as UTF-16 and made
// UTF-8, and the console shows UTF-8, so Chinese file names and texts pass whole.
int main() {
  ::SetConsoleOutputCP(CP_UTF8);
  int argc = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  std::vector<std::string> utf8;
  for (int i = 0; i < argc; ++i) utf8.push_back(qtr::PathText(std::filesystem::path(wide[i])));
  ::LocalFree(wide);
  std::vector<char*> argv;
  for (auto& a : utf8) argv.push_back(a.data());
  argv.push_back(nullptr);
  return qtr::cli::Main(argc, argv.data());
}
#else
int main(int argc, char** argv) { return qtr::cli::Main(argc, argv); }
#endif
