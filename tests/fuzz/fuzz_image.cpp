// Any 1 KiB image through every accessor the views, the printout and the writer use: decoding never
// fails, and storing a field's decoded value again changes nothing outside that field's bytes and bits.
#include <QDateTime>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/app/app_state.h"
#include "core/app/link_state.h"
#include "core/data/codecs.h"
#include "core/data/form_rules.h"
#include "core/data/memory_map.h"
#include "core/link/write_operation.h"
#include "core/service/service_channels.h"
#include "fuzz_support.h"
#include "print/config_printout.h"

using namespace qtr;

namespace {

using Spans = std::vector<std::pair<int, int>>;  // address, byte count

// Every byte outside the spans is as it was. Called about seventy times an input: equal characters are
// passed at once, and only a differing one is looked at closer.
bool SameOutside(const RadioImage& before, const RadioImage& after, const Spans& spans) {
  const std::string &a = before.text(), &b = after.text();
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // the usual case, in one comparison of the whole text
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i] ||
        std::toupper(static_cast<unsigned char>(a[i])) == std::toupper(static_cast<unsigned char>(b[i])))
      continue;
    int addr = static_cast<int>(i / 2);
    bool inside = false;
    for (auto [at, len] : spans) inside = inside || (addr >= at && addr < at + len);
    if (!inside) return false;
  }
  return true;
}

// Stores a decoded value with set; nothing outside spans may change, and unless the field snaps its
// value (stable false) a second round changes nothing.
template <typename Set>
void Restore(const RadioImage& image, const Spans& spans, Set set, bool stable = true) {
  RadioImage once = image;
  set(once, image);
  FUZZ_CHECK(SameOutside(image, once, spans));
  RadioImage twice = once;
  set(twice, once);
  FUZZ_CHECK(SameOutside(once, twice, spans));
  // Both come from the same setter, in the same letter case: the plain text comparison is the cheap one.
  if (stable) FUZZ_CHECK(twice.text() == once.text());
}

void Fields(const RadioImage& image, Generation generation) {
  for (int n = 1; n <= kChannelCount; ++n) {
    // A record whose receive frequency does not decode is stored as an empty channel, as is an empty one.
    Restore(image, {{ChannelAddr(n), kRecordBytes}}, [n](RadioImage& out, const RadioImage& in) {
      auto channel = GetChannel(in, n);
      FUZZ_CHECK(channel ? SetChannel(out, n, *channel) : ClearChannel(out, n));
    });
    Restore(image, {{kScanListAddr + n - 1, 1}},
            [n](RadioImage& out, const RadioImage& in) { FUZZ_CHECK(SetScan(out, n, GetScan(in, n))); });
  }
  // The option bytes; in the two feature bytes only the bits of their fields.
  const int featureA = 0x03C0, featureB = 0x03C4;
  Restore(image, {{0x0260, 6}, {featureA, 10}}, [&](RadioImage& out, const RadioImage& in) {
    FUZZ_CHECK(SetOptions(out, GetOptions(in)));
    FUZZ_CHECK((out.Byte(featureA) & 0x0C) == (in.Byte(featureA) & 0x0C));
    FUZZ_CHECK((out.Byte(featureB) & 0xE0) == (in.Byte(featureB) & 0xE0));
  });
  // Decoded values survive a store: an entry stored as its neighbour (an off-by-one of an option list)
  // reads back as another value. Stored over an image of other values too, so each field is written.
  Options options = GetOptions(image);
  RadioImage stored = image;
  FUZZ_CHECK(SetOptions(stored, options));
  FUZZ_CHECK(GetOptions(stored) == options);
  static const RadioImage blank(std::string(2 * kImageBytes, 'F'));
  RadioImage fresh = blank;
  FUZZ_CHECK(SetOptions(fresh, options));
  FUZZ_CHECK(GetOptions(fresh) == options);
  // A store of only what changed leaves every other byte, also one no list offers.
  Options changed = options;
  changed.squelch = (options.squelch + 1) % 10;
  changed.beep = !options.beep;
  RadioImage updated = image;
  FUZZ_CHECK(UpdateOptions(updated, changed));
  FUZZ_CHECK(GetOptions(updated) == changed);
  FUZZ_CHECK(SameOutside(image, updated, {{kSquelchAddr, 1}, {featureA, 1}}));
  FUZZ_CHECK((updated.Byte(featureA) & 0xFE) == (image.Byte(featureA) & 0xFE));
  Restore(
      image, {{kTestChannelTableAddr, kChannelCount * kRecordBytes}},
      [generation](RadioImage& out, const RadioImage& in) {
        FUZZ_CHECK(SetTestChannels(out, GetTestChannels(in), generation));
      },
      false);  // the step flag follows the frequency before snapping: 400.00020 and 400.00000 differ
  BandDescriptor band = GetBandDescriptor(image);
  if (band.set)
    Restore(image, {{kBandDescriptorAddr, kBandDescriptorBytes}},
            [](RadioImage& out, const RadioImage& in) { SetBandDescriptor(out, GetBandDescriptor(in)); });
  for (bool priority : {false, true})
    for (int entry = 0; entry < 12; ++entry) {
      int code = RevertCode(entry, generation, priority, GetOptions(image).revertCode);
      if (code != 0) FUZZ_CHECK(RevertEntry(code, generation, priority) == entry);
    }
  int bandwidth = BandwidthSummary(image);
  FUZZ_CHECK(bandwidth >= -1 && bandwidth <= 2);
  // A summary is a choice that leaves the channels as they are.
  if (std::optional<PowerChoice> power = PowerSummary(image)) {
    RadioImage applied = image;
    ApplyPowerChoice(applied, *power);
    FUZZ_CHECK(applied == image);
  }
}

// What the desktop shows, prints and writes from the image.
void Uses(const RadioImage& image, Generation generation) {
  static const AppState base = [] {
    AppState s;
    s.edition = "qtr20p";
    s.profile = Profile(QTR_SOURCE_DIR "/res");
    s.textBase = kEnglishBase;
    s.profile.setTextBase(kEnglishBase);
    s.serviceUnlocked = true;
    s.LoadText(1);  // language.sys read once: every copy shares the texts
    return s;
  }();
  // One state for every input (a copy per input cost more than the checks), one fixed print time.
  static AppState state = base;
  static const QDateTime printedAt = QDateTime::fromSecsSinceEpoch(1797120000, Qt::UTC);
  state.SetImage(image, generation, "", false);
  print::ConfigPrintout printout(state, printedAt);
  FUZZ_CHECK(!printout.blocks().empty());

  RadioImage prepared = image;
  PrepareForGeneration(prepared, generation);
  FUZZ_CHECK(SameOutside(image, prepared, {{kChannelTableAddr, kChannelCount * kRecordBytes}}));
  WriteSnapshot snapshot = SnapshotForWrite(state);
  int frames = 0;
  LinkCallbacks log;
  log.logLine = [&frames](const std::string& line) { frames += line.rfind("S:57", 0) == 0; };
  WriteResult dry = DryRunWrite(snapshot, log);
  FUZZ_CHECK(dry.ok() && frames == kWriteBlocks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Generation generation = data[0] & 1 ? Generation::One : Generation::Two;
  std::string hex;
  static const char* digits = "0123456789ABCDEF";
  for (int i = 0; i < kImageBytes; ++i) {
    int b = static_cast<size_t>(i) + 1 < size ? data[i + 1] : 0xFF;
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  RadioImage image(hex);
  Fields(image, generation);
  Uses(image, generation);
  return 0;
}
