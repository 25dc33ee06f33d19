#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "../support/comma_locale.h"
#include "core/data/models.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int code = -1;
  std::string out, err;
};

// Runs qtrprog with a shell-free argument list and collects both streams.
Outcome Qtrprog(const std::vector<std::string>& args, const fs::path& dir) {
  fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    std::string prog = QTRPROG;
    argv.push_back(prog.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(127);
    if (chdir(dir.c_str()) != 0) _exit(127);
    execv(prog.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("qtr_cli_" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Put(const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
    return (dir / name).string();
  }
  fs::path dir;
};

}  // namespace

TEST_F(Cli, NewThenShowJsonDecodesTheDefaultImage) {
  std::string file = (dir / "a.dat").string();
  Outcome r = Qtrprog({"new", "--model", "F8", "-o", file}, dir);
  ASSERT_EQ(r.code, 0) << r.err;
  r = Qtrprog({"show", "--json", file}, dir);
  ASSERT_EQ(r.code, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["model_code"], "F8");
  EXPECT_EQ(j["generation"], 2);
  EXPECT_DOUBLE_EQ(j["band"]["low"].get<double>(), 400.0);
  EXPECT_DOUBLE_EQ(j["band"]["high"].get<double>(), 420.0);
  ASSERT_EQ(j["channels"].size(), 16u);
  EXPECT_EQ(j["channels"][0]["rx"], "400.00000");
  EXPECT_EQ(j["channels"][0]["rx_tone"], "OFF");
  EXPECT_EQ(j["channels"][1], (nlohmann::json{{"number", 2}, {"empty", true}}));
  EXPECT_EQ(j["test_channels"].size(), 16u);
  EXPECT_EQ(j["test_channels"][0]["set"], true);
  EXPECT_EQ(j["options"]["squelch_level"], 5);
  EXPECT_EQ(j["scan"]["scan_function"], "off");
}

TEST_F(Cli, OpenBandImageShowsItsDescriptor) {
  std::string file = (dir / "b.dat").string();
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
  EXPECT_FALSE(fs::exists(dir / "x.dat"));
  std::string huge = (dir / "huge.dat").string();
  std::ofstream(huge, std::ios::binary).seekp(64 << 20) << 'x';
  EXPECT_EQ(Qtrprog({"show", huge}, dir).code, 3);
}

TEST_F(Cli, MessagesFollowTheChosenLanguage) {
  Outcome en = Qtrprog({"--lang", "en", "show", "missing.dat"}, dir);
  Outcome zh = Qtrprog({"--lang", "zh", "show", "missing.dat"}, dir);
  EXPECT_NE(en.err.find("cannot be opened"), std::string::npos) << en.err;
  EXPECT_NE(zh.err.find("无法打开"), std::string::npos) << zh.err;
}

// Under a German locale a print shows test channels as 400.05000, like the channels, and JSON band edges
// are the exact decimals.
TEST_F(Cli, OutputIgnoresTheLocale) {
  std::string locales = qtr::test::CommaLocalePath();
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
  EXPECT_NE(printed.str().find("400.05000"), std::string::npos) << printed.str();
  EXPECT_NE(printed.str().find("410.05000"), std::string::npos);
  EXPECT_FALSE(std::regex_search(printed.str(), std::regex("[0-9],[0-9]"))) << printed.str();

  ASSERT_EQ(show.code, 0) << show.err;
  auto j = nlohmann::json::parse(show.out);
  EXPECT_EQ(j["band"]["low"].get<double>(), 446.0);
  EXPECT_EQ(j["band"]["high"].get<double>(), 447.0);
  EXPECT_NE(show.out.find("\"low\": 446.0,"), std::string::npos) << show.out;
  EXPECT_EQ(j["test_channels"][0]["rx"], "446.05000");
}
