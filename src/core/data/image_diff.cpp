/*
 * Describes a radio image as named fields and compares two images. Describer turns each part of an
 * image into an ImageField: a language-independent key, a localized name, a value in words, and
 * the (address, mask) bits the field shows. DescribeImage lists header, channel, test-channel,
 * option and calibration fields in that order. DiffImages describes both images, matches fields by
 * key, and reports those whose values differ. It then walks every byte and reports the changed
 * bits that no differing field accounts for, grouping neighbouring bytes.
 */
#include "core/data/image_diff.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/data/codecs.h"
#include "core/data/form_rules.h"
#include "core/data/memory_map.h"
#include "core/data/option_fields.h"
#include "core/data/steps.h"
#include "core/data/tone.h"
#include "core/messages.h"
#include "core/service/adjust_items.h"
#include "core/service/service_channels.h"

namespace qtr {

namespace {

using Fields = std::vector<ImageField>;
using Bits = std::vector<std::pair<int, int>>;

// Fills %1, %2 of a text.
std::string Fill(std::string text, const std::vector<std::string>& args) {
  // Marks are replaced from the last argument down, so "%10" is filled before "%1" could match its
  // first two characters; each search resumes after the inserted text, so an argument that
  // contains a mark is not filled again.
  for (size_t i = args.size(); i-- > 0;) {
    std::string mark = "%" + std::to_string(i + 1);
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
      text.replace(at, mark.size(), args[i]);
  }
  return text;
}

class Describer {
 public:
  Describer(const DiffWords& words, Generation generation) : words_(words), generation_(generation) {}

  // Without a text function the text number itself is shown, so descriptions still work with no
  // language loaded.
  std::string T(int n) const { return words_.text ? words_.text(n) : std::to_string(n); }
  std::string OnOff(bool on) const { return T(on ? kTextOn : kTextOff); }
  // Bit 0 of the step byte picks the coarse grid, otherwise the fine one. The units are turned
  // into kHz with two decimals and trailing zeros trimmed: 1250 units gives "12.50", then "12.5";
  // 1000 gives "10.00", then "10.", then "10".
  std::string Step(int flag) const {
    StepGrids grids = StepGridsFor(generation_);
    long long units = ((flag & 1) ? grids.coarse : grids.fine).units();  // 10 Hz units
    std::string khz = std::to_string(units / 100) + "." + std::to_string(100 + units % 100).substr(1);
    while (khz.back() == '0') khz.pop_back();
    if (khz.back() == '.') khz.pop_back();
    return Fill(T(kMsgDiffKhz), {khz});
  }

  void Add(Fields& out, std::string key, int nameText, std::string value, Bits bits) const {
    out.push_back({std::move(key), T(nameText), std::move(value), std::move(bits)});
  }

  // Fields of an empty channel read "-" but keep their bits, so a channel cleared on one side
  // still explains its record bytes. The defaults of Channel{} only fill in values that are then
  // replaced.
  void AddChannel(Fields& out, const RadioImage& image, int n) const {
    auto c = GetChannel(image, n);
    Channel ch = c.value_or(Channel{});
    int at = ChannelAddr(n);
    auto add = [&](const char* key, int nameText, const std::string& value, Bits bits) {
      // The key, e.g. "channel 3 rx", is what DiffImages matches on, so it must not depend on the
      // language.
      out.push_back({"channel " + std::to_string(n) + " " + key,
                     Fill(T(kMsgDiffChannel), {std::to_string(n), T(nameText)}), c ? value : "-", std::move(bits)});
    };
    // Whole-byte masks for each byte of a multi-byte record field.
    auto span = [&](int offset, int bytes) {
      Bits bits;
      for (int i = 0; i < bytes; ++i) bits.push_back({at + offset + i, 0xFF});
      return bits;
    };
    std::string off = T(kTextOff);
    add("rx", 4101, ch.rx.Text(), span(kRecordRxOffset, 4));
    add("tx", 4102, ch.tx ? ch.tx->Text() : off, span(kRecordTxOffset, 4));
    add("rx tone", 4103, Tone::FromWord(ch.rxToneWord).Text(off), span(kRecordRxToneOffset, 2));
    add("tx tone", 4104, ch.tx ? Tone::FromWord(ch.txToneWord).Text(off) : off, span(kRecordTxToneOffset, 2));
    int flags = at + kRecordFlagsOffset;
    // Each switch names only its own flag bit, so a change to any other bit of the flags byte is
    // left for the byte listing.
    add("busy lockout", 4105, OnOff(ch.busyLockout()), {{flags, 1 << kFlagBusyLockoutOffBit}});
    add("beat shift", 4106, OnOff(ch.beatShift()), {{flags, 1 << kFlagBeatShiftOffBit}});
    // The scan byte means something for an empty channel too: it is shown whatever the record holds.
    out.push_back({"channel " + std::to_string(n) + " scan",
                   Fill(T(kMsgDiffChannel), {std::to_string(n), T(4026)}),
                   OnOff(GetScan(image, n)),
                   {{kScanListAddr + n - 1, 0xFF}}});
    add("bandwidth", 4011, T(ch.wide() ? 4047 : 4048), {{flags, 1 << kFlagNarrowBit}});
    add("power", 4012, T(ch.highPower() ? 4049 : 4050), {{flags, 1 << kFlagHighPowerBit}});
    add("rx step", kMsgDiffRxStep, Step(ch.rxStep), span(kRecordRxStepOffset, 1));
    add("tx step", kMsgDiffTxStep, Step(ch.txStep), span(kRecordTxStepOffset, 1));
  }

  // Order: model, generation, band, 16 channels, 16 test channels, options, calibration. The
  // generation field has no bits, so its difference explains no byte.
  Fields Describe(const RadioImage& image) const {
    Fields out;
    // The model code is the hex text of one byte, uppercased; AddOptions also uses it to pick
    // option lists.
    std::string model = ToUpper(image.Span(kModelCodeAddr, 1));
    Add(out, "model code", kMsgDiffModelCode, model, {{kModelCodeAddr, 0xFF}});
    Add(out, "generation", kMsgDiffGeneration, std::to_string(GenerationNumber(generation_)), {});
    BandDescriptor d = GetBandDescriptor(image);
    Bits band;
    // The band field covers both edges, 0250..0257. The FF FF bytes between first IF and
    // oscillator side belong to no field.
    for (int i = 0; i < 8; ++i) band.push_back({kBandLowAddr + i, 0xFF});
    Add(out, "band", kMsgDiffBand, d.set ? d.low.Text() + " - " + d.high.Text() : "-", band);
    Add(out, "first if", kMsgDiffFirstIf, d.set ? d.firstIf.Text() : "-",
        {{kFirstIfAddr, 0xFF}, {kFirstIfAddr + 1, 0xFF}});
    Add(out, "oscillator side", kMsgDiffOscillator, T(d.highSide ? kMsgDiffAbove : kMsgDiffBelow),
        {{kOscillatorSideAddr, 0xFF}});
    for (int n = 1; n <= kChannelCount; ++n) AddChannel(out, image, n);
    auto tests = GetTestChannels(image);
    // Only the two frequencies of each test record are described; a change in its other bytes
    // appears as bytes.
    for (int k = 0; k < kChannelCount; ++k) {
      int at = kTestChannelTableAddr + k * kRecordBytes;
      auto add = [&](const char* key, int nameText, const std::optional<Frequency>& f, int offset) {
        Bits bits;
        for (int i = 0; i < 4; ++i) bits.push_back({at + offset + i, 0xFF});
        out.push_back({"test channel " + std::to_string(k + 1) + " " + key,
                       Fill(T(kMsgDiffTestChannel), {std::to_string(k + 1), T(nameText)}), f ? f->Text() : "-", bits});
      };
      add("rx", 4101, tests[k].rx, kRecordRxOffset);
      add("tx", 4102, tests[k].tx, kRecordTxOffset);
    }
    AddOptions(out, image, model);
    // The item count depends on the generation. Keys are built from the item's text number, so an
    // item named alike in both generations is matched across them.
    std::vector<int> values = GetCalibration(image, generation_);
    for (int item = 0; item < static_cast<int>(values.size()); ++item) {
      int text = CalibrationItemText(item, generation_);
      out.push_back({"calibration " + std::to_string(text),
                     Fill(T(kMsgDiffCalibration), {T(text)}),
                     std::to_string(values[static_cast<size_t>(item)]),
                     {{CalibrationAddr(item, generation_), 0xFF}}});
    }
    return out;
  }

  // One field for each option table row, with that row's address and mask as its bits.
  void AddOptions(Fields& out, const RadioImage& image, const std::string& model) const {
    Options o = GetOptions(image);
    OptionListContext context{words_.edition, model, BandKeyOf(image, model), generation_};
    auto text = [this](int n) { return T(n); };
    for (const OptionFieldRow& row : OptionFieldTable())
      Add(out, row.diffKey, row.diffName, OptionValueWords(row, o, context, text, true), {{row.addr, row.mask}});
  }

 private:
  // Held by reference: a Describer must not outlive the DiffWords it was built with.
  const DiffWords& words_;
  Generation generation_;
};

}  // namespace

std::vector<ImageField> DescribeImage(const RadioImage& image, Generation generation, const DiffWords& words) {
  return Describer(words, generation).Describe(image);
}

// Items are numbered from 1 and use the same values and addresses as the calibration fields of
// DescribeImage.
std::vector<CalibrationEntry> DescribeCalibration(const RadioImage& image, Generation generation,
                                                  const DiffWords& words) {
  Describer describer(words, generation);
  std::vector<CalibrationEntry> out;
  std::vector<int> values = GetCalibration(image, generation);
  for (int item = 0; item < static_cast<int>(values.size()); ++item)
    out.push_back({item + 1, describer.T(CalibrationItemText(item, generation)), CalibrationAddr(item, generation),
                   values[static_cast<size_t>(item)]});
  return out;
}

std::vector<FieldChange> DiffImages(const RadioImage& a, Generation generationA, const RadioImage& b,
                                    Generation generationB, const DiffWords& words) {
  // Each image is described with its own generation, so calibration fields of different
  // generations differ in count and address.
  Fields fa = DescribeImage(a, generationA, words), fb = DescribeImage(b, generationB, words);
  auto find = [](const Fields& fields, const std::string& key) {
    return std::find_if(fields.begin(), fields.end(), [&](const ImageField& f) { return f.key == key; });
  };
  std::vector<FieldChange> out;
  // The bits each byte's differing fields account for.
  std::map<int, int> explained;
  // ORs every mask per address; a changed field explains its bits on both sides, since a key may
  // sit at different addresses in each generation.
  auto explain = [&](const Bits& bits) {
    for (auto [addr, mask] : bits) explained[addr] |= mask;
  };
  // A field that b lacks is compared with "-", so an "-" value on a's side counts as unchanged.
  for (const ImageField& f : fa) {
    auto other = find(fb, f.key);
    std::string to = other == fb.end() ? "-" : other->value;
    // An unchanged field explains nothing. Two bytes that decode alike, such as an all-00 and an
    // all-FF empty channel record, therefore still show as changed bytes.
    if (to == f.value) continue;
    out.push_back({f.name, f.value, to});
    explain(f.bits);
    if (other != fb.end()) explain(other->bits);
  }
  for (const ImageField& f : fb)
    if (find(fa, f.key) == fa.end()) {
      out.push_back({f.name, "-", f.value});
      explain(f.bits);
    }
  // Every other changed bit, by address: runs of neighbouring bytes make one line.
  Describer describer(words, generationA);
  // A byte an image does not hold shows as "--".
  auto hex = [](const RadioImage& image, int addr) {
    int v = image.Byte(addr);
    return v < 0 ? std::string("--") : IntToHex(v, 1);
  };
  for (int addr = 0; addr < kImageBytes;) {
    // A byte missing from either side differs unless both read the same value. Otherwise only
    // changed bits outside the explained mask count: flags D8 to DC with a bandwidth change
    // explained by mask 04 gives (D8^DC)&~04 = 0, so the byte is not listed.
    auto differs = [&](int at) {
      int x = a.Byte(at), y = b.Byte(at);
      if (x < 0 || y < 0) return x != y;
      auto it = explained.find(at);
      return ((x ^ y) & ~(it == explained.end() ? 0 : it->second)) != 0;
    };
    if (!differs(addr)) {
      ++addr;
      continue;
    }
    // Extends the run while the next byte also differs; the run ends at the last image byte.
    int end = addr;
    while (end + 1 < kImageBytes && differs(end + 1)) ++end;
    std::string where = IntToHex(addr, 2) + (end > addr ? "-" + IntToHex(end, 2) : "");
    std::string from, to;
    for (int at = addr; at <= end; ++at) {
      from += (at > addr ? " " : "") + hex(a, at);
      to += (at > addr ? " " : "") + hex(b, at);
    }
    // Byte lines carry the run's first address; field lines keep the default -1.
    out.push_back({Fill(describer.T(kMsgDiffBytes), {where}), from, to, addr});
    addr = end + 1;
  }
  return out;
}

}  // namespace qtr
