// The fixture of the qtrprog-against-qtrsim tests: a temporary folder, qtrsim on a pseudo-terminal
// reachable as dir/radio, and qtrprog run as a user would run it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/codecs.h"
#include "core/data/models.h"
#include "support/programs.h"
#include "support/temp_dir_test.h"

namespace fs = std::filesystem;

using qtr::test::Outcome;
using qtr::test::Slurp;

class LinkE2E : public TempDirTest {
 protected:
  qtr::test::SimProcess sim;

  void TearDown() override {
    StopSim();
    TempDirTest::TearDown();
  }

  // Starts qtrsim with the arguments; its device is reachable as dir/radio, its stderr is in sim.err.
  // Returns the device path.
  std::string StartSim(std::vector<std::string> args) {
    args.push_back("--link");
    args.push_back(Radio());
    sim = qtr::test::StartSim(args, Path("sim.err"));
    return sim.device;
  }
  // Stops qtrsim (it saves its memory with --save) and gives its exit status.
  int StopSim() { return qtr::test::StopSim(sim); }

  // Starts qtrprog without waiting for it, its output in files: with SIGINT ignored when asked (as a shell
  // starts a job in the background); as root, an unprivileged run is made as nobody.
  pid_t Spawn(std::vector<std::string> args, const fs::path& out, const fs::path& err, bool ignoreInterrupt = false,
              bool unprivileged = false, int input = -1) {
    args.insert(args.begin(), {qtr::test::kQtrprog, "--lang", "en", "--dir", dir.string()});
    qtr::test::RunOptions options;
    options.outPath = out.string();
    options.errPath = err.string();
    options.ignoreInterrupt = ignoreInterrupt;
    options.ordinaryUser = unprivileged;
    options.input = input;
    return qtr::test::Spawn(args, options);
  }
  Outcome Qtrprog(std::vector<std::string> args, bool unprivileged = false) {
    // Nothing of an earlier run may be taken for this one's output.
    fs::remove(Path("stdout.txt"));
    fs::remove(Path("stderr.txt"));
    if (unprivileged) {
      std::ofstream(Path("stdout.txt")).flush();
      std::ofstream(Path("stderr.txt")).flush();
      fs::permissions(dir, fs::perms::all);
      chmod(Path("stdout.txt").c_str(), 0666);
      chmod(Path("stderr.txt").c_str(), 0666);
    }
    return Wait(Spawn(std::move(args), Path("stdout.txt"), Path("stderr.txt"), false, unprivileged));
  }
  Outcome Wait(pid_t pid) { return {qtr::test::WaitExit(pid), Slurp(Path("stdout.txt")), Slurp(Path("stderr.txt"))}; }
  // Lines of a file that start with prefix.
  std::vector<std::string> Lines(const std::string& name, const std::string& prefix) const {
    std::istringstream in(Slurp(Path(name)));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
      if (l.rfind(prefix, 0) == 0) lines.push_back(l);
    return lines;
  }
  // Waits up to 10 s until a file holds count lines starting with prefix.
  bool WaitForLines(const std::string& name, const std::string& prefix, size_t count) const {
    for (int i = 0; i < 1000; ++i) {
      if (Lines(name, prefix).size() >= count) return true;
      usleep(10000);
    }
    return false;
  }

  std::string Radio() const { return (dir / "radio").string(); }

  // A radio memory that differs from every default image in its channels.
  qtr::RadioImage Distinct(const std::string& model) {
    qtr::RadioImage image = qtr::DefaultImage(model);
    qtr::Channel ch = *qtr::GetChannel(image, 1);
    for (int n = 1; n <= 16; ++n) {
      ch.rx = qtr::Frequency::Units(14601250 + 1250 * n);
      qtr::SetChannel(image, n, ch);
    }
    return image;
  }
};
