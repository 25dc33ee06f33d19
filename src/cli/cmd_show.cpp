// qtrprog show: decodes a parameter or record file.
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/option_fields.h"
#include "core/data/option_lists.h"
#include "core/data/tone.h"
#include "core/data/tones.h"
#include "core/service/service_channels.h"

namespace qtr::cli {

namespace {

using nlohmann::ordered_json;

// A frequency as the JSON and the text show it: "146.00000"; "" for none.
std::string FreqText(const std::optional<Frequency>& f) { return f ? f->Text() : ""; }

// Builds one channel's object. An empty slot carries only "number" and "empty": true, so a reader
// must check "empty" before looking for the other keys. The transmit tone is an empty string when
// the channel has no transmit frequency.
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

// Indexed by the result of BandwidthSummary, which OptionsJson takes as 0 to 2; a negative summary
// becomes JSON null instead of an index.
const char* const kBandwidth[] = {"all_wide", "all_narrow", "mixed"};

// The fields of one group of the option field table, each under its JSON key.
ordered_json GroupJson(const RadioImage& image, Generation generation, OptionGroup group) {
  // Reads the options once, then walks the whole field table, keeping only the rows of the asked
  // group. The output keys follow the table's order because ordered_json keeps insertion order.
  Options o = GetOptions(image);
  ordered_json j;
  for (const OptionFieldRow& row : OptionFieldTable()) {
    if (row.group != group) continue;
    int entry = EntryOf(row, o);
    // Stored values count tenths of a second: a numbered value of 25 shows as 2.5.
    auto seconds = [&] { return OptionValue(*row.numbered, entry) / 10.0; };
    ordered_json& value = j[row.jsonKey];
    switch (row.json) {
      case OptionJson::Flag: value = entry == 1; break;
      // The entry is used directly as an index into jsonWords, so it must lie within that row's
      // word list.
      case OptionJson::Word: value = row.jsonWords[static_cast<size_t>(entry)]; break;
      case OptionJson::Entry:
      case OptionJson::Code: value = entry; break;
      case OptionJson::Value: value = OptionValue(*row.numbered, entry); break;
      case OptionJson::Seconds: value = seconds(); break;
      // An entry of 0 shows as null, not as 0 seconds; the channel case below treats 0 the same
      // way.
      case OptionJson::SecondsOrNull: value = entry ? ordered_json(seconds()) : ordered_json(nullptr); break;
      case OptionJson::ChannelOrNull: value = entry ? ordered_json(entry) : ordered_json(nullptr); break;
      // Writes two keys. The raw code goes under jsonKey, and the entry derived from it goes under
      // that key with "_code" replaced by "_entry" (for example "revert_code" gives
      // "revert_entry"). The derived entry depends on the generation and on whether a priority
      // channel is set.
      case OptionJson::RevertCodeEntry: {
        value = entry;
        std::string key = row.jsonKey;
        j[key.substr(0, key.rfind("_code")) + "_entry"] = RevertEntry(entry, generation, o.priorityChannel != 0);
        break;
      }
    }
  }
  return j;
}

ordered_json OptionsJson(const RadioImage& image, Generation generation) {
  ordered_json j = GroupJson(image, generation, OptionGroup::Features);
  int bw = BandwidthSummary(image);
  j["bandwidth"] = bw < 0 ? nullptr : ordered_json(kBandwidth[bw]);
  return j;
}

// Adds the numbers of all channels whose scan flag is set, in ascending order, for example [1, 4].
ordered_json ScanJson(const RadioImage& image, Generation generation) {
  ordered_json j = GroupJson(image, generation, OptionGroup::Scan);
  ordered_json list = ordered_json::array();
  for (int n = 1; n <= kChannelCount; ++n)
    if (GetScan(image, n)) list.push_back(n);
  j["scan_list"] = list;
  return j;
}

// Each calibration item with its number, its name in the test mode, its service byte and plain value.
ordered_json CalibrationJson(const AppState& s) {
  // The service address is shown as two hex digits, beside the number, name and value of each
  // item.
  ordered_json list = ordered_json::array();
  for (const CalibrationEntry& c : DescribeCalibration(s.image, s.generation, WordsOf(s)))
    list.push_back({{"number", c.number}, {"name", c.name}, {"address", IntToHex(c.address, 2)}, {"value", c.value}});
  return list;
}

// Assembles the whole --json document. "channels" and "test_channels" each hold kChannelCount
// entries, empty slots included. The band descriptor is given both as its raw bytes in upper case
// and decoded into the first IF and the oscillator side.
ordered_json ImageJson(const AppState& s) {
  const RadioImage& image = s.image;
  ordered_json j;
  j["model_code"] = s.modelCode;
  j["generation"] = GenerationNumber(s.generation);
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
    // Test channel k is 0-based in the array and numbered k + 1; rx and tx are added only when the
    // channel is set.
    ordered_json t{{"number", k + 1}, {"set", tests[k].set()}};
    if (tests[k].set()) {
      t["rx"] = FreqText(tests[k].rx);
      t["tx"] = FreqText(tests[k].tx);
    }
    j["test_channels"].push_back(t);
  }
  j["options"] = OptionsJson(image, s.generation);
  j["scan"] = ScanJson(image, s.generation);
  j["calibration"] = CalibrationJson(s);
  return j;
}

// Prints the same data as the JSON in a fixed-width table, one row per channel, with "-" for an
// empty slot.
void PrintText(const AppState& s, std::ostream& out) {
  const RadioImage& image = s.image;
  out << "model " << s.modelCode << "  generation " << GenerationNumber(s.generation) << "  band " << s.band.low.Text()
      << " - " << s.band.high.Text() << " MHz\n";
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
  // The options and the scan settings reuse the JSON builders and are printed as one-line compact
  // JSON.
  out << "options " << OptionsJson(image, s.generation).dump() << "\n";
  out << "scan    " << ScanJson(image, s.generation).dump() << "\n";
  out << "calibration\n";
  for (const CalibrationEntry& c : DescribeCalibration(image, s.generation, WordsOf(s))) {
    char line[64];
    std::snprintf(line, sizeof line, "%3d  %s  %3d  ", c.number, IntToHex(c.address, 2).c_str(), c.value);
    out << line << c.name << "\n";
  }
}

}  // namespace

// Takes exactly one positional file. A parse mistake, or a wrong number of files, goes to Usage;
// otherwise the loaded state is printed as text or as JSON indented by 2.
int RunShow(Context& ctx) {
  bool json = ctx.Flag("--json");
  std::vector<std::string> pos;
  std::string error;
  if (!ctx.Positionals(pos, error) || pos.size() != 1) {
    return ctx.Usage(error);
  }
  // LoadFile has already printed its message, so its code is returned as it stands.
  if (int rc = LoadFile(ctx, pos[0])) return rc;
  if (json)
    std::cout << ImageJson(ctx.state).dump(2) << std::endl;
  else
    PrintText(ctx.state, std::cout);
  return kOk;
}

}  // namespace qtr::cli
