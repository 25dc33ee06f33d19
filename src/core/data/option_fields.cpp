/*
 * Describes each option field in one table: the Options member it fills (an int, bool or
 * PowerChoice pointer), its image address and bit mask, how the byte is coded, its combo entries,
 * and the names and keys used for diffs, printing and JSON. The table is built once; rows with a
 * numbered option take their entries from OptionEntries, and a row's count defaults to its entry
 * count. ReadEntry and WriteEntry convert between image bytes and entry indices by coding, EntryOf
 * and SetEntry between Options members and the same indices, so image and Options meet only
 * through entry numbers. EntriesOf picks context-dependent entries, and OptionValueWords turns a
 * stored value into display text.
 */
#include "core/data/option_fields.h"

#include <algorithm>

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/messages.h"

namespace qtr {

namespace {

constexpr int kTextOff = 90028, kTextFlagOff = 90004, kTextFlagOn = 90003, kTextNoPriority = 4098;

using G = OptionGroup;
using J = OptionJson;
using L = OptionList;
using C = OptionCoding;

std::vector<ComboEntry> Numbered(std::initializer_list<int> texts) {
  std::vector<ComboEntry> entries;
  // Each entry's value is its position: Numbered({a, b}) gives values 0 and 1 with empty literal
  // text.
  for (int text : texts) entries.push_back({text, "", static_cast<int>(entries.size())});
  return entries;
}

// Entry 0 is off and entry 1 is on, matching SetEntry, which sets a flag only for entry 1.
const std::vector<ComboEntry> kOnOff = Numbered({kTextFlagOff, kTextFlagOn});

// clang-format off
std::vector<OptionFieldRow> MakeTable() {
  using N = NumberedOption;
  // Several rows share one byte (kFeatureAAddr, kOptionByteAddr) and differ only in mask;
  // WriteEntry merges under the mask so they do not overwrite each other. printAt counts again
  // from 1 in the Scan group.
  std::vector<OptionFieldRow> rows = {
      {.number = &Options::monitorKey, .addr = kMonitorKeyAddr, .coding = C::Decimal,
       .entries = Numbered({kTextOff, 4031, 4032, 4033}), .diffKey = "monitor key", .diffName = 4003,
       .printName = 4003, .printAt = 1, .jsonKey = "monitor_key", .json = J::Word,
       .jsonWords = {"off", "momentary_monitor", "triggered_monitor", "squelch_off"}},
      {.number = &Options::voiceLanguage, .addr = kVoiceLanguageAddr, .coding = C::Raw, .list = L::VoiceLanguage,
       .diffKey = "voice language", .diffName = kMsgDiffVoiceLanguage, .printAt = 16,
       .jsonKey = "voice_language", .json = J::Code},
      {.number = &Options::voiceType, .addr = kVoiceTypeAddr, .coding = C::Raw, .list = L::VoiceType,
       .diffKey = "voice type", .diffName = kMsgDiffVoiceType, .printName = 4066, .printAt = 17,
       .jsonKey = "voice_notification_type", .json = J::Code},
      {.number = &Options::timeOut, .addr = kTimeOutAddr, .numbered = N::TimeOut,
       .diffKey = "time-out", .diffName = 4006, .printName = 4006, .printAt = 2,
       .jsonKey = "time_out_timer_s", .json = J::Value},
      {.number = &Options::totPreAlert, .addr = kPreAlertAddr, .numbered = N::PreAlert,
       .diffKey = "pre-alert", .diffName = 4007, .printName = 4007, .printAt = 3,
       .jsonKey = "tot_pre_alert_s", .json = J::Value},
      {.number = &Options::totRekey, .addr = kRekeyAddr, .numbered = N::Rekey,
       .diffKey = "rekey", .diffName = 4008, .printName = 4008, .printAt = 4,
       .jsonKey = "tot_rekey_time_s", .json = J::Value},
      {.number = &Options::totReset, .addr = kResetAddr, .numbered = N::Reset,
       .diffKey = "reset", .diffName = 4009, .printName = 4009, .printAt = 5,
       .jsonKey = "tot_reset_time_s", .json = J::Value},
      {.number = &Options::squelch, .addr = kSquelchAddr, .coding = C::Decimal, .numbered = N::Squelch,
       .diffKey = "squelch", .diffName = 4010, .printName = 4010, .printAt = 6,
       .jsonKey = "squelch_level", .json = J::Entry},
      {.flag = &Options::beep, .addr = kFeatureAAddr, .mask = kFeatureBeepMask, .coding = C::Bit, .entries = kOnOff,
       .diffKey = "beep", .diffName = 4030, .printName = 4030, .printAt = 12, .jsonKey = "beep", .json = J::Flag},
      {.flag = &Options::batterySave, .addr = kFeatureAAddr, .mask = kFeatureBatterySaveMask, .coding = C::Bit,
       .entries = kOnOff, .diffKey = "battery save", .diffName = 4029, .printName = 4029, .printAt = 10,
       .jsonKey = "battery_save", .json = J::Flag},
      {.number = &Options::batterySaveRatio, .addr = kFeatureAAddr, .mask = kFeatureSaveRatioMask, .coding = C::Bit,
       .entries = {{0, "1:2", 0}, {0, "1:4", 1}}, .diffKey = "battery save ratio", .diffName = 4079,
       .printName = 4079, .printAt = 11, .jsonKey = "battery_save_ratio", .json = J::Word,
       .jsonWords = {"1:2", "1:4"}},
      {.flag = &Options::emergencyAlarm, .addr = kFeatureAAddr, .mask = kFeatureEmergencyMask, .coding = C::Bit,
       .entries = kOnOff, .diffKey = "emergency alarm", .diffName = 4077, .printName = 4077, .printAt = 13,
       .jsonKey = "emergency_alarm", .json = J::Flag},
      {.number = &Options::tailElimination, .addr = kFeatureAAddr, .mask = kFeatureTailMask, .coding = C::Tail,
       .list = L::Tail, .entries = {{0, "120°", 0}, {0, "180°", 1}, {0, "120°+180°", 2}},
       .diffKey = "tail elimination", .diffName = 4078, .printName = 4078, .printAt = 14,
       .jsonKey = "tail_elimination", .json = J::Word, .jsonWords = {"120", "180", "120+180"}},
      {.power = &Options::power, .addr = kOptionByteAddr, .mask = kOptionAllHighMask | kOptionPerChannelPowerMask,
       .coding = C::PowerMode, .entries = Numbered({4037, 4038, 4036}), .diffKey = "power", .diffName = 4012,
       .printName = 4012, .printAt = 8, .jsonKey = "power", .json = J::Word,
       .jsonWords = {"all_high", "all_low", "per_channel"}},
      {.flag = &Options::disablePowerSwitch, .addr = kOptionByteAddr, .mask = kOptionPowerSwitchMask,
       .coding = C::ClearBit, .entries = kOnOff, .diffKey = "disable power switching", .diffName = 4028,
       .printName = 4028, .printAt = 9, .jsonKey = "disable_power_switching", .json = J::Flag},
      {.flag = &Options::wiredClone, .addr = kOptionByteAddr, .mask = kOptionWiredCloneMask, .coding = C::ClearBit,
       .entries = kOnOff, .diffKey = "wired clone", .diffName = 4054, .printName = 4054, .printAt = 15,
       .jsonKey = "wired_clone_mode", .json = J::Flag},
      {.flag = &Options::manualAdjust, .addr = kOptionByteAddr, .mask = kOptionManualAdjustMask,
       .coding = C::ClearBit, .entries = kOnOff, .diffKey = "manual adjust", .diffName = 4053,
       .jsonKey = "manual_adjust_mode", .json = J::Flag},
      {.number = &Options::scanFunction, .addr = kScanFunctionAddr, .coding = C::Decimal,
       .entries = Numbered({kTextOff, 4039, 4040}), .diffKey = "scan mode", .diffName = 4014, .printName = 4014,
       .printAt = 1, .group = G::Scan, .jsonKey = "scan_function", .json = J::Word,
       .jsonWords = {"off", "time_operated", "carrier_operated"}},
      {.number = &Options::priorityChannel, .addr = kPriorityAddr, .count = kChannelCount + 1, .list = L::Priority,
       .diffKey = "priority channel", .diffName = 4015, .printName = 4015, .printAt = 2, .group = G::Scan,
       .jsonKey = "priority_channel", .json = J::ChannelOrNull},
      {.number = &Options::revertCode, .addr = kRevertAddr, .coding = C::Raw, .list = L::Revert,
       .diffKey = "revert channel", .diffName = 4016, .printName = 4016, .printAt = 3, .group = G::Scan,
       .jsonKey = "revert_channel_code", .json = J::RevertCodeEntry},
      {.number = &Options::txPause, .addr = kTxPauseAddr, .offset = 1, .numbered = N::TxPause,
       .diffKey = "tx pause", .diffName = 4017, .printName = 4017, .printAt = 4, .group = G::Scan,
       .jsonKey = "tx_pause_time_s", .json = J::Seconds},
      {.number = &Options::dwell, .addr = kDwellAddr, .offset = 1, .numbered = N::Dwell,
       .diffKey = "dwell", .diffName = 4018, .printName = 4018, .printAt = 5, .group = G::Scan,
       .jsonKey = "scan_dwell_time_s", .json = J::Seconds},
      {.number = &Options::lookBack, .addr = kLookBackAddr, .coding = C::ByteOrFF, .offset = 2,
       .numbered = N::LookBack, .diffKey = "look back", .diffName = 4055, .printName = 4055,
       .printAt = 6, .group = G::Scan, .jsonKey = "look_back_period_s", .json = J::SecondsOrNull},
  };
  for (OptionFieldRow& row : rows) {
    // Numbered rows replace any listed entries; the priority row keeps its explicit count,
    // kChannelCount + 1, one entry for each channel plus entry 0.
    if (row.numbered) row.entries = OptionEntries(*row.numbered);
    if (row.count == 0) row.count = static_cast<int>(row.entries.size());
  }
  return rows;
}
// clang-format on

// Keeps the byte's bits outside mask and puts value's bits inside it.
int Merge(int byte, int mask, int value) { return (byte & ~mask) | (value & mask); }

}  // namespace

const std::vector<OptionFieldRow>& OptionFieldTable() {
  // Built on first use and kept for the program's life, so the row references handed out stay
  // valid.
  static const std::vector<OptionFieldRow> table = MakeTable();
  return table;
}

namespace {

template <class T>
const OptionFieldRow& RowOf(T Options::*field, T Options::*OptionFieldRow::*member) {
  const auto& table = OptionFieldTable();
  return *std::find_if(table.begin(), table.end(), [&](const OptionFieldRow& r) { return r.*member == field; });
}

}  // namespace

const OptionFieldRow& OptionRow(int Options::*field) { return RowOf(field, &OptionFieldRow::number); }
const OptionFieldRow& OptionRow(bool Options::*field) { return RowOf(field, &OptionFieldRow::flag); }
const OptionFieldRow& OptionRow(PowerChoice Options::*field) { return RowOf(field, &OptionFieldRow::power); }

int EntryOf(const OptionFieldRow& row, const Options& o) {
  // A flag reads as 0 or 1 and a power choice as its enum value, the same indices the rows'
  // entries use.
  if (row.flag) return o.*row.flag ? 1 : 0;
  if (row.power) return static_cast<int>(o.*row.power);
  return o.*row.number;
}

void SetEntry(const OptionFieldRow& row, Options& o, int entry) {
  if (row.flag)
    o.*row.flag = entry == 1;
  else if (row.power)
    o.*row.power = PowerChoiceAt(entry);
  else
    o.*row.number = entry;
}

int ReadEntry(const OptionFieldRow& row, const RadioImage& image) {
  int byte = image.Byte(row.addr);
  bool available = byte >= 0;
  auto listed = [&](int entry) { return entry >= 0 && entry < row.count ? entry : 0; };
  switch (row.coding) {
    // With the byte unavailable, both bit codings read as 0.
    case C::Bit: return available && (byte & row.mask) ? 1 : 0;
    case C::ClearBit: return available && !(byte & row.mask) ? 1 : 0;
    case C::Decimal: {
      // The byte's hex digits are read as a decimal number, so 0x12 reads as entry 12; an entry
      // out of the row's range reads as 0.
      std::string hex = image.Span(row.addr, 1);
      return hex.empty() ? 0 : listed(static_cast<int>(DecToInt(hex)));
    }
    case C::Byte: return available ? listed(byte - row.offset) : 0;
    // The offset is taken off first: with offset 2, byte 05 reads as entry 3. FF lands past the
    // list and reads as 0.
    case C::ByteOrFF: return available && byte - row.offset >= 1 ? listed(byte - row.offset) : 0;
    // Raw rows return the stored byte itself, 0 when it is unavailable.
    case C::Raw: return std::max(0, byte);
    case C::Tail: {
      if (!available) byte = 0;
      bool with120 = byte & kFeatureTail120Mask, both = byte & kFeatureTailBothMask;
      // Both bits give 120+180, either bit alone gives 120, neither gives 180.
      return with120 && both ? kTail120And180 : with120 || both ? kTail120 : kTail180;
    }
    case C::PowerMode: {
      if (!available) byte = 0;
      // The per-channel bit wins over the all-high bit.
      PowerChoice choice = byte & kOptionPerChannelPowerMask ? PowerChoice::PerChannel
                           : byte & kOptionAllHighMask       ? PowerChoice::AllHigh
                                                             : PowerChoice::AllLow;
      return static_cast<int>(choice);
    }
  }
  // Reached only for a coding value the switch does not name.
  return 0;
}

bool WriteEntry(const OptionFieldRow& row, RadioImage& image, int entry) {
  int byte = image.Byte(row.addr);
  // Nothing is written when the byte is unavailable.
  if (byte < 0) return false;
  bool listed = entry >= 0 && entry < row.count;
  int value = 0;
  switch (row.coding) {
    case C::Bit: value = entry == 1 ? row.mask : 0; break;
    case C::ClearBit: value = entry == 1 ? 0 : row.mask; break;
    case C::Decimal: {
      int e = listed ? entry : 0;
      // Writes the entry as two decimal digits in one byte: entry 12 becomes 0x12 (18), the
      // reverse of the Decimal read.
      value = e / 10 * 16 + e % 10;
      break;
    }
    case C::Byte: value = (listed ? entry : 0) + row.offset; break;
    // Entry 0 or an unlisted entry stores FF; otherwise the offset is added back, so entry 3 with
    // offset 2 stores 05.
    case C::ByteOrFF: value = listed && entry >= 1 ? entry + row.offset : 0xFF; break;
    case C::Raw: value = entry & 0xFF; break;
    case C::Tail:
      // Entry 120 sets only the 120 bit and 120+180 sets both, so the Tail read returns the same
      // entry.
      value = (entry != kTail180 ? kFeatureTail120Mask : 0) | (entry == kTail120And180 ? kFeatureTailBothMask : 0);
      break;
    case C::PowerMode:
      // Per channel leaves the all-high bit as it was.
      switch (PowerChoiceAt(entry)) {
        // All high clears the per-channel bit, because the mask covers both bits.
        case PowerChoice::AllHigh: value = kOptionAllHighMask; break;
        case PowerChoice::AllLow: value = 0; break;
        case PowerChoice::PerChannel: value = byte | kOptionPerChannelPowerMask; break;
      }
      break;
  }
  // Bits outside the row's mask keep their stored value.
  return image.SetByte(row.addr, Merge(byte, row.mask, value));
}

std::vector<ComboEntry> EntriesOf(const OptionFieldRow& row, const OptionListContext& c) {
  switch (row.list) {
    case L::Fixed: return row.entries;
    case L::Tail: {
      // Editions with dalvoLabels get the same entries with every degree sign removed: "120°+180°"
      // becomes "120+180".
      if (!EditionFor(c.edition).dalvoLabels) return row.entries;
      std::vector<ComboEntry> plain = row.entries;
      const std::string degree = "°";
      for (ComboEntry& e : plain)
        for (size_t at = e.text.find(degree); at != std::string::npos; at = e.text.find(degree))
          e.text.erase(at, degree.size());
      return plain;
    }
    case L::VoiceLanguage: return VoiceLanguageEntries(c.edition, c.modelCode, c.bandKey);
    case L::VoiceType: return VoiceTypeEntries(c.edition, c.modelCode, c.bandKey);
    // Without an image the list holds only the no-priority entry.
    case L::Priority: return c.image ? PriorityEntries(*c.image) : Numbered({kTextNoPriority});
    case L::Revert: return RevertEntries(c.generation, c.prioritySet);
  }
  return row.entries;
}

std::string OptionValueWords(const OptionFieldRow& row, const Options& o, const OptionListContext& context,
                             const std::function<std::string(int)>& text, bool hexUnlisted) {
  auto words = [&](const ComboEntry& e) { return e.textNumber ? text(e.textNumber) : e.text; };
  int entry = EntryOf(row, o);
  switch (row.list) {
    case L::Priority:
      // Any channel number, scanned or not, as it is stored.
      return entry ? std::to_string(entry) : text(kTextNoPriority);
    case L::Revert: {
      OptionListContext c = context;
      // Whether a priority channel is set is taken from these options, not from the caller's
      // context, so the revert list matches the values shown.
      c.prioritySet = o.priorityChannel != 0;
      auto entries = EntriesOf(row, c);
      return words(entries[static_cast<size_t>(RevertEntry(entry, c.generation, c.prioritySet))]);
    }
    case L::VoiceLanguage:
    case L::VoiceType: {
      auto entries = EntriesOf(row, context);
      // Looks the stored code up among the entries' values; -1 when it is not listed.
      int index = EntryForCode(entries, entry, -1);
      if (index < 0 && hexUnlisted) return IntToHex(entry, 1);
      if (entries.empty()) return std::to_string(entry);
      // The entry the box falls back to.
      if (index < 0) index = std::min<int>(1, static_cast<int>(entries.size()) - 1);
      return words(entries[static_cast<size_t>(index)]);
    }
    case L::Fixed:
    case L::Tail: {
      auto entries = EntriesOf(row, context);
      // An index outside the list prints as the bare number.
      if (entry < 0 || entry >= static_cast<int>(entries.size())) return std::to_string(entry);
      return words(entries[static_cast<size_t>(entry)]);
    }
  }
  return std::to_string(entry);
}

int PrintNameOf(const OptionFieldRow& row, const OptionListContext& context) {
  // The voice language row's print name depends on edition and model; every other row uses its
  // fixed printName.
  if (row.list == L::VoiceLanguage) return VoiceLanguageLabel(context.edition, context.modelCode);
  return row.printName;
}

}  // namespace qtr
