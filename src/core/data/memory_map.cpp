/*
 * Reads and writes the fixed-address fields of a radio image through its hex-text spans. Channel
 * and test-channel records share one 16-byte layout: Field cuts a record's hex text,
 * DecodeFrequencies and GetChannel decode it, and EncodeRecord builds it back with forced filler
 * and flag bits. Option fields are read and written row by row through the option field table.
 * UpdateOptions writes only the rows that changed, so bytes holding values no entry stores survive
 * unrelated edits. The revert box, band descriptor and calibration items each map entries or
 * values to their bytes, with calibration addresses depending on the generation.
 */
#include "core/data/memory_map.h"

#include <algorithm>

#include "core/data/codecs.h"
#include "core/data/form_rules.h"
#include "core/data/option_fields.h"

namespace qtr {

namespace {

constexpr Frequency kFirstIfUnit = Frequency::Units(1000);  // 10 kHz
const std::string kNoFrequency = "FFFFFFFF";
// Sixteen FF bytes as hex text, two characters a byte.
const std::string kEmptyRecord(2 * kRecordBytes, 'F');

// bytes at offset of a record's hex text; "" beyond its end.
std::string Field(const std::string& record, int offset, int bytes) {
  // Two hex characters per byte; substr clips at the end, so a short record gives a short or empty
  // field rather than failing.
  size_t at = 2 * static_cast<size_t>(offset);
  return at < record.size() ? record.substr(at, 2 * static_cast<size_t>(bytes)) : "";
}

// Frequencies and step flags of a record; the transmit frequency is absent when its bytes are FF.
Channel DecodeFrequencies(const std::string& record) {
  Channel c;
  c.rx = Frequency::FromBcd(Field(record, kRecordRxOffset, 4));
  std::string tx = Field(record, kRecordTxOffset, 4);
  // Compared uppercased, so "ffffffff" also means no transmit frequency.
  if (ToUpper(tx) != kNoFrequency) c.tx = Frequency::FromBcd(tx);
  // The whole step byte is kept; readers such as the diff's Step look only at bit 0.
  c.rxStep = static_cast<int>(HexToInt(Field(record, kRecordRxStepOffset, 1)));
  c.txStep = static_cast<int>(HexToInt(Field(record, kRecordTxStepOffset, 1)));
  return c;
}

// k counts from 1: k = 1 is 0110, k = 16 is 0200.
int TestChannelAddr(int k) { return kTestChannelTableAddr + kRecordBytes * (k - 1); }

}  // namespace

// Only 32 characters of all F or all 0 match, in either case.
bool IsEmptyRecord(const std::string& hex32) {
  std::string up = ToUpper(hex32);
  return up == std::string(32, 'F') || up == std::string(32, '0');
}

int ChannelAddr(int n) { return kChannelTableAddr + kRecordBytes * (n - 1); }

std::optional<Channel> GetChannel(const RadioImage& image, int n) {
  if (n < 1 || n > kChannelCount) return std::nullopt;
  std::string rec = image.Span(ChannelAddr(n), kRecordBytes);
  // A span shorter than a record, as from an image that does not hold those bytes, gives no
  // channel.
  if (rec.size() != kEmptyRecord.size() || IsEmptyRecord(rec)) return std::nullopt;
  Channel c = DecodeFrequencies(rec);
  // Tone words stay as undecoded hex text.
  c.rxToneWord = ToUpper(Field(rec, kRecordRxToneOffset, 2));
  c.txToneWord = ToUpper(Field(rec, kRecordTxToneOffset, 2));
  c.flags = static_cast<int>(HexToInt(Field(rec, kRecordFlagsOffset, 1)));
  return c;
}

namespace {

// A test-channel record keeps what the technician typed, 0 and frequencies below 10 MHz included.
constexpr Frequency kLowestTestFrequency;

// An unstorable receive frequency empties the whole record, dropping transmit frequency, tones and
// flags. An unstorable transmit frequency becomes FFFFFFFF, and a tone word that is not four hex
// characters becomes FFFF. Flags are ORed with D8 and only bit 0 of each step is kept; the parts
// add up to 32 hex characters.
std::string EncodeRecord(const Channel& c, Frequency lowest) {
  std::string rx = c.rx.ToBcd(lowest);
  if (rx.empty()) return kEmptyRecord;
  std::string tx = c.tx ? c.tx->ToBcd(lowest) : "";
  if (tx.empty()) tx = kNoFrequency;
  auto tone = [](const std::string& w) { return w.size() == 4 && IsHexText(w) ? ToUpper(w) : std::string("FFFF"); };
  return rx + tx + tone(c.rxToneWord) + tone(c.txToneWord) + IntToHex((c.flags | kFlagsAlwaysSet) & 0xFF, 1) +
         IntToHex(c.rxStep & 1, 1) + IntToHex(c.txStep & 1, 1) + "FF";
}

}  // namespace

// A channel record is encoded with a lowest storable frequency of 10 MHz.
std::string EncodeChannelRecord(const Channel& c) { return EncodeRecord(c, Frequency::MHz(10)); }

bool SetChannel(RadioImage& image, int n, const Channel& channel) {
  if (n < 1 || n > kChannelCount) return false;
  return image.SetSpan(ChannelAddr(n), EncodeChannelRecord(channel));
}

bool ClearChannel(RadioImage& image, int n) {
  if (n < 1 || n > kChannelCount) return false;
  return image.SetSpan(ChannelAddr(n), kEmptyRecord);
}

// The two frequencies are written independently, each with its step byte stored as its low 8 bits.
// The result is true for a valid n even when neither frequency could be stored.
bool SetChannelFrequencies(RadioImage& image, int n, const Channel& c) {
  if (n < 1 || n > kChannelCount) return false;
  int addr = ChannelAddr(n);
  auto store = [&](Frequency f, int offset, int step, int stepOffset) {
    std::string bcd = f.ToBcd();
    if (bcd.empty()) return;
    image.SetSpan(addr + offset, bcd);
    image.SetByte(addr + stepOffset, step & 0xFF);
  };
  store(c.rx, kRecordRxOffset, c.rxStep, kRecordRxStepOffset);
  if (c.tx) store(*c.tx, kRecordTxOffset, c.txStep, kRecordTxStepOffset);
  return true;
}

bool SetChannelHighPower(RadioImage& image, int n, bool high) {
  // An empty record is refused before the bit is set, so it never gains a flag bit.
  return GetChannel(image, n) && image.SetBit(ChannelAddr(n) + kRecordFlagsOffset, kFlagHighPowerBit, high);
}

bool SetChannelWide(RadioImage& image, int n, bool wide) {
  // The stored bit is the narrow bit, the inverse of wide.
  return GetChannel(image, n) && image.SetBit(ChannelAddr(n) + kRecordFlagsOffset, kFlagNarrowBit, !wide);
}

// The table becomes 16 empty records of FF. The whole 256-byte scan area, not just the 16 scan
// bytes, becomes 00.
void ClearChannelTable(RadioImage& image) {
  image.SetSpan(kChannelTableAddr, RepeatToLength("FF", 2 * kChannelCount * kRecordBytes));
  image.SetSpan(kScanListAddr, RepeatToLength("00", 2 * kScanAreaBytes));
}

std::optional<Channel> GetTestChannelRecord(const RadioImage& image, int k) {
  if (k < 1 || k > kChannelCount) return std::nullopt;
  std::string rec = image.Span(TestChannelAddr(k), kRecordBytes);
  // Only the first 8 bytes are checked. A test record is unset when both frequencies are FF, and
  // an all-00 record still decodes, unlike a channel record.
  if (rec.size() != kEmptyRecord.size() || ToUpper(rec.substr(0, 16)) == kNoFrequency + kNoFrequency)
    return std::nullopt;
  return DecodeFrequencies(rec);
}

bool SetTestChannelRecord(RadioImage& image, int k, const std::optional<Channel>& record) {
  if (k < 1 || k > kChannelCount) return false;
  if (!record) return image.SetSpan(TestChannelAddr(k), kEmptyRecord);
  // Only frequencies and steps are copied. Tones default to FFFF and flags to FF, which the ORed
  // D8 leaves FF.
  Channel c;
  c.rx = record->rx;
  c.tx = record->tx;
  c.rxStep = record->rxStep;
  c.txStep = record->txStep;
  return image.SetSpan(TestChannelAddr(k), EncodeRecord(c, kLowestTestFrequency));
}

bool IsTestFrequencyStorable(Frequency f) { return !f.ToBcd(kLowestTestFrequency).empty(); }

// n is not range-checked; a byte the image does not hold reads as not scanned.
bool GetScan(const RadioImage& image, int n) { return image.Byte(kScanListAddr + n - 1) > 0; }

bool SetScan(RadioImage& image, int n, bool on) {
  if (n < 1 || n > kChannelCount) return false;
  // A scanned channel is always stored as 01, whatever non-zero byte it held.
  return image.SetByte(kScanListAddr + n - 1, on ? 1 : 0);
}

int ScanCount(const RadioImage& image) {
  int count = 0;
  for (int n = 1; n <= kChannelCount; ++n) count += GetScan(image, n) ? 1 : 0;
  return count;
}

Options GetOptions(const RadioImage& image) {
  Options o;
  for (const OptionFieldRow& row : OptionFieldTable()) SetEntry(row, o, ReadEntry(row, image));
  return o;
}

bool SetOptions(RadioImage& image, const Options& o) {
  // An image that is not whole is refused before anything is written.
  if (!image.IsWhole()) return false;
  for (const OptionFieldRow& row : OptionFieldTable()) WriteEntry(row, image, EntryOf(row, o));
  return true;
}

bool UpdateOptions(RadioImage& image, const Options& o, const Options& from) {
  if (!image.IsWhole()) return false;
  // An unchanged entry is never written back, so its byte keeps any value no entry stores.
  for (const OptionFieldRow& row : OptionFieldTable())
    if (EntryOf(row, o) != EntryOf(row, from)) WriteEntry(row, image, EntryOf(row, o));
  return true;
}

// Works by round trip: a copy gets the decoded options written back. If that changes the masked
// bits at addr, the byte held a value no entry produces. It gives nothing for an image SetOptions
// refuses and for a byte the image does not hold.
std::optional<int> UnlistedOptionByte(const RadioImage& image, int addr, int mask) {
  RadioImage stored = image;
  if (!SetOptions(stored, GetOptions(image))) return std::nullopt;
  int held = image.Byte(addr);
  if (held < 0 || (held & mask) == (stored.Byte(addr) & mask)) return std::nullopt;
  return held;
}

bool UpdateOptions(RadioImage& image, const Options& o) { return UpdateOptions(image, o, GetOptions(image)); }

int RevertEntry(int code, Generation generation, bool prioritySet) {
  auto entries = RevertEntries(generation, prioritySet);
  // A byte no entry stores shows entry 0 in generation 1 and "off", the last entry, in generation 2.
  return EntryForCode(entries, code, generation == Generation::One ? 0 : static_cast<int>(entries.size()) - 1);
}

// An entry outside the box gives 0.
int RevertCode(int entry, Generation generation, bool prioritySet, int current) {
  auto entries = RevertEntries(generation, prioritySet);
  if (entry < 0 || entry >= static_cast<int>(entries.size())) return 0;
  // These tables read every byte they do not list as one entry: such a byte showing the chosen entry
  // is kept. With a priority channel only 01..09 mean anything, and the entry's own byte is written.
  bool readsAnyByte = generation == Generation::One || !prioritySet;
  // The default current of -1 skips the keep-current step.
  if (readsAnyByte && current >= 0 && current <= 0xFF && RevertEntry(current, generation, prioritySet) == entry)
    return current;
  return entries[entry].code;
}

// Offsets are taken relative to 0250. Without a readable lowest frequency, set stays false and
// high and firstIf keep their defaults. The first IF's two bytes are reversed and read as decimal:
// bytes 55 10 give "1055", that is 1055 x 10 kHz = 10.55 MHz.
BandDescriptor DecodeBandDescriptor(const std::string& hex26) {
  BandDescriptor d;
  auto field = [&](int addr, int bytes) { return Field(hex26, addr - kBandDescriptorAddr, bytes); };
  std::string low = field(kBandLowAddr, 4);
  if (low.size() == 8 && ToUpper(low) != kNoFrequency) {
    d.set = true;
    d.low = Frequency::FromBcd(low);
    d.high = Frequency::FromBcd(field(kBandHighAddr, 4));
    d.firstIf = Frequency::Units(DecToInt(ReverseGroups(field(kFirstIfAddr, 2), 2)) * kFirstIfUnit.units());
  }
  std::string side = field(kOscillatorSideAddr, 1);
  // Read even when set is false; only exactly 01 means high side.
  d.highSide = side.size() == 2 && IsHexText(side) && HexToInt(side) == 1;
  return d;
}

BandDescriptor GetBandDescriptor(const RadioImage& image) {
  return DecodeBandDescriptor(image.Span(kBandDescriptorAddr, kBandDescriptorBytes));
}

std::string EncodeBandDescriptor(const BandDescriptor& d) {
  std::string low = d.low.ToBcd(), high = d.high.ToBcd();
  // Rounded to the nearest 10 kHz: 10.705 MHz is 1070500 units, and (1070500 + 500) / 1000 = 1071,
  // stored as "1071" reversed into "7110". Values from 99.995 MHz up round past 9999 and are
  // refused.
  long long firstIf = (d.firstIf.units() + kFirstIfUnit.units() / 2) / kFirstIfUnit.units();
  if (low.empty() || high.empty() || d.firstIf.units() < 0 || firstIf > 9999) return "";
  std::string ifDigits = std::to_string(firstIf);
  ifDigits.insert(0, 4 - ifDigits.size(), '0');
  // 8 + 8 + 4 + 4 + 2 hex characters make the 13 descriptor bytes.
  return low + high + ReverseGroups(ifDigits, 2) + "FFFF" + (d.highSide ? "01" : "00");
}

bool SetBandDescriptor(RadioImage& image, const BandDescriptor& descriptor) {
  std::string hex = EncodeBandDescriptor(descriptor);
  if (hex.empty()) return false;
  // The first span covers 0250..0259 (20 hex characters); the side byte is taken from character
  // 24. This leaves 025A..025B untouched.
  int sideOffset = 2 * (kOscillatorSideAddr - kBandDescriptorAddr);
  return image.SetSpan(kBandDescriptorAddr, hex.substr(0, 2 * (kFirstIfAddr + 2 - kBandDescriptorAddr))) &&
         image.SetSpan(kOscillatorSideAddr, hex.substr(sideOffset, 2));
}

namespace {

// Only used channels count. 0 means every one has the property, 1 none, 2 mixed and -1 no used
// channel; for power these match PowerChoice's AllHigh, AllLow and PerChannel values.
int Summary(const RadioImage& image, bool (Channel::*first)() const) {
  bool seenOn = false, seenOff = false;
  for (int n = 1; n <= kChannelCount; ++n)
    if (auto c = GetChannel(image, n)) ((*c).*first)() ? seenOn = true : seenOff = true;
  if (!seenOn && !seenOff) return -1;
  return seenOn && seenOff ? 2 : seenOn ? 0 : 1;
}

}  // namespace

int BandwidthSummary(const RadioImage& image) { return Summary(image, &Channel::wide); }

std::optional<PowerChoice> PowerSummary(const RadioImage& image) {
  int summary = Summary(image, &Channel::highPower);
  if (summary < 0) return std::nullopt;
  return static_cast<PowerChoice>(summary);
}

int CalibrationItemCount(Generation generation) {
  return generation == Generation::One ? kCalibrationItemsGen1 : kCalibrationItemsGen2;
}

int CalibrationAddr(int item, Generation generation) {
  // Items 14..16 moved when the second generation gained its seventeenth item.
  static const int kShared[] = {0x03F7, 0x03FB, 0x03FA, 0x03F3, 0x03FE, 0x03FD, 0x03FC,
                                0x03F0, 0x03F1, 0x03F2, 0x03F4, 0x03F5, 0x03F8, 0x03F9};
  static const int kGen1[] = {0x03EE, 0x03EF};
  static const int kGen2[] = {0x03EC, 0x03F6, 0x03ED};
  if (item < 0 || item >= CalibrationItemCount(generation)) return -1;
  if (item < 14) return kShared[item];
  return generation == Generation::One ? kGen1[item - 14] : kGen2[item - 14];
}

// Items are counted from 0, so the inverted ones sit at 03F0..03F2.
bool CalibrationInverted(int item) { return item >= 7 && item <= 9; }

std::vector<int> GetCalibration(const RadioImage& image, Generation generation) {
  std::vector<int> values;
  for (int item = 0; item < CalibrationItemCount(generation); ++item) {
    int b = image.Byte(CalibrationAddr(item, generation));
    // A byte the image does not hold counts as 0 before inversion, so an inverted item then reads
    // 255.
    if (b < 0) b = 0;
    values.push_back(CalibrationInverted(item) ? 0xFF - b : b);
  }
  return values;
}

bool SetCalibration(RadioImage& image, Generation generation, const std::vector<int>& values) {
  // Extra values are ignored; too few write nothing.
  if (static_cast<int>(values.size()) < CalibrationItemCount(generation)) return false;
  for (int item = 0; item < CalibrationItemCount(generation); ++item) {
    // Out-of-range values are clamped: 300 is stored as 255, and as 00 for an inverted item.
    int v = std::clamp(values[static_cast<size_t>(item)], 0, 0xFF);
    // Writing stops at the first refused byte, leaving earlier items already written.
    if (!image.SetByte(CalibrationAddr(item, generation), CalibrationInverted(item) ? 0xFF - v : v)) return false;
  }
  return true;
}

}  // namespace qtr
