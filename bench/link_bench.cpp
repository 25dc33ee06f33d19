// Times a whole read and a whole write of qtrprog against qtrsim --pace and sets them beside the time
// their bytes need on the line. Run by hand: link_bench [RUNS]
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_process.h"
#include "core/data/models.h"
#include "core/files/param_file.h"

namespace fs = std::filesystem;

namespace {

constexpr double kBaud = 9600;
constexpr double kBitsPerByte = 11;  // 8N2: start, 8 data, 2 stop
constexpr double kSettleS = 0.100;   // after opening the port

struct Timing {
  int code = -1;
  double wallS = 0;
  double cpuS = 0;
};

// Runs a program with stdout to /dev/null and stderr to errPath; wall time and the child's own CPU time.
Timing Run(std::vector<std::string> args, const std::string& errPath) {
  qtr::bench::Finished f = qtr::bench::RunProgram(std::move(args), "/dev/null", errPath);
  return {f.code, f.wallS, f.cpuS};
}

// Bytes of every frame and reply in a -v log ("S:<hex>" / "R:<hex>").
long WireBytes(const std::string& logPath) {
  std::ifstream in(logPath);
  long bytes = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("S:", 0) == 0 || line.rfind("R:", 0) == 0) bytes += static_cast<long>(line.size() - 2) / 2;
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  fs::path dir = fs::temp_directory_path() / ("qtr_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string image = (dir / "bench.dat").string(), out = (dir / "out.dat").string(), err = (dir / "err.txt").string();
  qtr::SaveParameterFile(image, qtr::DefaultImage("F8"));

  std::string device;
  pid_t sim = qtr::bench::StartSim({QTRSIM, "--pace", "--model", "F8"}, device);
  if (sim < 0 || device.empty()) {
    std::fprintf(stderr, "link_bench: qtrsim did not start\n");
    return 1;
  }

  struct Op {
    const char* name;
    std::vector<std::string> args;
  } ops[] = {
      {"read", {"read", "--port", device, "-o", out}},
      {"write", {"write", "--port", device, image}},
  };
  std::printf("qtrprog against qtrsim --pace on %s, 9600 baud, 11 bits a byte (8N2); best of %d runs\n", device.c_str(),
              runs);
  std::printf("%-6s %6s %9s %9s %16s %9s %9s\n", "op", "bytes", "wire s", "wall s", "(wall-0.1)/wire", "cpu ms",
              "cpu/wall");
  int failures = 0;
  for (auto& op : ops) {
    std::vector<std::string> base = {QTRPROG, "--dir", dir.string()};
    std::vector<std::string> verbose = base;
    verbose.push_back("-v");
    verbose.insert(verbose.end(), op.args.begin(), op.args.end());
    if (Run(verbose, err).code != 0) {
      std::fprintf(stderr, "link_bench: %s failed, see %s\n", op.name, err.c_str());
      ++failures;
      continue;
    }
    long bytes = WireBytes(err);
    double wire = bytes * kBitsPerByte / kBaud;
    std::vector<std::string> plain = base;
    plain.insert(plain.end(), op.args.begin(), op.args.end());
    Timing best;
    best.wallS = 1e9;
    std::vector<double> walls;
    for (int i = 0; i < runs; ++i) {
      Timing t = Run(plain, err);
      if (t.code != 0) ++failures;
      walls.push_back(t.wallS);
      if (t.wallS < best.wallS) best = t;
    }
    std::printf("%-6s %6ld %9.3f %9.3f %16.4f %9.1f %8.2f%%\n", op.name, bytes, wire, best.wallS,
                (best.wallS - kSettleS) / wire, best.cpuS * 1000, 100 * best.cpuS / best.wallS);
    std::printf("       all walls:");
    for (double w : walls) std::printf(" %.3f", w);
    std::printf("\n");
  }
  kill(sim, SIGTERM);
  waitpid(sim, nullptr, 0);
  fs::remove_all(dir);
  std::printf("goal: (wall-0.1)/wire <= 1.03 and cpu/wall < 2%%\n");
  return failures ? 1 : 0;
}
