// qtrprog show: decodes a parameter or record file.
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/option_lists.h"
#include "core/data/tone.h"
#include "core/service/service_channels.h"

namespace qtr::cli {

namespace {

using nlohmann::ordered_json;

// A frequency as the JSON and the text show it: "146.00000"; "" for none.
std::string FreqText(const std::optional<Frequency>& f) { return f ? f->Text() : ""; }

ordered_json ChannelJson(const RadioImage& image, int n) {
  ordered_json j;
  j["number"] = n;
  auto c = GetChannel(image, n);
  j["empty"] = !c.has_value();
  if (!c) return j;
  j["rx"] = FreqText(c->rx);
  j["tx"] = FreqText(c->tx);
  j["rx_tone"] = Tone::FromWord(c->rxToneWord).Text("OFF");
  j["tx_tone"] = c->tx ? Tone::FromWord(c->txToneWord).Text("OFF") : "";
  j["busy_lockout"] = c->busyLockout();
  j["beat_shift"] = c->beatShift();
  j["scan"] = GetScan(image, n);
  j["wide"] = c->wide();
  j["high_power"] = c->highPower();
  j["rx_step_flag"] = c->rxStep;
  j["tx_step_flag"] = c->txStep;
  return j;
}

const char* const kMonitorKeys[] = {"off", "momentary_monitor", "triggered_monitor", "squelch_off"};
const char* const kTails[] = {"120", "180", "120+180"};
const char* const kPower[] = {"all_high", "all_low", "per_channel"};
const char* const kBandwidth[] = {"all_wide", "all_narrow", "mixed"};
const char* const kScanFunctions[] = {"off", "time_operated", "carrier_operated"};

ordered_json OptionsJson(const RadioImage& image) {
  Options o = GetOptions(image);
  ordered_json j;
  j["monitor_key"] = kMonitorKeys[o.monitorKey];
  j["voice_language"] = o.voiceLanguage;
  j["voice_notification_type"] = o.voiceType;
  j["time_out_timer_s"] = OptionValue(NumberedOption::TimeOut, o.timeOut);
  j["tot_pre_alert_s"] = OptionValue(NumberedOption::PreAlert, o.totPreAlert);
  j["tot_rekey_time_s"] = OptionValue(NumberedOption::Rekey, o.totRekey);
  j["tot_reset_time_s"] = OptionValue(NumberedOption::Reset, o.totReset);
  j["squelch_level"] = o.squelch;
  j["beep"] = o.beep;
  j["battery_save"] = o.batterySave;
  j["battery_save_ratio"] = o.batterySaveRatio ? "1:4" : "1:2";
  j["emergency_alarm"] = o.emergencyAlarm;
  j["tail_elimination"] = kTails[o.tailElimination];
  j["power"] = kPower[o.power];
  j["disable_power_switching"] = o.disablePowerSwitch;
  j["wired_clone_mode"] = o.wiredClone;
  j["manual_adjust_mode"] = o.manualAdjust;
  int bw = BandwidthSummary(image);
  j["bandwidth"] = bw < 0 ? nullptr : ordered_json(kBandwidth[bw]);
  return j;
}

ordered_json ScanJson(const RadioImage& image, int generation) {
  Options o = GetOptions(image);
  ordered_json j;
  j["scan_function"] = kScanFunctions[o.scanFunction];
  j["priority_channel"] = o.priorityChannel ? ordered_json(o.priorityChannel) : ordered_json(nullptr);
  j["revert_channel_code"] = o.revertCode;
  j["revert_channel_entry"] = RevertEntry(o.revertCode, generation, o.priorityChannel != 0);
  auto seconds = [](NumberedOption option, int code) { return OptionValue(option, code) / 10.0; };
  j["tx_pause_time_s"] = seconds(NumberedOption::TxPause, o.txPause);
  j["scan_dwell_time_s"] = seconds(NumberedOption::Dwell, o.dwell);
  j["look_back_period_s"] =
      o.lookBack ? ordered_json(seconds(NumberedOption::LookBack, o.lookBack)) : ordered_json(nullptr);
  ordered_json list = ordered_json::array();
  for (int n = 1; n <= kChannelCount; ++n)
    if (GetScan(image, n)) list.push_back(n);
  j["scan_list"] = list;
  return j;
}

// Each calibration item with its number, its name in the test mode, its service byte and plain value.
ordered_json CalibrationJson(const AppState& s) {
  ordered_json list = ordered_json::array();
  for (const CalibrationEntry& c : DescribeCalibration(s.image, s.generation, WordsOf(s)))
    list.push_back({{"number", c.number}, {"name", c.name}, {"address", IntToHex(c.address, 2)}, {"value", c.value}});
  return list;
}

ordered_json ImageJson(const AppState& s) {
  const RadioImage& image = s.image;
  ordered_json j;
  j["model_code"] = s.modelCode;
  j["generation"] = s.generation;
  j["band"] = {{"low", s.band.low.mhz()}, {"high", s.band.high.mhz()}};
  j["band_descriptor"] = ToUpper(image.Span(kBandDescriptorAddr, kBandDescriptorBytes));
  BandDescriptor d = GetBandDescriptor(image);
  j["first_if_mhz"] = d.firstIf.mhz();
  j["high_side_oscillator"] = d.highSide;
  j["channels"] = ordered_json::array();
  for (int n = 1; n <= kChannelCount; ++n) j["channels"].push_back(ChannelJson(image, n));
  j["test_channels"] = ordered_json::array();
  auto tests = GetTestChannels(image);
  for (int k = 0; k < kChannelCount; ++k) {
    ordered_json t{{"number", k + 1}, {"set", tests[k].set()}};
    if (tests[k].set()) {
      t["rx"] = FreqText(tests[k].rx);
      t["tx"] = FreqText(tests[k].tx);
    }
    j["test_channels"].push_back(t);
  }
  j["options"] = OptionsJson(image);
  j["scan"] = ScanJson(image, s.generation);
  j["calibration"] = CalibrationJson(s);
  return j;
}

void PrintText(const AppState& s, std::ostream& out) {
  const RadioImage& image = s.image;
  out << "model " << s.modelCode << "  generation " << s.generation << "  band " << s.band.low.Text() << " - "
      << s.band.high.Text() << " MHz\n";
  out << " CH  RX         TX         RX tone  TX tone  BCL BS  SCAN W/N  POWER\n";
  for (int n = 1; n <= kChannelCount; ++n) {
    auto c = GetChannel(image, n);
    char line[160];
    if (!c) {
      std::snprintf(line, sizeof line, "%3d  -\n", n);
    } else {
      std::snprintf(line, sizeof line, "%3d  %-9s  %-9s  %-7s  %-7s  %-3s %-3s %-4s %-4s %s\n", n,
                    FreqText(c->rx).c_str(), FreqText(c->tx).c_str(), Tone::FromWord(c->rxToneWord).Text("OFF").c_str(),
                    c->tx ? Tone::FromWord(c->txToneWord).Text("OFF").c_str() : "", c->busyLockout() ? "on" : "off",
                    c->beatShift() ? "on" : "off", GetScan(image, n) ? "on" : "off", c->wide() ? "W" : "N",
                    c->highPower() ? "high" : "low");
    }
    out << line;
  }
  out << "options " << OptionsJson(image).dump() << "\n";
  out << "scan    " << ScanJson(image, s.generation).dump() << "\n";
  out << "calibration\n";
  for (const CalibrationEntry& c : DescribeCalibration(image, s.generation, WordsOf(s))) {
    char line[64];
    std::snprintf(line, sizeof line, "%3d  %s  %3d  ", c.number, IntToHex(c.address, 2).c_str(), c.value);
    out << line << c.name << "\n";
  }
}

}  // namespace

int RunShow(Context& ctx) {
  bool json = ctx.Flag("--json");
  std::vector<std::string> pos;
  std::string error;
  if (!ctx.Positionals(pos, error) || pos.size() != 1) {
    ctx.Message(kMsgUsage, error.empty() ? "show FILE [--json]" : error);
    return kUsage;
  }
  if (int rc = LoadFile(ctx, pos[0])) return rc;
  if (json)
    std::cout << ImageJson(ctx.state).dump(2) << std::endl;
  else
    PrintText(ctx.state, std::cout);
  return kOk;
}

}  // namespace qtr::cli
