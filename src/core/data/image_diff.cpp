#include "core/data/image_diff.h"

#include <algorithm>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/option_lists.h"
#include "core/data/tones.h"
#include "core/service/test_channels.h"

namespace qtr {

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

const char* OnOff(bool on) { return on ? "on" : "off"; }

std::string Seconds(NumberedOption option, int code) {
  std::string t = OptionValueText(option, code);
  return t.empty() ? "off" : t + " s";
}

void AddChannel(Fields& out, const RadioImage& image, int n) {
  std::string prefix = "channel " + std::to_string(n) + " ";
  auto c = GetChannel(image, n);
  auto add = [&](const char* name, const std::string& value) { out.emplace_back(prefix + name, c ? value : "-"); };
  Channel ch = c.value_or(Channel{});
  add("receive", ch.rx.Text());
  add("transmit", ch.tx ? ch.tx->Text() : "off");
  add("receive tone", DecodeTone(ch.rxToneWord, "off"));
  add("transmit tone", ch.tx ? DecodeTone(ch.txToneWord, "off") : "off");
  add("busy lockout", OnOff(ch.busyLockout()));
  add("beat shift", OnOff(ch.beatShift()));
  add("scan", OnOff(GetScan(image, n)));
  add("bandwidth", ch.wide() ? "wide" : "narrow");
  add("power", ch.highPower() ? "high" : "low");
  add("receive step flag", std::to_string(ch.rxStep));
  add("transmit step flag", std::to_string(ch.txStep));
}

}  // namespace

Fields DescribeImage(const RadioImage& image, int generation) {
  Fields out;
  out.emplace_back("model code", ToUpper(image.Span(kModelCodeAddr, 1)));
  out.emplace_back("generation", std::to_string(generation));
  BandDescriptor d = GetBandDescriptor(image);
  out.emplace_back("band", d.set ? d.low.Text() + " - " + d.high.Text() : "-");
  out.emplace_back("first IF", d.set ? d.firstIf.Text() : "-");
  out.emplace_back("oscillator side", d.highSide ? "high" : "low");
  for (int n = 1; n <= kChannelCount; ++n) AddChannel(out, image, n);
  auto tests = GetTestChannels(image);
  for (int k = 0; k < kChannelCount; ++k) {
    std::string prefix = "test channel " + std::to_string(k + 1) + " ";
    out.emplace_back(prefix + "receive", tests[k].rx ? tests[k].rx->Text() : "-");
    out.emplace_back(prefix + "transmit", tests[k].tx ? tests[k].tx->Text() : "-");
  }
  Options o = GetOptions(image);
  const char* const monitor[] = {"off", "momentary monitor", "triggered monitor", "squelch off"};
  const char* const tails[] = {"120", "180", "120+180"};
  const char* const power[] = {"all high", "all low", "per channel"};
  const char* const scanModes[] = {"off", "time", "carrier"};
  out.emplace_back("monitor key", monitor[o.monitorKey]);
  out.emplace_back("voice language", std::to_string(o.voiceLanguage));
  out.emplace_back("voice notification type", std::to_string(o.voiceType));
  out.emplace_back("time-out timer", Seconds(NumberedOption::TimeOut, o.timeOut));
  out.emplace_back("time-out pre-alert", Seconds(NumberedOption::PreAlert, o.totPreAlert));
  out.emplace_back("time-out rekey time", Seconds(NumberedOption::Rekey, o.totRekey));
  out.emplace_back("time-out reset time", Seconds(NumberedOption::Reset, o.totReset));
  out.emplace_back("squelch level", std::to_string(o.squelch));
  out.emplace_back("beep", OnOff(o.beep));
  out.emplace_back("battery save", OnOff(o.batterySave));
  out.emplace_back("battery save ratio", o.batterySaveRatio ? "1:4" : "1:2");
  out.emplace_back("emergency alarm", OnOff(o.emergencyAlarm));
  out.emplace_back("tail elimination", tails[o.tailElimination]);
  out.emplace_back("power", power[o.power]);
  out.emplace_back("disable power switching", OnOff(o.disablePowerSwitch));
  out.emplace_back("wired clone mode", OnOff(o.wiredClone));
  out.emplace_back("manual adjust mode", OnOff(o.manualAdjust));
  out.emplace_back("scan mode", scanModes[o.scanFunction]);
  out.emplace_back("priority channel", o.priorityChannel ? std::to_string(o.priorityChannel) : "none");
  out.emplace_back("revert channel", std::to_string(RevertEntry(o.revertCode, generation, o.priorityChannel != 0)));
  out.emplace_back("transmit pause time", Seconds(NumberedOption::TxPause, o.txPause));
  out.emplace_back("scan dwell time", Seconds(NumberedOption::Dwell, o.dwell));
  out.emplace_back("look back period", Seconds(NumberedOption::LookBack, o.lookBack));
  std::vector<int> calibration = GetCalibration(image, generation);
  for (size_t i = 0; i < calibration.size(); ++i)
    out.emplace_back("calibration item " + std::to_string(i + 1), std::to_string(calibration[i]));
  return out;
}

std::vector<FieldChange> DiffImages(const RadioImage& a, int generationA, const RadioImage& b, int generationB) {
  Fields fa = DescribeImage(a, generationA), fb = DescribeImage(b, generationB);
  auto find = [](const Fields& fields, const std::string& name) {
    return std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
  };
  auto valueIn = [&](const Fields& fields, const std::string& name) {
    auto it = find(fields, name);
    return it == fields.end() ? std::string("-") : it->second;
  };
  std::vector<FieldChange> out;
  for (const auto& [name, value] : fa)
    if (std::string other = valueIn(fb, name); other != value) out.push_back({name, value, other});
  // Fields only b has (a calibration item of generation 2).
  for (const auto& [name, value] : fb)
    if (find(fa, name) == fa.end()) out.push_back({name, "-", value});
  return out;
}

}  // namespace qtr
