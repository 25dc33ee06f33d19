// Soak test of the link: operations (read, write, ident) of qtrprog against qtrsim --pace on a pty, each
// with a fault plan drawn from a seeded generator. After each operation it checks that the exit code and
// the message fit the fault, that a failed read left no output file, that a read gave the radio's memory
// and that after a write the radio holds every byte the write sent, and that the radio was let go. At
// the end: its own file descriptors, qtrprog's and qtrsim's peak memory at the start and the end, and a
// table of fault kind by outcome. Run by hand: soak [OPERATIONS [SEED]]
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "bench_process.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/files/param_file.h"
#include "support/programs.h"

namespace fs = std::filesystem;
using namespace qtr;

namespace {

constexpr double kOperationLimitS = 90;  // an operation still running then counts as hung

int OpenDescriptors() {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) n += e.path().filename() != "." ? 1 : 0;
  return n;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The message number of "qtrprog: [NNNN] ..." on stderr; 0 when there is none.
int MessageOf(const std::string& err) {
  std::smatch m;
  static const std::regex number(R"(qtrprog: \[(\d+)\])");
  return std::regex_search(err, m, number) ? std::stoi(m[1]) : 0;
}

struct Plan {
  std::string kind;   // none, silent, drop, garble, nak, late, hangup, model
  std::string fault;  // the --fault argument; "" for none
};

Plan DrawPlan(std::mt19937& rng, const std::string& op) {
  if (op == "testdata") {
    // The test data go as test-mode frames: the faults of the service frames, a silent radio or another
    // model. N counts the service frames from the test-mode word on.
    static const char* kinds[] = {"none", "silent", "drop", "nak", "late", "model"};
    std::string kind = kinds[rng() % 6];
    std::string n = std::to_string(1 + rng() % 40);
    if (kind == "silent") return {kind, "silent"};
    if (kind == "drop" || kind == "nak") return {kind, kind + ":service:" + n};
    if (kind == "late") return {kind, "late:service:" + n + ":" + std::to_string(50 + rng() % 900)};
    if (kind == "model") {
      static const char* models[] = {"F8", "F4", "12"};
      return {kind, std::string("model:") + models[rng() % 3]};
    }
    return {"none", ""};
  }
  static const char* kinds[] = {"none", "silent", "drop", "garble", "nak", "late", "hangup", "model"};
  std::string kind = kinds[rng() % 8];
  // Block counts from 1: two band-descriptor reads, then 128 block reads or 123 block writes.
  auto n = [&](int most) { return std::to_string(1 + rng() % most); };
  bool write = op == "write";
  if (kind == "silent") return {kind, "silent"};
  if (kind == "drop") return {kind, write && rng() % 2 ? "drop:write:" + n(123) : "drop:read:" + n(130)};
  if (kind == "garble") return {kind, "garble:read:" + n(130)};
  if (kind == "nak") return {kind, "nak:write:" + n(123)};
  if (kind == "late") {
    std::string ms = std::to_string(50 + rng() % 900);
    return {kind, write && rng() % 2 ? "late:write:" + n(123) + ":" + ms : "late:read:" + n(130) + ":" + ms};
  }
  if (kind == "hangup") return {kind, "hangup:read:" + n(130)};
  if (kind == "model") {
    static const char* models[] = {"F8", "F4", "F0", "FE", "12"};
    return {kind, std::string("model:") + models[rng() % 5]};
  }
  return {"none", ""};
}

// Whether the exit code and message fit the fault: a single lost, damaged or late reply is retried and
// the operation succeeds; a refused block stops the write; a silent radio is told as such; a radio that
// hangs up is a device gone (or never noticed, when the operation ends first); a model code the edition
// does not serve, or a model different from the file's, is refused; an identification without a model
// code is no answer.
bool Fits(const Plan& plan, const std::string& op, int code, int message) {
  if (op == "testdata") {
    // A single lost or late service frame is sent again; a refused one ends the session as no answer.
    if (plan.kind == "silent") return code == 1 && (message == 3032 || message == 3006 || message == 3009);
    if (plan.kind == "nak") return code == 0 || (code == 1 && message == 3009);
    if (plan.kind == "model" && plan.fault != "model:F8")
      return code == 0 || (code == 1 && message == 3006) || (code == 4 && (message == 3022 || message == 3023));
    return code == 0;
  }
  if (plan.kind == "silent") return code == 1 && message == 3032;
  if (plan.kind == "nak") return op == "write" ? code == 1 && message == 3013 : code == 0;
  if (plan.kind == "hangup") return code == 0 || (code == 1 && message == 3006);
  if (plan.kind == "model") {
    std::string model = plan.fault.substr(6);
    if (model == "12") return code == 1 && message == 3006;
    if (op == "ident" || model == "F8") return code == 0;
    return code == 0 || (code == 4 && (message == 3022 || message == 3023));
  }
  return code == 0;
}

// The image a write sends from byte 8 on (the option-byte rule applied): the data of its dry run.
std::string WrittenData(const std::string& image) {
  std::string out = (fs::path(image).parent_path() / "dry.txt").string();
  bench::RunProgram({qtr::test::kQtrprog, "write", image, "--dry-run"}, out, "/dev/null");
  std::ifstream in(out);
  std::string data;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("S:57", 0) == 0 && line.size() >= 26) data += line.substr(10, 16);
  return data.size() > 16 ? data.substr(16) : "";
}

// The radio's last state in a qtrsim -v log.
std::string LastState(const std::string& simLog) {
  std::string last = "idle";
  std::ifstream in(simLog);
  for (std::string line; std::getline(in, line);)
    for (const char* s : {"idle", "programming", "test"})
      if (line.size() >= std::string(s).size() &&
          line.compare(line.size() - std::string(s).size(), std::string::npos, s) == 0)
        last = s;
  return last;
}

struct Tally {
  int runs = 0, ok = 0, linkFailed = 0, refused = 0, other = 0, hung = 0, wrong = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int operations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
  std::mt19937 rng(seed);
  fs::path dir = fs::temp_directory_path() / ("qtr_soak_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string radio = (dir / "radio.dat").string(), out = (dir / "read.dat").string(),
                    err = (dir / "err.txt").string(), simLog = (dir / "sim.txt").string();
  SaveParameterFile(radio, DefaultImage("F8"));
  const int fdsAtStart = OpenDescriptors();
  std::printf("soak: %d operations, seed %u (soak %d %u repeats it)\n", operations, seed, operations, seed);

  std::map<std::string, Tally> table;
  std::vector<long> progRss, simRss;
  int problems = 0;
  for (int i = 1; i <= operations; ++i) {
    static const char* ops[] = {"read", "write", "ident", "testdata"};
    std::string op = ops[rng() % 4];
    Plan plan = DrawPlan(rng, op);
    // A different image for every write: scan list and squelch drawn too.
    std::string image = (dir / "write.dat").string();
    if (op == "write") {
      RadioImage w = DefaultImage("F8");
      for (int n = 1; n <= kChannelCount; ++n) SetScan(w, n, rng() % 2);
      Options o = GetOptions(w);
      o.squelch = static_cast<int>(rng() % 10);
      SetOptions(w, o);
      SaveParameterFile(image, w);
    }
    // Test data: calibration values drawn for every item, onto the radio's own image.
    std::vector<int> calibration;
    if (op == "testdata") {
      RadioImage w(Slurp(radio));
      calibration = GetCalibration(w, 2);
      for (int& v : calibration) v = static_cast<int>(rng() % 256);
      SetCalibration(w, 2, calibration);
      calibration = GetCalibration(w, 2);  // items the image cannot hold read back as they are stored
      SaveParameterFile(image, w);
    }
    const std::string before = Slurp(radio);

    std::vector<std::string> simArgs = {"--pace", "--model", "F8", "--image", radio, "--save", radio, "-v"};
    if (!plan.fault.empty()) simArgs.insert(simArgs.end(), {"--fault", plan.fault});
    qtr::test::SimProcess simProcess = qtr::test::StartSim(simArgs, simLog);
    pid_t sim = simProcess.pid;
    const std::string& device = simProcess.device;
    if (device.empty()) {
      std::fprintf(stderr, "soak: qtrsim did not start\n");
      return 1;
    }
    std::vector<std::string> args = {qtr::test::kQtrprog, "--dir", dir.string(), op, "--port", device};
    if (op == "read") args.insert(args.end(), {"-o", out});
    if (op == "write" || op == "testdata") args.push_back(image);
    fs::remove(out);
    bench::Finished run = bench::RunProgram(args, "/dev/null", err, kOperationLimitS);
    kill(sim, SIGTERM);
    rusage simUsage{};
    int simStatus = 0;
    wait4(sim, &simStatus, 0, &simUsage);
    progRss.push_back(run.maxRssKb);
    simRss.push_back(simUsage.ru_maxrss);

    int message = MessageOf(Slurp(err));
    std::vector<std::string> wrong;
    if (run.hung) wrong.push_back("hung");
    if (!run.hung && !Fits(plan, op, run.code, message)) wrong.push_back("exit/message do not fit the fault");
    if (op == "read" && run.code != 0 && fs::exists(out)) wrong.push_back("a failed read left its output file");
    if (op == "read" && run.code == 0 && Slurp(out) != Slurp(radio)) wrong.push_back("read differs from the radio");
    if (op == "write" && run.code == 0) {
      std::string memory = Slurp(radio).substr(0, kImageChars);
      if (memory.substr(16, 2 * kWriteEnd - 16) != WrittenData(image)) wrong.push_back("radio lacks bytes written");
    }
    if (op == "testdata" && run.code == 0 && GetCalibration(RadioImage(Slurp(radio)), 2) != calibration)
      wrong.push_back("radio lacks the calibration values written");
    if (op == "testdata") {
      // Only the service bytes may change.
      std::string now = Slurp(radio), was = before;
      auto outside = [](std::string t) {
        return t.replace(2 * kServiceDataAddr, 2 * kServiceDataBytes, std::string(2 * kServiceDataBytes, '-'));
      };
      if (now.size() == was.size() && now.size() >= 2 * (kServiceDataAddr + kServiceDataBytes) &&
          outside(now) != outside(was))
        wrong.push_back("test data changed more than the service bytes");
    } else if (op != "write" && Slurp(radio) != before) {
      wrong.push_back("radio changed without a write");
    }
    // A line that hung up can no longer carry the frames that let the radio go.
    bool lineGone = plan.kind == "hangup" && run.code == 1;
    if (!lineGone && LastState(simLog) == "programming") wrong.push_back("radio left in programming mode");

    Tally& t = table[plan.kind];
    ++t.runs;
    if (run.hung)
      ++t.hung;
    else if (run.code == 0)
      ++t.ok;
    else if (run.code == 1)
      ++t.linkFailed;
    else if (run.code == 4)
      ++t.refused;
    else
      ++t.other;
    if (!wrong.empty()) {
      ++t.wrong;
      ++problems;
    }
    std::printf("%3d %-8s %-22s exit %d [%d] %5.2f s%s", i, op.c_str(), plan.fault.empty() ? "-" : plan.fault.c_str(),
                run.code, message, run.wallS, wrong.empty() ? "\n" : "  <-");
    for (const auto& w : wrong) std::printf(" %s;", w.c_str());
    if (!wrong.empty()) std::printf("\n");
    std::fflush(stdout);
  }

  std::printf("\n%-8s %5s %5s %12s %8s %6s %5s %13s\n", "fault", "ops", "ok", "link failed", "refused", "other", "hung",
              "checks failed");
  Tally all;
  for (const auto& [kind, t] : table) {
    std::printf("%-8s %5d %5d %12d %8d %6d %5d %13d\n", kind.c_str(), t.runs, t.ok, t.linkFailed, t.refused, t.other,
                t.hung, t.wrong);
    all.runs += t.runs, all.ok += t.ok, all.linkFailed += t.linkFailed, all.refused += t.refused;
    all.other += t.other, all.hung += t.hung, all.wrong += t.wrong;
  }
  std::printf("%-8s %5d %5d %12d %8d %6d %5d %13d\n", "all", all.runs, all.ok, all.linkFailed, all.refused, all.other,
              all.hung, all.wrong);
  auto firstLast = [](const std::vector<long>& v) {
    size_t k = std::min<size_t>(10, v.size());
    long first = 0, last = 0;
    for (size_t i = 0; i < k; ++i) first = std::max(first, v[i]), last = std::max(last, v[v.size() - 1 - i]);
    return std::make_pair(first, last);
  };
  auto [progFirst, progLast] = firstLast(progRss);
  auto [simFirst, simLast] = firstLast(simRss);
  const int fdsAtEnd = OpenDescriptors();
  std::printf("peak RSS, first and last 10 operations: qtrprog %ld -> %ld KiB, qtrsim %ld -> %ld KiB\n", progFirst,
              progLast, simFirst, simLast);
  std::printf("soak's own file descriptors: %d at the start, %d at the end\n", fdsAtStart, fdsAtEnd);
  if (fdsAtEnd != fdsAtStart) ++problems;
  fs::remove_all(dir);
  std::printf("%s\n", problems ? "soak: FAILED" : "soak: passed");
  return problems ? 1 : 0;
}
