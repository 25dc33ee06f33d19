/*
 * Runs the built qtrprog, and qtrsim for its version and its argument errors, as child processes
 * in a temporary folder, then checks exit codes, stdout and stderr. Cases cover creating, showing,
 * comparing, printing, exporting and importing image files, numbered messages in English and
 * Chinese, the order in which options are judged, when output files may be replaced, and output
 * that ignores the locale. Each child runs in the fixture's dir with its two streams collected in
 * files there, so relative names and settings files written into dir are the ones it sees.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "core/app/app_state.h"
#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "support/child_process.h"
#include "support/comma_locale.h"
#include "support/programs.h"
#include "support/temp_dir_test.h"

namespace fs = std::filesystem;

namespace {

using qtr::test::Outcome;

// A run in dir, its output collected in dir.
qtr::test::RunOptions InDir(const fs::path& dir) {
  // The child runs in dir, so relative names such as "b.dat", and files such as system.ini, are
  // found there.
  qtr::test::RunOptions options;
  options.workingDir = dir.string();
  options.outPath = (dir / "stdout.txt").string();
  options.errPath = (dir / "stderr.txt").string();
  return options;
}

// Runs qtrprog in dir with a shell-free argument list and collects both streams; as an ordinary user
// when asked (exit code 77 when the switch is not possible).
Outcome Qtrprog(const std::vector<std::string>& args, const fs::path& dir, bool ordinaryUser = false) {
  std::vector<std::string> argv = args;
  // The program path goes first, as argv[0]; args are passed as they are, with no shell.
  argv.insert(argv.begin(), qtr::test::kQtrprog);
  qtr::test::RunOptions options = InDir(dir);
  options.ordinaryUser = ordinaryUser;
  return qtr::test::Run(argv, options);
}

class Cli : public TempDirTest {};

}  // namespace

TEST_F(Cli, NewThenShowJsonDecodesTheDefaultImage) {
  std::string file = (dir / "a.dat").string();
  Outcome r = Qtrprog({"new", "--model", "F8", "-o", file}, dir);
  ASSERT_EQ(r.code, 0) << r.err;
  r = Qtrprog({"show", "--json", file}, dir);
  ASSERT_EQ(r.code, 0) << r.err;
  // A new F8 is generation 2 with the band 400..420 MHz and sixteen channels, of which only the
  // first is set.
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["model_code"], "F8");
  EXPECT_EQ(j["generation"], 2);
  EXPECT_DOUBLE_EQ(j["band"]["low"].get<double>(), 400.0);
  EXPECT_DOUBLE_EQ(j["band"]["high"].get<double>(), 420.0);
  ASSERT_EQ(j["channels"].size(), 16u);
  EXPECT_EQ(j["channels"][0]["rx"], "400.00000");
  EXPECT_EQ(j["channels"][0]["rx_tone"], "OFF");
  // An empty channel carries only its number and "empty": true.
  EXPECT_EQ(j["channels"][1], (nlohmann::json{{"number", 2}, {"empty", true}}));
  EXPECT_EQ(j["test_channels"].size(), 16u);
  EXPECT_EQ(j["test_channels"][0]["set"], true);
  EXPECT_EQ(j["options"]["squelch_level"], 5);
  EXPECT_EQ(j["scan"]["scan_function"], "off");
}

TEST_F(Cli, OpenBandImageShowsItsDescriptor) {
  std::string file = (dir / "b.dat").string();
  // The model is taken in lower case and the band as low-high in MHz.
  ASSERT_EQ(Qtrprog({"new", "--model", "ff", "--band", "433-447", "-o", file}, dir).code, 0);
  Outcome r = Qtrprog({"show", "--json", file}, dir);
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["band_descriptor"], "00003043000070449549FFFF00");
  EXPECT_EQ(j["channels"][0]["rx"], "433.00000");
  // A lower-case file shows the same.
  std::string lower = qtr::DefaultImage("FF", "433-447").text();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  r = Qtrprog({"show", "--json", Put("lower.dat", lower)}, dir);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["band_descriptor"], "00003043000070449549FFFF00");
}

TEST_F(Cli, ShowAndDiffNameTheCalibrationItemsAsTheTestModeDoes) {
  // Service bytes 03E8..03FF hold 16..39: each item shows the byte at its address, items 7..9 turned back.
  struct Case {
    qtr::Generation generation;
    std::vector<int> values;
  } cases[] = {
      {qtr::Generation::One, {31, 35, 34, 27, 38, 37, 36, 231, 230, 229, 28, 29, 32, 33, 22, 23}},
      {qtr::Generation::Two, {31, 35, 34, 27, 38, 37, 36, 231, 230, 229, 28, 29, 32, 33, 20, 30, 21}},
  };
  for (const auto& c : cases) {
    qtr::RadioImage image = qtr::DefaultImage("F8", "", c.generation);
    // 24 bytes from 03E8, each holding 16 plus its offset, so each item's value tells which
    // address it reads.
    for (int i = 0; i < 24; ++i) image.SetByte(0x03E8 + i, 16 + i);
    std::string file = Put("cal" + std::to_string(qtr::GenerationNumber(c.generation)) + ".dat", image.text());
    Outcome r = Qtrprog({"--lang", "en", "show", "--json", file}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["generation"], qtr::GenerationNumber(c.generation));
    ASSERT_EQ(j["calibration"].size(), c.values.size());
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(j["calibration"][i]["number"], i + 1);
      EXPECT_EQ(j["calibration"][i]["value"], c.values[i]);
      EXPECT_EQ(j["calibration"][i]["address"],
                qtr::IntToHex(qtr::CalibrationAddr(static_cast<int>(i), c.generation), 2));
    }
    // Item 9 of the list (0-based 8 on the radio's side) is the CTCSS deviation in both generations.
    EXPECT_EQ(j["calibration"][8]["name"], "CTCSS deviation");
    EXPECT_EQ(j["calibration"][9]["name"], c.generation == qtr::Generation::One ? "DCS modulation" : "DCS deviation");
    r = Qtrprog({"--lang", "zh", "show", file}, dir);
    EXPECT_NE(r.out.find("  9  03F1  230  QT频偏\n"), std::string::npos) << r.out;

    qtr::RadioImage changed = image;
    changed.SetByte(0x03F1, image.Byte(0x03F1) - 1);  // inverted: the plain value goes up by one
    r = Qtrprog({"--lang", "zh", "diff", file, Put("changed.dat", changed.text())}, dir);
    // diff exits 1 when the files differ and prints one line per change.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "QT频偏（校准）: 230 -> 231\n");
  }
}

TEST_F(Cli, BadInputGivesNumberedMessagesAndExitCodes) {
  std::string whole = qtr::DefaultImage("F8").text();
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"show", Put("empty.dat", "")}, 3, "[2011]"},
      {{"show", Put("short.dat", whole.substr(0, 100))}, 3, "[2011]"},
      {{"show", Put("nothex.dat", std::string(2048, 'Q'))}, 3, "[2011]"},
      {{"show", Put("rec.dat", std::string("Voicemeter") + "X" + std::string(11, '\0'))}, 3, "[2015]"},
      {{"show", (dir / "missing.dat").string()}, 3, "[2011]"},
      {{"show"}, 2, "[9001]"},
      {{"frobnicate"}, 2, "[9001]"},
      {{"--edition", "nope", "show", "x"}, 2, "[9001]"},
      {{"new", "--model", "E0", "-o", "x.dat"}, 2, "[9002]"},
      {{"new", "--model", "FF", "--band", "1-2", "-o", "x.dat"}, 2, "[9003]"},
      {{"new", "--model", "F8", "--band", "146-174", "-o", "x.dat"}, 2, "[2026]"},
      {{"new", "--model", "FC", "--band", "433-447", "-o", "x.dat"}, 2, "[2026]"},
      {{"new", "--model", "F8", "-o", (dir / "no" / "x.dat").string()}, 3, "[2014]"},
  };
  for (const auto& c : cases) {
    Outcome r = Qtrprog(c.args, dir);
    EXPECT_EQ(r.code, c.code) << c.args[0] << " " << r.err;
    EXPECT_NE(r.err.find("qtrprog: " + c.message), std::string::npos) << r.err;
  }
  // None of the failing new commands left x.dat behind.
  EXPECT_FALSE(fs::exists(dir / "x.dat"));
  std::string huge = (dir / "huge.dat").string();
  // A sparse file just over 64 MiB (seek to 64 << 20, then one byte) must also be refused with
  // exit 3.
  std::ofstream(huge, std::ios::binary).seekp(64 << 20) << 'x';
  EXPECT_EQ(Qtrprog({"show", huge}, dir).code, 3);
}

TEST_F(Cli, MessagesFollowTheChosenLanguage) {
  Outcome en = Qtrprog({"--lang", "en", "show", "missing.dat"}, dir);
  Outcome zh = Qtrprog({"--lang", "zh", "show", "missing.dat"}, dir);
  EXPECT_NE(en.err.find("cannot be opened"), std::string::npos) << en.err;
  EXPECT_NE(zh.err.find("无法打开"), std::string::npos) << zh.err;
}

TEST_F(Cli, ABlankPortNameIsNoPort) {
  std::string file = Put("mine.dat", qtr::DefaultImage("F8").text());
  struct Case {
    std::vector<std::string> args;
    std::string settingsPort;  // com= in system.ini
  } cases[] = {
      {{"ident", "--port", " "}, ""},        {{"read", "--port", "\t", "-o", "out.dat"}, ""},
      {{"write", "--port", "  ", file}, ""}, {{"ident"}, " "},
      {{"read", "-o", "out.dat"}, "\t"},     {{"write", file}, " \t "},
      {{"ident", "--port", " "}, "\t"},
  };
  for (const auto& c : cases) {
    // Written fresh for each case, replacing the previous settings.
    std::ofstream(dir / "system.ini") << "[computer]\ncom=" << c.settingsPort << "\n";
    Outcome r = Qtrprog(c.args, dir);
    EXPECT_EQ(r.code, 2) << c.args[0] << " com=" << c.settingsPort << "\n" << r.err;
    EXPECT_EQ(r.err.rfind("qtrprog: [9001]", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("no port"), std::string::npos) << r.err;
  }
}

TEST_F(Cli, ReadChecksItsOutputBeforeWakingTheRadio) {
  // The port does not exist: reaching it would give 3036 instead of the file message.
  fs::create_directories(dir / "folder");
  fs::create_directories(dir / "locked");
  // Read and execute for everyone but write for no one, so creating a file in it fails for the
  // ordinary user the case switches to.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  std::string plain = Put("plain.txt", "x");
  struct Case {
    std::string output;
    bool ordinaryUser;
    int code;
    std::string message;
  } cases[] = {
      {(dir / "missing" / "out.dat").string(), false, 3, "[2014]"},
      {plain + "/out.dat", false, 3, "[2014]"},
      {(dir / "folder").string(), false, 3, "[2014]"},
      {(dir / "locked" / "out.dat").string(), true, 3, "[2014]"},
      {(dir / "folder" / "out.dat").string(), false, 1, "[3036]"},
  };
  for (const auto& c : cases) {
    // Each case starts with the error code at the very start of stderr, not merely somewhere in
    // it.
    Outcome r = Qtrprog({"read", "--port", "/dev/qtr-no-such-tty", "-o", c.output}, dir, c.ordinaryUser);
    EXPECT_EQ(r.code, c.code) << c.output << "\n" << r.err;
    EXPECT_EQ(r.err.rfind("qtrprog: " + c.message, 0), 0u) << c.output << "\n" << r.err;
  }
}

TEST_F(Cli, DryRunPrintsTheImagesBlocksEachAnswered06) {
  qtr::RadioImage image = qtr::DefaultImage("F8");
  // 03C4 is set to 02 in the file; the dry run must print it as 10.
  image.SetByte(0x03C4, 0x02);
  std::string file = Put("mine.dat", image.text());
  Outcome r = Qtrprog({"write", file, "--dry-run"}, dir);
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream in(r.out);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // 123 blocks of 8 bytes, each printed as the sent frame followed by the 06 answer.
  ASSERT_EQ(lines.size(), 2u * 123u);
  image.SetByte(0x03C4, 0x10);  // the option-byte rule: power switching off, manual adjust on
  for (int n = 0; n < 123; ++n) {
    char address[5];
    // For example, n = 2 gives the address "0010".
    std::snprintf(address, sizeof address, "%04X", 8 * n);
    // Each block line is S:57, a four-digit address, the length 08 and the block's 16 hex digits.
    EXPECT_EQ(lines[2 * n], "S:57" + std::string(address) + "08" + image.Span(8 * n, 8)) << n;
    EXPECT_EQ(lines[2 * n + 1], "R:06") << n;
  }
}

TEST_F(Cli, OptionMistakesAreNamed) {
  std::string file = (dir / "a.dat").string();
  ASSERT_EQ(Qtrprog({"new", "--model", "F8", "-o", file}, dir).code, 0);
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string said;
  } cases[] = {
      {{"new", "--model", "F8", "-o", "b.dat", "-o", "c.dat"}, 2, "option -o given twice"},
      {{"new", "--model", "F8", "--model", "F4", "-o", "b.dat"}, 2, "option --model given twice"},
      {{"--dir", ".", "--dir", ".", "show", file}, 2, "option --dir given twice"},
      {{"new", "--model", "F8", "-o"}, 2, "option -o needs a value"},
      {{"show", file, "--dir"}, 2, "unknown option --dir"},
      {{"--dir", (dir / "nowhere").string(), "show", file}, 2, "[2023]"},
      {{"--dir", file, "show", file}, 2, "[2023]"},
      {{"show", "--json", file, "--json"}, 0, ""},
      {{"write", file, "--dry-run", "--verify"}, 2, "write FILE --dry-run"},
      {{"write", "--port", "sim", file, "--report", "r.csv"}, 2, "--repeat [--verify] [--report R.csv]"},
      {{"write", "--port", "sim", file, "--repeat", "--report"}, 2, "option --report needs a value"},
      // A report that cannot be kept is found before the first radio.
      {{"write", "--port", "sim", file, "--repeat", "--report", (dir / "no" / "r.csv").string()}, 3, "[3059]"},
      {{"show", "--json=yes", file}, 2, "unknown option --json=yes"},
      // Options are read in order: what stands first decides.
      {{"new", "-x", "--model", "F8", "--model", "F4", "-o", "b.dat"}, 2, "unknown option -x"},
      {{"new", "--model", "F8", "--model", "F4", "-x", "-o", "b.dat"}, 2, "option --model given twice"},
      {{"--lang", "en", "-x", "--lang", "zh", "show", file}, 2, "unknown command -x"},
      {{"-h", "--dir", ".", "--dir", "."}, 0, ""},
      {{"--dir", ".", "--dir", ".", "-h"}, 2, "option --dir given twice"},
  };
  for (const auto& c : cases) {
    Outcome r = Qtrprog(c.args, dir);
    EXPECT_EQ(r.code, c.code) << c.args[0] << " " << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  // None of the failing cases left b.dat or c.dat behind.
  EXPECT_EQ(fs::exists(dir / "b.dat") || fs::exists(dir / "c.dat"), false);
  EXPECT_FALSE(fs::exists(dir / "backups"));  // nothing was written to a radio
}

TEST_F(Cli, ValuesMayBeJoinedAndDashesEndTheOptions) {
  // The file's name starts with '-', so "--" is needed before it on the show command line.
  std::string file = Put("-odd.dat", qtr::DefaultImage("F4").text());
  // --lang=en and --model=F8 carry their values joined by '='.
  Outcome r = Qtrprog({"--lang=en", "new", "--model=F8", "-o", "joined.dat"}, dir);
  EXPECT_EQ(r.code, 0) << r.err;
  // The image written with a joined model equals the default F8 image.
  EXPECT_EQ(qtr::RadioImage(Get("joined.dat")), qtr::DefaultImage("F8"));
  r = Qtrprog({"show", "--json", "--", "-odd.dat"}, dir);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["model_code"], "F4");
}

// qtrprog, qtrsim and the About box show the one version of the build.
TEST_F(Cli, VersionIsTheBuildsOwn) {
  std::string version = qtr::AppState().version;
  ASSERT_FALSE(version.empty());
  Outcome r = Qtrprog({"--version"}, dir);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "qtrprog " + version + "\n");
  // qtrsim is run directly, with the same working folder and stream files.
  r = qtr::test::Run({qtr::test::kQtrsim, "--version"}, InDir(dir));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "qtrsim " + version + "\n");
}

TEST_F(Cli, QtrsimNamesWhatItCannotTake) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--model", "E0"}, "qtrsim: --model takes a code F0..FF\n"},
      {{"--generation", "3"}, "qtrsim: --generation takes 1 or 2\n"},
      {{"--band", "12"}, "qtrsim: --band takes 26 hex digits\n"},
      {{"--fault", "nope", "--bogus", "x"}, "qtrsim: unknown fault nope\n"},
      {{"--bogus", "x", "--fault", "nope"}, "qtrsim: unknown option --bogus\n"},
      {{"extra", "--pace"}, "qtrsim: unknown option extra\n"},
      {{"--pace=1", "--pace"}, "qtrsim: unknown option --pace=1\n"},
      {{"--pace", "--model"}, "qtrsim: missing value or unknown option --model\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = c.args;
    argv.insert(argv.begin(), qtr::test::kQtrsim);
    Outcome r = qtr::test::Run(argv, InDir(dir));
    EXPECT_EQ(r.code, 2) << c.said;
    // The first line of stderr is exactly the message, and the usage starts right after it.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.said);
    EXPECT_EQ(r.err.find("usage: qtrsim"), r.err.find('\n') + 1) << r.err;
  }
}

TEST_F(Cli, OutputFilesAreReplacedOnlyWhenThatIsSafe) {
  ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0644), 0);
  fs::create_directory(dir / "real");
  Put("real/target.dat", "old");
  fs::create_symlink("real/target.dat", dir / "link.dat");
  // A FIFO as output is refused with 2016 and exit 3, and stays a FIFO.
  Outcome r = Qtrprog({"new", "--model", "F8", "-o", "pipe.dat"}, dir);
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("qtrprog: [2016]"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.dat"));
  // Through a symbolic link, the target is replaced by a whole image of 2048 bytes and the link
  // itself stays.
  ASSERT_EQ(Qtrprog({"new", "--model", "F8", "-o", "link.dat"}, dir).code, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
  EXPECT_EQ(fs::file_size(dir / "real" / "target.dat"), 2048u);

  // A write-protected file in the user's own folder stays as it is.
  uid_t user = qtr::test::OrdinaryUserId();
  std::string ro = Put("ro.dat", "old");
  // Folder and file belong to the ordinary user, so the refusal comes from mode 0444, not from
  // ownership.
  ASSERT_EQ(::chown(dir.c_str(), user, user), 0);
  ASSERT_EQ(::chown(ro.c_str(), user, user), 0);
  ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
  r = Qtrprog({"--lang", "en", "new", "--model", "F8", "-o", "ro.dat"}, dir, true);
  // When the child cannot switch users, the rest of the check is skipped.
  if (r.code == qtr::test::kChildCannotRun) GTEST_SKIP() << "cannot switch to an ordinary user";
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("qtrprog: [2014] The file cannot be saved"), std::string::npos) << r.err;
  EXPECT_EQ(fs::file_size(ro), 3u);
}

TEST_F(Cli, DamagedWorkingFilesFallBackToWhatIsInstalled) {
  std::string noise;
  // 3000 bytes of (i * 131) % 256; for example, i = 1 gives 131 and i = 2 gives 6, so the bytes
  // pass through every value.
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>((i * 131) % 256);
  Put("language.sys", noise);
  // A byte-order mark, blanks and a zero-padded number: still the English texts.
  Put("system.ini", "\xEF\xBB\xBF[language]\r\n language = 0200000 \r\n");
  Outcome r = Qtrprog({"show", "missing.dat"}, dir);
  EXPECT_EQ(r.code, 3);
  // Despite the damaged files, the message is the English text.
  EXPECT_NE(r.err.find("qtrprog: [2011] The file cannot be opened"), std::string::npos) << r.err;
}

// Under a German locale a print shows test channels as 400.05000, like the channels, and JSON band edges
// are the exact decimals.
TEST_F(Cli, OutputIgnoresTheLocale) {
  std::string locales = qtr::test::CommaLocalePath();
  // The test needs both a comma-decimal locale and pdftotext; either one missing skips it.
  if (locales.empty()) GTEST_SKIP() << qtr::test::CommaNumerics::kSkipReason;
  if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  std::string f8 = (dir / "f8.dat").string(), zb = (dir / "zb.dat").string();
  ASSERT_EQ(Qtrprog({"new", "--model", "F8", "-o", f8}, dir).code, 0);
  ASSERT_EQ(Qtrprog({"new", "--model", "FF", "--band", "446-447", "-o", zb}, dir).code, 0);
  Put("qmwrtplk57.txt", "");  // the service side prints the test channels
  ::setenv("LOCPATH", locales.c_str(), 1);
  ::setenv("LC_ALL", qtr::test::kCommaLocale, 1);
  Outcome print = Qtrprog({"print", f8, "-o", (dir / "f8.pdf").string()}, dir);
  Outcome show = Qtrprog({"show", "--json", zb}, dir);
  ::unsetenv("LC_ALL");
  ::unsetenv("LOCPATH");
  ASSERT_EQ(print.code, 0) << print.err;
  std::string text = (dir / "f8.txt").string();
  ASSERT_EQ(std::system(("pdftotext -layout '" + (dir / "f8.pdf").string() + "' '" + text + "'").c_str()), 0);
  std::ifstream in(text);
  std::stringstream printed;
  printed << in.rdbuf();
  // Test channels of both halves of the band print with a point and five decimals.
  EXPECT_NE(printed.str().find("400.05000"), std::string::npos) << printed.str();
  EXPECT_NE(printed.str().find("410.05000"), std::string::npos);
  // No digit-comma-digit appears anywhere in the printed text.
  EXPECT_FALSE(std::regex_search(printed.str(), std::regex("[0-9],[0-9]"))) << printed.str();

  ASSERT_EQ(show.code, 0) << show.err;
  auto j = nlohmann::json::parse(show.out);
  EXPECT_EQ(j["band"]["low"].get<double>(), 446.0);
  EXPECT_EQ(j["band"]["high"].get<double>(), 447.0);
  // The raw JSON text itself holds 446.0, not just a value that parses to it.
  EXPECT_NE(show.out.find("\"low\": 446.0,"), std::string::npos) << show.out;
  EXPECT_EQ(j["test_channels"][0]["rx"], "446.05000");
}

// A dealer's round: export, edit the rows, import onto the image, compare.
TEST_F(Cli, ExportEditImportAndDiff) {
  std::string a = (dir / "a.dat").string(), csv = (dir / "a.csv").string(), edited = (dir / "b.csv").string(),
              b = (dir / "b.dat").string();
  ASSERT_EQ(Qtrprog({"new", "--model", "F8", "-o", a}, dir).code, 0);
  Outcome r = Qtrprog({"export", a, "-o", csv}, dir);
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream in(csv, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The header line is skipped; the rest is the single row of channel 1.
  EXPECT_EQ(text.substr(text.find("\r\n") + 2),
            "1,,400.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,S,5.0W,,,,,\r\n");

  // Unchanged rows give the same image back, and diff says so.
  r = Qtrprog({"--lang", "en", "import", a, csv, "-o", b}, dir);
  ASSERT_EQ(r.code, 0) << r.err;
  // Importing the unchanged export reproduces the image, and diff then prints nothing with exit 0.
  EXPECT_EQ(r.out, "1 channel(s) taken, 0 row(s) left out.\n");
  r = Qtrprog({"diff", a, b}, dir);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");

  // The same header, with channel 1 moved to 401.001000 MHz.
  std::ofstream(edited) << text.substr(0, text.find("\r\n") + 2)
                        << "1,,401.001000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,S,5.0W,,,,,\r\n";
  r = Qtrprog({"--lang", "en", "import", a, edited, "-o", b}, dir);
  ASSERT_EQ(r.code, 0) << r.err;
  // The frequency is moved onto the channel step and reported as 9011 on stderr, while the import
  // still exits 0.
  EXPECT_EQ(r.err,
            "qtrprog: [9011] Line 2, column Frequency: frequency 401.001000 moved onto the channel step: "
            "401.000000\n");
  r = Qtrprog({"--lang", "en", "diff", a, b}, dir);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out,
            "channel 1 RX frequency (MHz): 400.00000 -> 401.00000\n"
            "channel 1 TX frequency (MHz): 400.00000 -> 401.00000\n");
  r = Qtrprog({"--lang", "en", "diff", a, b, "--json"}, dir);
  EXPECT_EQ(r.code, 1);
  auto j = nlohmann::json::parse(r.out);
  // --json gives one object per change, in the same order as the text lines.
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0],
            (nlohmann::json{{"field", "channel 1 RX frequency (MHz)"}, {"from", "400.00000"}, {"to", "401.00000"}}));

  // A bad row under --strict: its line and column on stderr, exit 3 and no output file.
  std::ofstream(edited, std::ios::app) << "17,,401.0\r\n";
  std::string c = (dir / "c.dat").string();
  // With --by-location the row's 17 is read as a location outside 1..16, and --strict turns that
  // error into a failed import.
  r = Qtrprog({"--lang", "en", "import", a, edited, "-o", c, "--strict", "--by-location"}, dir);
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("[9021] Line 3, column Location: \"17\" is not a channel number 1 to 16"), std::string::npos);
  EXPECT_FALSE(fs::exists(c));
  // A missing second file makes diff exit 3.
  EXPECT_EQ(Qtrprog({"diff", a, (dir / "missing.dat").string()}, dir).code, 3);
}

namespace {

// A channel of a `show --json` object as one line: receive, transmit, tones, power and scan.
std::string ChannelLine(const nlohmann::json& c) {
  if (c["empty"].get<bool>()) return "empty";
  // Example: "446.00625 446.00625 OFF OFF high scan"; a channel without scan has no last word.
  return c["rx"].get<std::string>() + " " + c["tx"].get<std::string>() + " " + c["rx_tone"].get<std::string>() + " " +
         c["tx_tone"].get<std::string>() + (c["high_power"].get<bool>() ? " high" : " low") +
         (c["scan"].get<bool>() ? " scan" : "");
}

}  // namespace

// Files shaped like the ones people publish, each onto a new image of a model through `qtrprog import`:
// the exit code, the summary line, the report lines and what the channels hold afterwards.
TEST_F(Cli, ImportsFilesShapedLikePublishedOnes) {
  struct Case {
    const char* file;
    const char* model;
    std::vector<std::string> options;
    int code;
    const char* summary;                // stdout
    std::vector<std::string> messages;  // each on stderr
    std::map<int, std::string> channels;
  };
  // The shared part of the 9103 message, followed in each case by its count of rows.
  const std::string noNames = "column Name: the radio stores no channel names; the names of ";
  const Case cases[] = {
      {"pmr446-watts.csv",
       "F9",
       {},
       0,
       "8 channel(s) taken, 0 row(s) left out.",
       {"[9103] Line 2, " + noNames + "8 row(s)"},
       {{1, "446.00625 446.00625 OFF OFF high scan"}, {5, "446.05625 446.05625 67.0 67.0 high scan"}}},
      // CR alone ends each line; 4.0 W and 2.0 W are no level of the radio's.
      {"cr-only.csv",
       "F8",
       {},
       0,
       "5 channel(s) taken, 0 row(s) left out.",
       {"[9100] Line 2, column Power: the radio has no level of 4.0W, taken as the nearer one, 5.0W",
        "[9100] Line 6, column Power: the radio has no level of 2.0W, taken as the nearer one, 1.0W"},
       {{1, "410.01250 410.01250 OFF OFF high scan"},
        {2, "410.02500 415.02500 OFF 100.0 low scan"},
        {3, "412.50000 410.00000 127.3 127.3 high"},
        {4, "415.00000 415.00000 D754I D754N high scan"},
        {5, "419.98750  OFF  low scan"}}},
      // Locations 0..32 and 121..127: rows in file order; three lie outside the band, the rows after the
      // sixteenth taken have no channel left.
      {"location-0-127.csv",
       "F8",
       {},
       1,
       "16 channel(s) taken, 24 row(s) left out.",
       {"[9102] The Locations are not all channel numbers 1 to 16: the 40 rows went onto channels 1 to 16 in file "
        "order.",
        "[9023] Line 2, column Frequency: receive 446.006250 MHz lies outside the band 400-420 MHz",
        "[9112] Line 21: no channel is left for this row (the radio has 16)",
        "[9112] Line 41: no channel is left for this row"},
       {{1, "405.75000 405.75000 OFF OFF high scan"}, {16, "409.50000 409.50000 OFF OFF high scan"}}},
      // The same rows by their Location: 1..16 are taken where they lie in the band.
      {"location-0-127.csv",
       "F8",
       {"--by-location"},
       1,
       "14 channel(s) taken, 26 row(s) left out.",
       {"[9021] Line 2, column Location: \"0\" is not a channel number 1 to 16"},
       {{2, "empty"}, {3, "405.75000 405.75000 OFF OFF high scan"}, {16, "409.00000 409.00000 OFF OFF high scan"}}},
      // ';' between fields and decimal commas, after a comment line.
      {"semicolon-comment.csv",
       "F8",
       {},
       0,
       "3 channel(s) taken, 0 row(s) left out.",
       {"[9100] Line 5, column Power: the radio has no level of 0.5W, taken as the nearer one, 1.0W"},
       {{1, "403.50000 404.50000 OFF 88.5 high scan"},
        {2, "404.00000 404.00000 OFF OFF low"},
        {3, "404.25000 404.25000 D131N D131I low scan"}}},
      // A trailing comma in the header; what the radio cannot do is named so and left out.
      {"trailing-comma.csv",
       "F8",
       {},
       1,
       "2 channel(s) taken, 2 row(s) left out.",
       {"[9111] Line 3, column Tone: the radio cannot do \"TSQL-R\"",
        "[9111] Line 4, column Mode: the radio cannot do \"AM\""},
       {{1, "401.00000 401.00000 OFF OFF high scan"}, {2, "empty"}, {4, "404.00000 404.00000 OFF 103.5 low scan"}}},
      // The 13 columns of the old layout: no power column, Skip P.
      {"old-13-columns.csv",
       "F8",
       {},
       0,
       "4 channel(s) taken, 0 row(s) left out.",
       {"[9101] Line 5, column Skip: the radio has no priority channel"},
       {{2, "406.20000 401.20000 OFF 114.8 high"},
        {3, "406.30000 406.30000 D025N D025N high scan"},
        {4, "406.40000 406.40000 151.4 151.4 high scan"}}},
      // Names and comments in GB 18030: the numbers are read all the same.
      {"gb18030-comment.csv",
       "F8",
       {},
       0,
       "3 channel(s) taken, 0 row(s) left out.",
       {"[9103] Line 2, " + noNames + "3 row(s)"},
       {{1, "409.00000 409.00000 OFF OFF high scan"}, {3, "410.00000 410.00000 OFF OFF high scan"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    std::string base = (dir / "base.dat").string(), out = (dir / "out.dat").string();
    // out is removed first, so a case that writes nothing cannot pass on the file left by the
    // previous case.
    fs::remove(out);
    ASSERT_EQ(Qtrprog({"new", "--model", k.model, "-o", base}, dir).code, 0);
    std::vector<std::string> args = {
        "--lang", "en", "import", base, std::string(QTR_SOURCE_DIR) + "/tests/cli/csv/" + k.file, "-o", out};
    args.insert(args.end(), k.options.begin(), k.options.end());
    Outcome r = Qtrprog(args, dir);
    EXPECT_EQ(r.code, k.code) << r.err;
    EXPECT_EQ(r.out, std::string(k.summary) + "\n");
    for (const std::string& m : k.messages)
      EXPECT_NE(r.err.find("qtrprog: " + m), std::string::npos) << m << "\n" << r.err;
    r = Qtrprog({"show", "--json", out}, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    // Only the channels listed in a case are checked; the others may hold anything.
    for (const auto& [n, want] : k.channels) EXPECT_EQ(ChannelLine(j["channels"][n - 1]), want) << "channel " << n;
  }
}

// An import that takes no row is never a success; --strict keeps all or nothing; the two placement
// options exclude each other.
TEST_F(Cli, ImportThatTakesNothingFails) {
  std::string base = (dir / "base.dat").string(), out = (dir / "out.dat").string();
  ASSERT_EQ(Qtrprog({"new", "--model", "F8", "-o", base}, dir).code, 0);
  const std::string fixtures = std::string(QTR_SOURCE_DIR) + "/tests/cli/csv/";
  // A header and two rows that carry no usable frequency, one zero and one blank.
  std::ofstream(dir / "header.csv") << "Location,Name,Frequency\r\n5,,0.000000\r\n6,,\r\n";
  struct Case {
    std::string csv;
    std::vector<std::string> options;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {(dir / "header.csv").string(), {}, 3, "[9121] " + (dir / "header.csv").string() + " holds no channel rows"},
      {fixtures + "pmr446-watts.csv", {}, 3, "[9122] None of the 8 row(s) can be taken: nothing written."},
      {fixtures + "trailing-comma.csv", {"--strict"}, 3, "[9026] 2 error(s): nothing was written."},
      {fixtures + "cr-only.csv", {"--in-order", "--by-location"}, 2, "exclude each other"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.csv);
    std::vector<std::string> args = {"--lang", "en", "import", base, k.csv, "-o", out};
    args.insert(args.end(), k.options.begin(), k.options.end());
    Outcome r = Qtrprog(args, dir);
    EXPECT_EQ(r.code, k.code);
    EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
    // No failing import prints a summary or leaves out.dat behind.
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(out));
  }
}

// A command line a command cannot take is answered with the form of the command its help shows.
TEST_F(Cli, UsageErrorsShowTheCommandsOwnSynopsis) {
  std::string file = (dir / "a.dat").string();
  ASSERT_EQ(Qtrprog({"new", "--model", "F8", "-o", file}, dir).code, 0);
  struct Case {
    std::vector<std::string> args;
    int form;  // the line of the command's help
  } cases[] = {
      {{"ident", "--port", "sim", "extra"}, 0},
      {{"new", "--model", "F8"}, 0},
      {{"print", file}, 0},
      {{"read", "--port", "sim"}, 0},
      {{"show"}, 0},
      {{"testdata", "--port", "sim"}, 0},
      {{"export", file}, 0},
      {{"import", file}, 0},
      {{"diff", file}, 0},
      {{"write", "--port", "sim"}, 0},
      {{"write", file, "--dry-run", "--port", "sim"}, 1},
      {{"write", "--port", "sim", file, "--report", "r.csv"}, 3},
  };
  for (const auto& c : cases) {
    // The command's own help supplies the forms that an error must quote.
    Outcome help = Qtrprog({"--lang", "en", c.args[0], "--help"}, dir);
    std::vector<std::string> lines;
    std::istringstream in(help.out);
    // Only the leading lines that contain "qtrprog " are kept, each cut to what follows it.
    for (std::string line; std::getline(in, line) && line.find("qtrprog ") != std::string::npos;)
      lines.push_back(line.substr(line.find("qtrprog ") + 8));
    ASSERT_LT(static_cast<size_t>(c.form), lines.size()) << help.out;
    Outcome r = Qtrprog(c.args, dir);
    EXPECT_EQ(r.code, 2) << c.args[0];
    EXPECT_NE(r.err.find("[9001]"), std::string::npos) << r.err;
    // The error must quote the chosen form whole, up to its newline.
    EXPECT_NE(r.err.find(lines[static_cast<size_t>(c.form)] + "\n"), std::string::npos) << r.err;
  }
}

// `qtrprog COMMAND --help` prints that command's usage in the chosen language, and nothing else runs.
TEST_F(Cli, CommandHelpInTheChosenLanguage) {
  Outcome r = Qtrprog({"--lang", "en", "import", "--help"}, dir);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.find("usage: qtrprog import FILE IN.csv -o OUT.dat [--by-location | --in-order] [--strict]\n"), 0u)
      << r.out;
  EXPECT_NE(r.out.find("Exit 0: every row taken, 1: rows left out, 3: none taken."), std::string::npos) << r.out;
  // -h works like --help, and zh gives the Chinese texts under the same usage line.
  r = Qtrprog({"--lang", "zh", "export", "-h"}, dir);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.find("usage: qtrprog export FILE -o OUT.csv\n"), 0u) << r.out;
  EXPECT_NE(r.out.find("功率以瓦为单位"), std::string::npos) << r.out;
  r = Qtrprog({"--lang", "en", "write", "--help"}, dir);
  EXPECT_EQ(r.code, 0);
  // Each further form of write is indented under the first.
  EXPECT_NE(r.out.find("\n       qtrprog write FILE --dry-run\n"), std::string::npos) << r.out;
  // Help writes nothing to stderr.
  EXPECT_EQ(r.err, "");
}
