// qtrsim: a simulated radio on a pseudo-terminal, so every program can run without hardware.
#include <QCommandLineParser>
#include <QStringList>
#include <atomic>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/app/version.h"
#include "core/data/codecs.h"
#include "core/data/generation.h"
#include "core/data/models.h"
#include "core/files/param_file.h"
#include "core/link/frame_link.h"
#include "sim/pty_server.h"
#include "sim/radio_emulator.h"

namespace {

// Raised only by OnStop and handed to Serve at the end of main; atomic so that a store made inside
// a signal handler is seen by the loop that polls it.
std::atomic<bool> stopRequested{false};

// The handler for SIGTERM, SIGINT and SIGHUP only raises the flag, so the final save and the exit
// message run back in main after Serve returns.
extern "C" void OnStop(int) { stopRequested = true; }

constexpr const char* kUsage =
    "usage: qtrsim [--model F8] [--generation 1|2] [--image FILE] [--band HEX26]\n"
    "              [--pace] [--fault FAULT]... [--save FILE] [--link PATH] [-v]\n"
    "       qtrsim --version\n"
    "-v: every frame received, on stderr as R:<hex> and the state it leaves: idle, programming, test;\n"
    "    and each calibration value as it changes, as \"calibration item I = V\"\n"
    "faults: silent, drop:read:N, drop:write:N, nak:write:N, garble:read:N, late:read:N:MS,\n"
    "        late:write:N:MS, hangup:read:N, corrupt:write:N, drop:service:N, nak:service:N,\n"
    "        late:service:N:MS, drop:ident:N, drop:ack:N, testmode, echo, model:XX (N counts the block reads,\n"
    "        block writes, service frames, identification requests or 06 frames served, from 1; service\n"
    "        frames are the test-mode word and the test-mode frames other than block reads and 06; a late\n"
    "        reply still comes, MS later, and frames sent meanwhile are answered after it; a corrupted block\n"
    "        is acknowledged but stored with one byte changed; testmode: a generation-1 radio left in test\n"
    "        mode, which answers PROGRAM at once; echo: a cable that echoes every byte sent)\n";

// Every argument mistake ends here: the reason, then the whole usage, both on stderr, and exit
// code 2.
int Usage(const std::string& why) {
  std::cerr << "qtrsim: " << why << "\n" << kUsage;
  return 2;
}

// What the parser calls an option: its name without dashes, and without a value joined by '='.
QString ParserName(const QString& token) {
  // Examples: "--model=F8" gives "model", "-v" gives "v" and "--pace=1" gives "pace", because the
  // section before the first '=' drops a joined value.
  return token.mid(token.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
}

// The place of the first argument the parser could not take: an unknown option, a flag with a value,
// a stray argument, or an option without its value; args.size() when there is none.
qsizetype FirstMistake(const QCommandLineParser& parser, const QStringList& args, const QStringList& flags) {
  QStringList unknown = parser.unknownOptionNames(), stray = parser.positionalArguments();
  // The arguments are walked in the order given, so the earliest mistake wins. Each test matches
  // by name or text, so an argument repeated later is found at its first place.
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    bool option = a.size() > 1 && a.startsWith(QLatin1Char('-'));
    if (option && unknown.contains(ParserName(a))) return i;
    // A flag with a joined value, such as --pace=1, counts as a mistake even though its name is
    // known.
    if (option && flags.contains(ParserName(a)) && a.contains(QLatin1Char('='))) return i;
    if (!option && stray.contains(a)) return i;
  }
  // What is left is a last option whose value is missing.
  return parser.errorText().isEmpty() ? args.size() : args.size() - 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qtr;
  // The program name is left out here; the parser is given a dummy "qtrsim" in front, because it
  // skips its first entry.
  QStringList args;
  // Latin-1 carries every byte of an argument through the parser unchanged.
  for (int i = 1; i < argc; ++i) args << QString::fromLatin1(argv[i]);
  const QStringList flags = {"pace", "v", "h", "help", "version"};
  QCommandLineParser parser;
  // Single-dash words are read as long names, so "-model F8" works like "--model F8" and "-v" is
  // the option named "v" rather than a bundle of letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const QString& name : flags) parser.addOption(QCommandLineOption(name));
  for (const char* name : {"model", "generation", "image", "band", "save", "link", "fault"})
    parser.addOption(QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("value")));
  // parse() rather than process(), so the parser never prints or exits by itself; every error is
  // reported here through Usage.
  parser.parse(QStringList{QStringLiteral("qtrsim")} + args);
  // Help and version are checked before any argument is judged, so they win over every mistake.
  if (parser.isSet("h") || parser.isSet("help")) {
    std::cout << kUsage;
    return 0;
  }
  if (parser.isSet("version")) {
    std::cout << "qtrsim " << kVersion << "\n";
    return 0;
  }
  // The arguments are judged in order: a bad fault before a wrong argument is told first.
  sim::FaultPlan faults;
  std::string faultError;
  // faultAt stays at args.size() when every fault is accepted, so then only a parser mistake can
  // come before it.
  qsizetype faultAt = args.size();
  for (const QString& fault : parser.values("fault")) {
    // Faults are added in the order given; the first one FaultPlan::Add refuses stops the loop
    // with its reason in faultError.
    if (faults.Add(fault.toLatin1().toStdString(), faultError)) continue;
    // The place of the first argument equal to the bad fault's text, for comparison with the first
    // parser mistake.
    faultAt = args.indexOf(fault);
    break;
  }
  // Example: with "--fault nope --bogus x" the fault is at 1 and the mistake at 2, so the fault is
  // reported; with the two swapped, --bogus at 0 is reported first.
  if (qsizetype at = FirstMistake(parser, args, flags); at < faultAt)
    return Usage((at == args.size() - 1 ? "missing value or unknown option " : "unknown option ") +
                 args[at].toLatin1().toStdString());
  // Reached only when no parser mistake comes before the bad fault.
  if (!faultError.empty()) return Usage(faultError);
  auto value = [&parser](const char* name) { return parser.value(QLatin1String(name)).toLatin1().toStdString(); };
  // Model and band are upper-cased here, so the checks below and the emulator see one spelling.
  std::string model = ToUpper(value("model")), generationText = value("generation"), imagePath = value("image"),
              band = ToUpper(value("band")), savePath = value("save");
  sim::PtyOptions options;
  options.pace = parser.isSet("pace");
  options.linkPath = value("link");
  bool verbose = parser.isSet("v");
  // A model must be exactly two hex digits with a value of at least F0; for example, "E0" is 0xE0,
  // below 0xF0, and is refused.
  if (!model.empty() && (model.size() != 2 || !IsHexText(model) || HexToInt(model) < 0xF0))
    return Usage("--model takes a code F0..FF");
  std::optional<Generation> generation = ParseGeneration(generationText);
  if (!generationText.empty() && !generation) return Usage("--generation takes 1 or 2");
  // The band must be exactly 26 hex digits; the emulator's constructor writes it over the
  // descriptor in memory.
  if (!band.empty() && (band.size() != 26 || !IsHexText(band))) return Usage("--band takes 26 hex digits");

  sim::RadioConfig config;
  config.faults = faults;
  config.band = band;
  if (!imagePath.empty()) {
    // The file is read against the default image of the named model, or of F8 when none was named.
    // A load message, or an image that is not whole, ends the run with code 3.
    LoadedFile f = LoadParameterFile(imagePath, DefaultImage(model.empty() ? "F8" : model));
    if (f.message || !f.image.IsWhole()) {
      std::cerr << "qtrsim: cannot load " << imagePath << "\n";
      return 3;
    }
    config.memory = f.image;
    // Values given on the command line win; the image only fills in a model or a generation that
    // was not given.
    if (model.empty()) model = ModelCodeOfImage(f.image);
    if (!generation) generation = GenerationOfImage(f.image);
  }
  // With neither options nor an image, the radio is an F8 of generation 2.
  config.model = model.empty() ? "F8" : model;
  config.generation = generation.value_or(Generation::Two);

  sim::RadioEmulator radio(config);
  // Saves only when --save named a file. It is called at the end of each write session and once
  // more at exit; a failing save is reported, but the run goes on.
  auto save = [&savePath](const RadioImage& memory) {
    if (!savePath.empty() && SaveParameterFile(savePath, memory) != 0)
      std::cerr << "qtrsim: cannot save " << savePath << "\n";
  };
  radio.onWriteSession = save;
  if (verbose) {
    radio.onFrame = [](const Bytes& frame, sim::RadioEmulator::State after) {
      // Indexed by the State value, in its declaration order: Idle, Programming, TestMode.
      static const char* const kStates[] = {"idle", "programming", "test"};
      std::cerr << "R:" << BytesToHex(frame) << ' ' << kStates[static_cast<int>(after)] << std::endl;
    };
    radio.onCalibration = [](int item, int value) {
      std::cerr << "calibration item " << item << " = " << value << std::endl;
    };
  }

  sim::PtyServer server(radio, options);
  std::string error;
  // If the server cannot open, its message is printed and the exit code is 1, before any signal
  // handler is installed.
  if (!server.Open(error)) {
    std::cerr << "qtrsim: " << error << "\n";
    return 1;
  }
  std::signal(SIGTERM, OnStop);
  std::signal(SIGINT, OnStop);
  std::signal(SIGHUP, OnStop);
  // The path is the only line on stdout, flushed at once, so a program that starts qtrsim can read
  // it and connect.
  std::cout << server.path() << std::endl;
  // Blocks until Serve returns. Its result decides only the "hung up" notice; the exit code stays
  // 0 either way.
  bool hungUp = server.Serve(stopRequested);
  // The memory is saved once more at exit, whatever the sessions did.
  save(radio.memory());
  if (hungUp) std::cerr << "qtrsim: hung up\n";
  return 0;
}
