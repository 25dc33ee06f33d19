/*
 * Builds the list of calibration items for a generation and the hex service frames that select,
 * set and address them. AdjustCodes holds one 31-entry table per generation. AdjustItems reads
 * entry i of that table as item i's mode code and entry i + 14 as its value code, and derives each
 * item's flags from its index. SelectFrames, ValueFrame, ChannelFrame and SignallingFrame turn an
 * item, a channel or a signalling entry into frame text. LimitValue, NudgeValue and StepSignalling
 * keep values within their ranges. There is no mutable state.
 */
#include "core/service/adjust_items.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/tones.h"

namespace qtr {

namespace {

// The highest item, 16, reads entry 30. In generation 2 that entry is "5A". Generation 1's last
// item, 15, reads entry 29.
constexpr int kSharedCodeOffset = 14;  // entry i + 14 is the value code of item i
// Measured items get no mode code. Item 14 would otherwise read entry 14 as its mode code.
constexpr int kFirstMeasuredItem = 14;
constexpr int kTwiceSelectedItem = 9;

// Item names: the same text in both generations except where the second column differs.
struct ItemText {
  int gen1;
  int gen2;
};
// Indexed by item number. The last row has no generation-1 text (0).
const ItemText kItemTexts[] = {{6802, 6802}, {6803, 6803}, {6804, 6804}, {6805, 6805}, {6806, 6806}, {6807, 6807},
                               {6808, 6808}, {6809, 6809}, {6810, 6810}, {6836, 6811}, {6812, 6812}, {6813, 6813},
                               {6814, 6814}, {6815, 6815}, {6830, 6832}, {6831, 6833}, {0, 6834}};

// Items 1..3 on this edition and model, items 4..6 in generation 1.
bool IsGrey(int item, Generation generation, const std::string& edition, const std::string& modelCode) {
  // The model code is compared after ToUpper, so "f9" matches as well.
  if (item >= 1 && item <= 3) return edition == "qtr20s1" && ToUpper(modelCode) == "F9";
  if (item >= 4 && item <= 6) return generation == Generation::One;
  return false;
}

}  // namespace

int CalibrationItemText(int item, Generation generation) {
  // An item out of range gives 0, the same as an item without a text.
  if (item < 0 || item >= CalibrationItemCount(generation)) return 0;
  return generation == Generation::One ? kItemTexts[item].gen1 : kItemTexts[item].gen2;
}

const std::vector<std::string> kEnterTestFrames = {"4B1601", "4B1602", "4B1601"};
const std::vector<std::string> kLeaveFrames = {"4B1301", "4B1701", "4B1302", "4B1702"};

const std::vector<std::string>& AdjustCodes(Generation generation) {
  static const std::vector<std::string> kGen1 = {"17", "11", "11", "11", "11", "11", "11", "16", "12", "12", "14",
                                                 "15", "14", "15", "66", "50", "52", "53", "70", "72", "73", "42",
                                                 "4D", "6D", "51", "44", "51", "44", "74", "75", ""};
  static const std::vector<std::string> kGen2 = {"17", "11", "11", "11", "11", "11", "11", "16", "12", "12", "14",
                                                 "15", "14", "15", "66", "50", "55", "54", "70", "72", "73", "42",
                                                 "4D", "6D", "51", "44", "51", "44", "58", "59", "5A"};
  return generation == Generation::One ? kGen1 : kGen2;
}

std::vector<AdjustItem> AdjustItems(Generation generation, const std::string& edition, const std::string& modelCode) {
  const auto& codes = AdjustCodes(generation);
  std::vector<AdjustItem> items;
  for (int i = 0; i < CalibrationItemCount(generation); ++i) {
    AdjustItem it;
    it.index = i;
    // Same lookup as CalibrationItemText, without its bounds check: the loop stays below the item
    // count.
    it.textNumber = generation == Generation::One ? kItemTexts[i].gen1 : kItemTexts[i].gen2;
    it.grey = IsGrey(i, generation, edition, modelCode);
    it.measured = generation == Generation::One && i >= kFirstMeasuredItem;
    // Example of the offset: item 2 gets value code "52" in generation 1 and "55" in generation 2,
    // both from entry 16.
    if (!it.measured) it.modeCode = codes[static_cast<size_t>(i)];
    it.valueCode = codes[static_cast<size_t>(i + kSharedCodeOffset)];
    // Items 12 and 13 get the extra 6E frame ahead of their mode select.
    it.extraSelect = i == 12 || i == 13;
    it.modeSelects = i == kTwiceSelectedItem ? 2 : 1;
    it.inverted = CalibrationInverted(i);
    it.address = CalibrationAddr(i, generation);
    items.push_back(it);
  }
  return items;
}

std::string TestModeWord(Generation generation) {
  return generation == Generation::One ? "48414C4255524E" : "4D4F5256414E45";
}

std::vector<std::string> SelectFrames(const AdjustItem& item) {
  std::vector<std::string> frames;
  // Example: item 9 has mode "12" and two selects, so it gives 4B1201, 4B1202, 4B1201, 4B1202.
  // Items 12 and 13 start with 6E.
  if (item.extraSelect) frames.push_back(kExtraSelectFrame);
  for (int n = 0; n < item.modeSelects; ++n) {
    frames.push_back("4B" + item.modeCode + "01");
    frames.push_back("4B" + item.modeCode + "02");
  }
  return frames;
}

std::string ValueFrame(const AdjustItem& item, int value) {
  int v = LimitValue(value);
  // The value is limited first and then inverted. Item 0 with value 16 gives "6610". Item 7 has
  // value code "42", so value 16 becomes 255 - 16 = 239 and gives "42EF". A typed 300 is limited
  // to 255 first.
  return item.valueCode + IntToHex(item.inverted ? 0xFF - v : v, 1);
}

// Inverted items expect three reply bytes. Their expected text is empty, so any content is
// accepted.
int ValueReplyBytes(const AdjustItem& item) { return item.inverted ? 3 : 1; }

std::string ValueReplyExpected(const AdjustItem& item) { return item.inverted ? "" : "06"; }

std::string ChannelFrame(int channelNumber) {
  // Zero, negative numbers and numbers above 99 all give the no-channel frame.
  if (channelNumber < 1 || channelNumber > 99) return "43FF";
  char digits[3];
  // "%02d" pads with a zero: channel 7 gives "4307". The range check keeps it to two digits, which
  // fit the three-byte buffer with its terminator.
  std::snprintf(digits, sizeof digits, "%02d", channelNumber);
  return std::string("43") + digits;
}

std::string SignallingText(int entry, const std::string& offText) {
  const auto& tones = ToneGroup(1);
  // Entries 1..38 index the tone group from 0, so entry 1 gives the group's first tone.
  if (entry <= 0 || entry >= kSignallingEntries) return offText;
  if (entry == kSignallingEntries - 1) return "D023N";
  return tones[static_cast<size_t>(entry - 1)];
}

std::string SignallingFrame(int entry) {
  // Off and out-of-range entries give 53FFFF, and entry 39 gives 538023. Only entries 1..38 reach
  // the parse below, so the offText passed there is never returned. A text that fails to parse
  // falls back to a default Tone's word.
  if (entry <= 0 || entry >= kSignallingEntries) return "53FFFF";
  if (entry == kSignallingEntries - 1) return "538023";
  // The tone's tenths of a hertz, as its tone word holds them, most significant byte first.
  return "53" + ReverseGroups(Tone::Parse(SignallingText(entry, "")).value_or(Tone()).Word(), 2);
}

// Clamped to 0..39: entry 39 + 1 stays 39, and entry 0 - 1 stays 0.
int StepSignalling(int entry, int delta) { return std::clamp(entry + delta, 0, kSignallingEntries - 1); }

// Wraps at the ends. Value 1 with -1 gives 0, which becomes 255. Value 0 with -1 also gives 255.
// Value 254 with +1 reaches 255 and becomes 0. Inside the range the sum is only limited.
int NudgeValue(int value, int delta) {
  int v = value + delta;
  if (delta < 0 && v <= 0) return 0xFF;
  if (delta > 0 && v >= 0xFF) return 0;
  return LimitValue(v);
}

// A long long takes large typed numbers, which are clamped instead of overflowing int.
int LimitValue(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, 0xFF)); }

std::optional<Frequency> TestTransmitFrequency(int item, const BandLimits& band) {
  // The generation is not checked here; the session calls this only for generation 1. Item 4 maps
  // to (3 % 3) + 1 = 1 and item 6 to 3, the same band positions as items 1 and 3.
  if (item < 1 || item > 6) return std::nullopt;
  // Items 4..6 are the low-power twins of items 1..3 on the same frequencies.
  return BandTestFrequency(band, (item - 1) % 3 + 1);
}

}  // namespace qtr
