// qtrsim: a simulated radio on a pseudo-terminal, so every program can run without hardware.
#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "core/data/codecs.h"
#include "core/data/models.h"
#include "core/files/param_file.h"
#include "core/link/frame_link.h"
#include "sim/pty_server.h"
#include "sim/radio_emulator.h"

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void OnStop(int) { stopRequested = true; }

constexpr const char* kUsage =
    "usage: qtrsim [--model F8] [--generation 1|2] [--image FILE] [--band HEX26]\n"
    "              [--pace] [--fault FAULT]... [--save FILE] [--link PATH] [-v]\n"
    "-v: every frame received, on stderr as R:<hex> and the state it leaves: idle, programming, test;\n"
    "    and each calibration value as it changes, as \"calibration item I = V\"\n"
    "faults: silent, drop:read:N, drop:write:N, nak:write:N, garble:read:N, late:read:N:MS,\n"
    "        late:write:N:MS, hangup:read:N, corrupt:write:N, drop:service:N, nak:service:N,\n"
    "        late:service:N:MS, model:XX (N counts the block reads, block writes or service frames served,\n"
    "        from 1; service frames are the test-mode word and the test-mode frames other than block reads\n"
    "        and 06; a late reply still comes, MS later, and frames sent meanwhile are answered after it; a\n"
    "        corrupted block is acknowledged but stored with one byte changed)\n";

int Usage(const std::string& why) {
  std::cerr << "qtrsim: " << why << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qtr;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string model, generation, imagePath, band, savePath;
  sim::PtyOptions options;
  sim::FaultPlan faults;
  bool verbose = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool more = i + 1 < args.size();
    std::string error;
    if (a == "--pace")
      options.pace = true;
    else if (a == "-v")
      verbose = true;
    else if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (!more)
      return Usage("missing value or unknown option " + a);
    else if (a == "--model")
      model = ToUpper(args[++i]);
    else if (a == "--generation")
      generation = args[++i];
    else if (a == "--image")
      imagePath = args[++i];
    else if (a == "--band")
      band = ToUpper(args[++i]);
    else if (a == "--save")
      savePath = args[++i];
    else if (a == "--link")
      options.linkPath = args[++i];
    else if (a == "--fault") {
      if (!faults.Add(args[++i], error)) return Usage(error);
    } else
      return Usage("unknown option " + a);
  }
  if (!model.empty() && (model.size() != 2 || !IsHexText(model) || HexToInt(model) < 0xF0))
    return Usage("--model takes a code F0..FF");
  if (!generation.empty() && generation != "1" && generation != "2") return Usage("--generation takes 1 or 2");
  if (!band.empty() && (band.size() != 26 || !IsHexText(band))) return Usage("--band takes 26 hex digits");

  sim::RadioConfig config;
  config.faults = faults;
  config.band = band;
  if (!imagePath.empty()) {
    LoadedFile f = LoadParameterFile(imagePath, DefaultImage(model.empty() ? "F8" : model));
    if (f.message || !f.image.IsWhole()) {
      std::cerr << "qtrsim: cannot load " << imagePath << "\n";
      return 3;
    }
    config.memory = f.image;
    if (model.empty()) model = ModelCodeOfImage(f.image);
    if (generation.empty()) generation = std::to_string(GenerationOfImage(f.image));
  }
  config.model = model.empty() ? "F8" : model;
  config.generation = generation == "1" ? 1 : 2;

  sim::RadioEmulator radio(config);
  auto save = [&savePath](const RadioImage& memory) {
    if (!savePath.empty() && SaveParameterFile(savePath, memory) != 0)
      std::cerr << "qtrsim: cannot save " << savePath << "\n";
  };
  radio.onWriteSession = save;
  if (verbose) {
    radio.onFrame = [](const Bytes& frame, sim::RadioEmulator::State after) {
      static const char* const kStates[] = {"idle", "programming", "test"};
      std::cerr << "R:" << BytesToHex(frame) << ' ' << kStates[static_cast<int>(after)] << std::endl;
    };
    radio.onCalibration = [](int item, int value) {
      std::cerr << "calibration item " << item << " = " << value << std::endl;
    };
  }

  sim::PtyServer server(radio, options);
  std::string error;
  if (!server.Open(error)) {
    std::cerr << "qtrsim: " << error << "\n";
    return 1;
  }
  std::signal(SIGTERM, OnStop);
  std::signal(SIGINT, OnStop);
  std::signal(SIGHUP, OnStop);
  std::cout << server.path() << std::endl;
  bool hungUp = server.Serve(stopRequested);
  save(radio.memory());
  if (hungUp) std::cerr << "qtrsim: hung up\n";
  return 0;
}
