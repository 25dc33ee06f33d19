/*
 * Gives each numbered option a scale of codes and turns a stored code into its value, its shown
 * text and the entries of its box. OptionEntries calls OptionValueText, which calls OptionValue,
 * and each looks the option up in ScaleOf, so a change to one scale reaches values, texts and
 * boxes alike.
 */
#include "core/data/option_lists.h"

#include "core/messages.h"

namespace qtr {

// The scales are built once and returned by reference. With offAtZero, code c from 1 up is first +
// (c - 1) * step: TimeOut code 10 is 30 + 9 * 30 = 300, and LookBack code 48 is 3 + 47 = 50
// tenths.
const OptionScale& ScaleOf(NumberedOption option) {
  // clang-format off
  static const OptionScale kTimeOut {11, true,  30, 30, false};  // off, 30 .. 300 s
  static const OptionScale kPreAlert{11, true,   1,  1, false};  // off, 1 .. 10 s
  static const OptionScale kRekey   {61, true,   1,  1, false};  // off, 1 .. 60 s
  static const OptionScale kReset   {16, true,   1,  1, false};  // off, 1 .. 15 s
  static const OptionScale kSquelch {10, false,  0,  1, false};  // 0 .. 9
  static const OptionScale kScanTime{10, false,  5,  5, true};   // 0.5 .. 5.0 s
  static const OptionScale kLookBack{49, true,   3,  1, true};   // off, 0.3 .. 5.0 s
  // clang-format on
  switch (option) {
    case NumberedOption::TimeOut: return kTimeOut;
    case NumberedOption::PreAlert: return kPreAlert;
    case NumberedOption::Rekey: return kRekey;
    case NumberedOption::Reset: return kReset;
    case NumberedOption::Squelch: return kSquelch;
    case NumberedOption::TxPause:
    // TxPause and Dwell share the one scan-time scale.
    case NumberedOption::Dwell: return kScanTime;
    case NumberedOption::LookBack: return kLookBack;
  }
  // Reached only for a value outside the enum's named members.
  return kSquelch;
}

int OptionValue(NumberedOption option, int code) {
  const OptionScale& s = ScaleOf(option);
  if (s.offAtZero && code == 0) return 0;
  return s.first + (code - (s.offAtZero ? 1 : 0)) * s.step;
}

std::string OptionValueText(NumberedOption option, int code) {
  if (ScaleOf(option).offAtZero && code == 0) return "";
  int value = OptionValue(option, code);
  if (!ScaleOf(option).tenths) return std::to_string(value);
  // A tenths value of 25 shows as "2.5".
  return std::to_string(value / 10) + "." + std::to_string(value % 10);
}

std::vector<ComboEntry> OptionEntries(NumberedOption option) {
  const OptionScale& s = ScaleOf(option);
  std::vector<ComboEntry> entries;
  for (int code = 0; code < s.count; ++code) {
    std::string text = OptionValueText(option, code);
    // The off code gets kTextListOff and an empty text, and every other code gets 0 and its value
    // text; the code is the entry's last member.
    entries.push_back({text.empty() ? kTextListOff : 0, text, code});
  }
  return entries;
}

const std::vector<ComboEntry>& BandwidthEntries() {
  static const std::vector<ComboEntry> kBandwidth = {{4034, "", 0}, {4035, "", 1}, {4036, "", 2}};
  return kBandwidth;
}

}  // namespace qtr
