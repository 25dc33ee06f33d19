#include "core/data/option_lists.h"

#include "core/data/editions.h"

namespace qtr {

namespace {

constexpr int kOffText = 90028;

}  // namespace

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
    case NumberedOption::Dwell: return kScanTime;
    case NumberedOption::LookBack: return kLookBack;
  }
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
  return std::to_string(value / 10) + "." + std::to_string(value % 10);
}

std::vector<ComboEntry> OptionEntries(NumberedOption option) {
  const OptionScale& s = ScaleOf(option);
  std::vector<ComboEntry> entries;
  for (int code = 0; code < s.count; ++code) {
    std::string text = OptionValueText(option, code);
    entries.push_back({text.empty() ? kOffText : 0, text, code});
  }
  return entries;
}

const std::vector<ComboEntry>& ChoiceEntries(ChoiceOption option) {
  auto numbered = [](std::initializer_list<int> texts) {
    std::vector<ComboEntry> entries;
    for (int text : texts) entries.push_back({text, "", static_cast<int>(entries.size())});
    return entries;
  };
  static const std::vector<ComboEntry> kMonitorKey = numbered({kOffText, 4031, 4032, 4033});
  static const std::vector<ComboEntry> kBandwidth = numbered({4034, 4035, 4036});
  static const std::vector<ComboEntry> kPower = numbered({4037, 4038, 4036});
  static const std::vector<ComboEntry> kScanFunction = numbered({kOffText, 4039, 4040});
  static const std::vector<ComboEntry> kRatio = {{0, "1:2", 0}, {0, "1:4", 1}};
  switch (option) {
    case ChoiceOption::MonitorKey: return kMonitorKey;
    case ChoiceOption::Bandwidth: return kBandwidth;
    case ChoiceOption::Power: return kPower;
    case ChoiceOption::ScanFunction: return kScanFunction;
    case ChoiceOption::BatterySaveRatio: return kRatio;
  }
  return kMonitorKey;
}

std::vector<ComboEntry> TailEntries(const std::string& edition) {
  if (EditionFor(edition).dalvoLabels) return {{0, "120", 0}, {0, "180", 1}, {0, "120+180", 2}};
  return {{0, "120°", 0}, {0, "180°", 1}, {0, "120°+180°", 2}};
}

}  // namespace qtr
