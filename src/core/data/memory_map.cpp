#include "core/data/memory_map.h"

#include <algorithm>
#include <cstdlib>

#include "core/data/codecs.h"
#include "core/data/form_rules.h"

namespace qtr {

namespace {

constexpr int kScanFunction = 0x0260, kPriority = 0x0261, kRevert = 0x0262, kTxPause = 0x0263, kDwell = 0x0264,
              kLookBack = 0x0265, kFeatureA = 0x03C0, kSquelch = 0x03C1, kMonitorKey = 0x03C2, kTimeOut = 0x03C3,
              kFeatureB = 0x03C4, kPreAlert = 0x03C5, kRekey = 0x03C6, kReset = 0x03C7, kVoiceType = 0x03C8,
              kVoiceLanguage = 0x03C9;

// A byte whose two hex digits read as a decimal number; -1 when unavailable.
int DecimalByte(const RadioImage& image, int addr) {
  std::string b = image.Span(addr, 1);
  return b.empty() ? -1 : static_cast<int>(DecToInt(b));
}

int InRange(int value, int low, int high, int fallback = 0) { return value >= low && value <= high ? value : fallback; }

std::string DecimalHex(int value) { return IntToHex(value / 10 * 16 + value % 10, 1); }

}  // namespace

bool IsEmptyRecord(const std::string& hex32) {
  std::string up = ToUpper(hex32);
  return up == std::string(32, 'F') || up == std::string(32, '0');
}

int ChannelAddr(int n) { return kChannelTableAddr + kRecordBytes * (n - 1); }

std::optional<Channel> GetChannel(const RadioImage& image, int n) {
  if (n < 1 || n > kChannelCount) return std::nullopt;
  std::string rec = image.Span(ChannelAddr(n), kRecordBytes);
  if (rec.size() != 32 || IsEmptyRecord(rec)) return std::nullopt;
  Channel c;
  c.rx = BcdFreqToText(rec.substr(0, 8));
  c.tx = ToUpper(rec.substr(8, 8)) == "FFFFFFFF" ? "" : BcdFreqToText(rec.substr(8, 8));
  c.rxToneWord = ToUpper(rec.substr(16, 4));
  c.txToneWord = ToUpper(rec.substr(20, 4));
  c.flags = static_cast<int>(HexToInt(rec.substr(24, 2)));
  c.rxStep = static_cast<int>(HexToInt(rec.substr(26, 2)));
  c.txStep = static_cast<int>(HexToInt(rec.substr(28, 2)));
  return c;
}

std::string EncodeChannelRecord(const Channel& c) {
  std::string rx = TextToBcdFreq(ParseDouble(c.rx));
  if (rx.empty()) return std::string(32, 'F');
  std::string tx = c.tx.empty() ? "FFFFFFFF" : TextToBcdFreq(ParseDouble(c.tx));
  if (tx.empty()) tx = "FFFFFFFF";
  auto tone = [](const std::string& w) { return w.size() == 4 && IsHexText(w) ? ToUpper(w) : std::string("FFFF"); };
  return rx + tx + tone(c.rxToneWord) + tone(c.txToneWord) + IntToHex((c.flags | 0xD8) & 0xFF, 1) +
         IntToHex(c.rxStep & 1, 1) + IntToHex(c.txStep & 1, 1) + "FF";
}

bool SetChannel(RadioImage& image, int n, const Channel& channel) {
  if (n < 1 || n > kChannelCount) return false;
  return image.SetSpan(ChannelAddr(n), EncodeChannelRecord(channel));
}

bool ClearChannel(RadioImage& image, int n) {
  if (n < 1 || n > kChannelCount) return false;
  return image.SetSpan(ChannelAddr(n), std::string(32, 'F'));
}

bool GetScan(const RadioImage& image, int n) { return image.Byte(kScanListAddr + n - 1) > 0; }

bool SetScan(RadioImage& image, int n, bool on) {
  if (n < 1 || n > kChannelCount) return false;
  return image.SetByte(kScanListAddr + n - 1, on ? 1 : 0);
}

int ScanCount(const RadioImage& image) {
  int count = 0;
  for (int n = 1; n <= kChannelCount; ++n) count += GetScan(image, n) ? 1 : 0;
  return count;
}

Options GetOptions(const RadioImage& image) {
  Options o;
  o.scanFunction = InRange(DecimalByte(image, kScanFunction), 0, 2);
  o.priorityChannel = InRange(image.Byte(kPriority), 1, 16);
  o.revertCode = std::max(0, image.Byte(kRevert));
  o.txPause = InRange(image.Byte(kTxPause), 1, 10, 1) - 1;
  o.dwell = InRange(image.Byte(kDwell), 1, 10, 1) - 1;
  int lookBack = image.Byte(kLookBack);
  o.lookBack = lookBack >= 3 && lookBack <= 50 ? lookBack - 2 : 0;
  o.squelch = InRange(DecimalByte(image, kSquelch), 0, 9);
  o.monitorKey = InRange(DecimalByte(image, kMonitorKey), 0, 3);
  o.timeOut = InRange(image.Byte(kTimeOut), 0, 10);
  o.totPreAlert = InRange(image.Byte(kPreAlert), 0, 10);
  o.totRekey = InRange(image.Byte(kRekey), 0, 60);
  o.totReset = InRange(image.Byte(kReset), 0, 15);
  o.voiceType = std::max(0, image.Byte(kVoiceType));
  o.voiceLanguage = std::max(0, image.Byte(kVoiceLanguage));
  o.beep = image.Bit(kFeatureA, 0) == 1;
  o.batterySave = image.Bit(kFeatureA, 1) == 1;
  o.batterySaveRatio = image.Bit(kFeatureA, 4) == 1 ? 1 : 0;
  o.emergencyAlarm = image.Bit(kFeatureA, 5) == 1;
  // One coding both ways: 00 = 180, 10 = 120, 11 = 120+180; 01 (never written) reads as 120.
  int b7 = image.Bit(kFeatureA, 7), b6 = image.Bit(kFeatureA, 6);
  o.tailElimination = (b7 == 1 && b6 == 1) ? kTail120And180 : (b7 == 1 || b6 == 1) ? kTail120 : kTail180;
  o.power = image.Bit(kFeatureB, 2) == 1 ? 2 : image.Bit(kFeatureB, 0) == 1 ? 0 : 1;
  o.disablePowerSwitch = image.Bit(kFeatureB, 1) == 0;
  o.wiredClone = image.Bit(kFeatureB, 3) == 0;
  o.manualAdjust = image.Bit(kFeatureB, 4) == 0;
  return o;
}

bool SetOptions(RadioImage& image, const Options& o) {
  if (!image.IsWhole()) return false;
  image.SetSpan(kScanFunction, DecimalHex(InRange(o.scanFunction, 0, 2)));
  image.SetByte(kPriority, InRange(o.priorityChannel, 1, 16));
  image.SetByte(kRevert, o.revertCode & 0xFF);
  image.SetByte(kTxPause, InRange(o.txPause, 0, 9) + 1);
  image.SetByte(kDwell, InRange(o.dwell, 0, 9) + 1);
  image.SetByte(kLookBack, o.lookBack >= 1 && o.lookBack <= 48 ? o.lookBack + 2 : 0xFF);
  image.SetSpan(kSquelch, DecimalHex(InRange(o.squelch, 0, 9)));
  image.SetSpan(kMonitorKey, DecimalHex(InRange(o.monitorKey, 0, 3)));
  image.SetByte(kTimeOut, InRange(o.timeOut, 0, 10));
  image.SetByte(kPreAlert, InRange(o.totPreAlert, 0, 10));
  image.SetByte(kRekey, InRange(o.totRekey, 0, 60));
  image.SetByte(kReset, InRange(o.totReset, 0, 15));
  image.SetByte(kVoiceType, o.voiceType & 0xFF);
  image.SetByte(kVoiceLanguage, o.voiceLanguage & 0xFF);
  image.SetBit(kFeatureA, 0, o.beep);
  image.SetBit(kFeatureA, 1, o.batterySave);
  image.SetBit(kFeatureA, 4, o.batterySaveRatio == 1);
  image.SetBit(kFeatureA, 5, o.emergencyAlarm);
  image.SetBit(kFeatureA, 7, o.tailElimination != kTail180);
  image.SetBit(kFeatureA, 6, o.tailElimination == kTail120And180);
  image.SetBit(kFeatureB, 2, o.power == 2);
  if (o.power != 2) image.SetBit(kFeatureB, 0, o.power == 0);
  image.SetBit(kFeatureB, 1, !o.disablePowerSwitch);
  image.SetBit(kFeatureB, 3, !o.wiredClone);
  image.SetBit(kFeatureB, 4, !o.manualAdjust);
  return true;
}

int RevertEntry(int code, int generation, bool prioritySet) {
  auto entries = RevertEntries(generation, prioritySet);
  // A byte no entry stores shows entry 0 in generation 1 and "off", the last entry, in generation 2.
  return EntryForCode(entries, code, generation == 1 ? 0 : static_cast<int>(entries.size()) - 1);
}

int RevertCode(int entry, int generation, bool prioritySet, int current) {
  auto entries = RevertEntries(generation, prioritySet);
  if (entry < 0 || entry >= static_cast<int>(entries.size())) return 0;
  // These tables read every byte they do not list as one entry: such a byte showing the chosen entry
  // is kept. With a priority channel only 01..09 mean anything, and the entry's own byte is written.
  bool readsAnyByte = generation == 1 || !prioritySet;
  if (readsAnyByte && current >= 0 && current <= 0xFF && RevertEntry(current, generation, prioritySet) == entry)
    return current;
  return entries[entry].code;
}

BandDescriptor GetBandDescriptor(const RadioImage& image) {
  BandDescriptor d;
  std::string low = image.Span(0x0250, 4);
  if (low.size() == 8 && ToUpper(low) != "FFFFFFFF") {
    d.low = BcdFreqToText(low);
    d.high = BcdFreqToText(image.Span(0x0254, 4));
    d.firstIfMHz = static_cast<double>(DecToInt(ReverseGroups(image.Span(0x0258, 2), 2))) / 100.0;
  }
  d.highSide = image.Byte(0x025C) == 1;
  return d;
}

bool SetBandDescriptor(RadioImage& image, double low, double high, double firstIfMHz, bool highSide) {
  std::string l = TextToBcdFreq(low), h = TextToBcdFreq(high);
  if (l.empty() || h.empty() || firstIfMHz < 0 || firstIfMHz > 99.995) return false;
  std::string ifDigits = FormatDouble("%05.2f", firstIfMHz);
  ifDigits.erase(2, 1);
  return image.SetSpan(0x0250, l + h + ReverseGroups(ifDigits, 2)) && image.SetByte(0x025C, highSide ? 1 : 0);
}

namespace {

int Summary(const RadioImage& image, bool (Channel::*first)() const) {
  bool seenOn = false, seenOff = false;
  for (int n = 1; n <= kChannelCount; ++n)
    if (auto c = GetChannel(image, n)) ((*c).*first)() ? seenOn = true : seenOff = true;
  if (!seenOn && !seenOff) return -1;
  return seenOn && seenOff ? 2 : seenOn ? 0 : 1;
}

}  // namespace

int BandwidthSummary(const RadioImage& image) { return Summary(image, &Channel::wide); }

int PowerSummary(const RadioImage& image) { return Summary(image, &Channel::highPower); }

int CalibrationItemCount(int generation) { return generation == 1 ? kCalibrationItemsGen1 : kCalibrationItemsGen2; }

int CalibrationAddr(int item, int generation) {
  // Items 14..16 moved when the second generation gained its seventeenth item.
  static const int kShared[] = {0x03F7, 0x03FB, 0x03FA, 0x03F3, 0x03FE, 0x03FD, 0x03FC,
                                0x03F0, 0x03F1, 0x03F2, 0x03F4, 0x03F5, 0x03F8, 0x03F9};
  static const int kGen1[] = {0x03EE, 0x03EF};
  static const int kGen2[] = {0x03EC, 0x03F6, 0x03ED};
  if (item < 0 || item >= CalibrationItemCount(generation)) return -1;
  if (item < 14) return kShared[item];
  return generation == 1 ? kGen1[item - 14] : kGen2[item - 14];
}

bool CalibrationInverted(int item) { return item >= 7 && item <= 9; }

std::vector<int> GetCalibration(const RadioImage& image, int generation) {
  std::vector<int> values;
  for (int item = 0; item < CalibrationItemCount(generation); ++item) {
    int b = image.Byte(CalibrationAddr(item, generation));
    if (b < 0) b = 0;
    values.push_back(CalibrationInverted(item) ? 0xFF - b : b);
  }
  return values;
}

bool SetCalibration(RadioImage& image, int generation, const std::vector<int>& values) {
  if (static_cast<int>(values.size()) < CalibrationItemCount(generation)) return false;
  for (int item = 0; item < CalibrationItemCount(generation); ++item) {
    int v = std::clamp(values[static_cast<size_t>(item)], 0, 0xFF);
    if (!image.SetByte(CalibrationAddr(item, generation), CalibrationInverted(item) ? 0xFF - v : v)) return false;
  }
  return true;
}

}  // namespace qtr
