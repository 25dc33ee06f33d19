#include "sim/built_in_radio.h"

#include <filesystem>
#include <mutex>

#include "core/data/editions.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/data/steps.h"
#include "core/files/param_file.h"

namespace qtr::sim {

namespace {

// The built-in radio holds a full configuration, so a new user sees every column at work: sixteen
// channels across the band with a mix of tones, switches and scan entries.
RadioImage DemoImage(const std::string& edition) {
  RadioImage image = DefaultImageForEdition(edition);
  BandLimits band = BandLimitsOf(image, ModelCodeOfImage(image));
  const char* tones[] = {"FFFF", "7006", "2380", "0010", "3518", "23C0", "4125", "5487"};
  long long span = (band.high - band.low).units();
  for (int n = 1; n <= kChannelCount; ++n) {
    Frequency f0 = band.low + Frequency::Units(span * (n - 1) / kChannelCount) + Frequency::Units(1250);
    SnappedFrequency f = SnapToStep(f0, Generation::Two);
    Channel c;
    c.rx = f.frequency;
    c.tx = f.frequency;
    c.rxStep = c.txStep = f.flag;
    c.rxToneWord = tones[n % 8];
    c.txToneWord = tones[(n + 3) % 8];
    c.flags = 0xFF;
    c.setBusyLockout(n % 3 == 0);
    c.setBeatShift(n % 5 == 0);
    c.setWide(n % 2 == 1);
    c.setHighPower(n % 4 != 0);
    SetChannel(image, n, c);
    SetScan(image, n, n <= 8);
  }
  Options o = GetOptions(image);
  o.scanFunction = 1;
  o.priorityChannel = 1;
  o.revertCode = 1;
  SetOptions(image, o);
  return image;
}

std::mutex& RadioMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& KeptFile() {
  static std::string file;
  return file;
}

std::shared_ptr<SharedRadio>& CurrentRadio() {
  static std::shared_ptr<SharedRadio> radio;
  return radio;
}

}  // namespace

std::string BuiltInRadioFile(const std::string& settingsFolder) {
  return (std::filesystem::path(settingsFolder) / "builtin_radio.dat").string();
}

void KeepBuiltInRadioIn(const std::string& file) {
  std::lock_guard lock(RadioMutex());
  KeptFile() = file;
  // The next use makes the radio afresh from the file, as a new run of the program does.
  CurrentRadio().reset();
}

std::shared_ptr<SharedRadio> MakeBuiltInRadio(const std::string& edition, const std::string& file) {
  // The edition's own start-up image, so that every edition accepts the radio it finds.
  RadioConfig config;
  const Edition& e = EditionFor(edition);
  config.model = e.defaultModel.empty() ? "F8" : e.defaultModel;
  config.memory = e.defaultModel.empty() ? RadioImage() : DemoImage(edition);
  if (!file.empty() && std::filesystem::exists(file)) {
    // What was written before a restart is there again; a file that holds no whole image is passed over.
    LoadedFile kept = LoadParameterFile(file, DefaultImage(config.model));
    if (!kept.message && kept.image.IsWhole()) config.memory = kept.image;
  }
  auto radio = std::make_shared<SharedRadio>(std::move(config));
  if (!file.empty())
    radio->radio.onWriteSession = [file](const RadioImage& memory) { SaveParameterFile(file, memory); };
  return radio;
}

std::shared_ptr<SharedRadio> BuiltInRadio(const std::string& edition) {
  std::lock_guard lock(RadioMutex());
  std::shared_ptr<SharedRadio>& radio = CurrentRadio();
  if (!radio) radio = MakeBuiltInRadio(edition, KeptFile());
  return radio;
}

SimulatedPortMaker BuiltInPorts(const std::string& edition) {
  return [edition](const std::string& display) { return std::make_unique<SimPort>(BuiltInRadio(edition), display); };
}

}  // namespace qtr::sim
