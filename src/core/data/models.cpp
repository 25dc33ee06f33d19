/*
 * Holds the table of model codes with their nominal bands and flags, and the fixed list of band
 * keys, each paired with a 26-digit band descriptor. Lookups turn between a key, a descriptor
 * text, a pair of band limits and the key named in a model row's text. Default images are built
 * from a descriptor: the image is filled with FF, then channel 1, three test channels, the
 * descriptor, scan area, options, identity block and service data are written over it. RowForImage
 * and CodeForRow map images and codes to rows of an edition's model box, and ApplyOptionByteRule
 * adjusts the option byte before writing.
 */
#include "core/data/models.h"

#include <algorithm>

#include "core/data/codecs.h"
#include "core/data/steps.h"

namespace qtr {

namespace {

constexpr Frequency kTestChannelInset = Frequency::Units(5000);  // 50 kHz inside the band edges
constexpr Frequency kFirstIf = Frequency::Units(4995000);        // 49.95 MHz
// A band whose upper edge is below this gets the high-side flag in its descriptor: 146-174 MHz
// sets it, 470-490 MHz does not.
constexpr Frequency kHighSideBelow = Frequency::MHz(200);
// 44600625 units of 10 Hz, the same scale as the 50 kHz inset above.
constexpr Frequency k446FirstChannel = Frequency::Units(44600625);

// Whole-megahertz limits, e.g. MHz(146, 174) for 146.000-174.000 MHz.
BandLimits MHz(long long low, long long high) { return {Frequency::MHz(low), Frequency::MHz(high)}; }

// clang-format off
const std::vector<ModelFacts>& ModelTable() {
  // Built once. ModelFactsFor hands out references into it, so entries must not move. Fields left
  // out keep the ModelFacts defaults: 5000/1000 mW and both flags false. A lookup takes the first
  // row with a code, so each code appears once.
  static const std::vector<ModelFacts> table = {
      {.code = "F0", .band = MHz(146, 174)},
      {.code = "F1", .band = MHz(136, 150)},
      {.code = "F2", .band = MHz(470, 490)},
      {.code = "F3", .band = MHz(490, 512)},
      {.code = "F4", .band = MHz(450, 470)},
      {.code = "F5", .band = MHz(400, 450)},
      {.code = "F6", .band = MHz(420, 470)},
      {.code = "F7", .band = MHz(470, 512)},
      {.code = "F8", .band = MHz(400, 420)},
      {.code = "F9", .band = MHz(446, 447), .family446 = true, .smallBand = true,
       .highMilliwatts = 500, .lowMilliwatts = 200},
      {.code = "FA", .band = MHz(433, 435), .smallBand = true},
      {.code = "FB", .band = MHz(476, 478), .smallBand = true},
      {.code = "FC", .band = MHz(462, 468), .smallBand = true},
      {.code = "FD", .band = MHz(370, 390)},
      {.code = "FE", .band = MHz(350, 370)},
      {.code = "FF", .band = MHz(146, 174)},
  };
  return table;
}
// clang-format on

// Descriptor of a band: both edges, first IF 49.95 MHz, high-side oscillator below 200 MHz.
std::string DescriptorFor(const BandLimits& b) {
  return EncodeBandDescriptor({true, b.low, b.high, kFirstIf, b.high < kHighSideBelow});
}

// A channel with both frequencies on f, snapped to the generation's grid, with its step flags.
Channel SimplexChannel(Frequency f, Generation generation) {
  // Receive and transmit share one snapped frequency, so both step flags take the same value.
  SnappedFrequency s = SnapToStep(f, generation);
  Channel c;
  c.rx = s.frequency;
  c.tx = s.frequency;
  c.rxStep = c.txStep = s.flag;
  return c;
}

// Test channel kept inside the band (a band narrower than 100 kHz puts it on an edge).
Channel TestChannelAt(Frequency f, const BandLimits& band, Generation generation) {
  // The upper bound is raised to at least the lower edge because std::clamp needs low <= high. On
  // 446-447 MHz the three test frequencies 446.05, 446.55 and 446.95 MHz pass unchanged.
  return SimplexChannel(std::clamp(f, band.low, std::max(band.low, band.high)), generation);
}

bool SameWholeMHz(Frequency a, Frequency b) {
  // Rounds to the nearest megahertz, halves up: 446.5 MHz gives 447 and 446.00625 MHz gives 446.
  auto whole = [](Frequency f) { return (f.units() + Frequency::kUnitsPerMHz / 2) / Frequency::kUnitsPerMHz; };
  return whole(a) == whole(b);
}

}  // namespace

const ModelFacts& ModelFactsFor(const std::string& code) {
  // Returned for any code not in the table: empty code, zero band, default flags and power levels.
  static const ModelFacts unknown;
  // Matching is case-blind on the caller's side only, since table codes are already upper case:
  // "f9" finds F9.
  std::string wanted = ToUpper(code);
  for (const auto& m : ModelTable())
    if (m.code == wanted) return m;
  return unknown;
}

// Goes through the whole-MHz comparison, so limits such as 446.00625-446.99375 MHz also count.
bool Is446Band(const BandLimits& band) { return BandLabelForLimits(band) == "446-447"; }

bool ModelHidesLanguageItems(const std::string& modelCode) { return ModelFactsFor(modelCode).smallBand; }

std::vector<std::string> SmallBandModels() {
  std::vector<std::string> codes;
  for (const auto& m : ModelTable())
    if (m.smallBand) codes.push_back(m.code);
  return codes;
}

const std::vector<BandKey>& BandKeys() {
  // Order matters: BandKeyForRowText returns the first key found in a row text.
  static const std::vector<BandKey> keys = {{"146-174", "00006014000040179549FFFF01"},
                                            {"350-390", "00000035000000399549FFFF00"},
                                            {"433-447", "00003043000070449549FFFF00"},
                                            {"446-447", "00006044000070449549FFFF00"}};
  return keys;
}

std::string DescriptorForKey(const std::string& key) {
  for (const auto& k : BandKeys())
    if (k.key == key) return k.descriptor;
  return "";
}

std::string BandKeyForRowText(const std::string& rowText) {
  for (const auto& k : BandKeys())
    if (rowText.find(k.key) != std::string::npos) return k.key;
  return "";
}

std::string BandLabelForLimits(const BandLimits& limits) {
  for (const auto& k : BandKeys()) {
    // Each call decodes every descriptor again, and both edges must match after rounding.
    BandDescriptor d = DecodeBandDescriptor(k.descriptor);
    if (SameWholeMHz(d.low, limits.low) && SameWholeMHz(d.high, limits.high)) return k.key;
  }
  return "";
}

std::string BandKeyForDescriptor(const std::string& descriptor) {
  for (const auto& k : BandKeys())
    if (SameHex(k.descriptor, descriptor)) return k.key;
  return "";
}

// In generation 1 the open code is FC, which is also the 462-468 MHz row of the model table.
std::string OpenCodeFor(Generation generation) { return generation == Generation::One ? "FC" : "FF"; }

bool IsOpenCode(const std::string& code, Generation generation) { return code == OpenCodeFor(generation); }

BandLimits NominalBand(const std::string& code) { return ModelFactsFor(code).band; }

Frequency BandTestFrequency(const BandLimits& band, int k) {
  switch (k) {
    case 1: return band.low + kTestChannelInset;
    // The midpoint uses integer division and truncates; for 446-447 MHz it is 446.5 MHz, plus the
    // inset 446.55 MHz.
    case 2: return Frequency::Units((band.low.units() + band.high.units()) / 2) + kTestChannelInset;
    default: return band.high - kTestChannelInset;
  }
}

BandLimits BandLimitsOf(const RadioImage& image, const std::string& code) {
  BandDescriptor d = GetBandDescriptor(image);
  // A descriptor whose highest frequency is FF reads as 0 there and is not taken.
  if (d.set && d.low > Frequency() && d.high >= d.low) return {d.low, d.high};
  // An unknown code gives low = high = 0 here.
  return NominalBand(code);
}

Generation GenerationOfImage(const RadioImage& image) {
  // The span text is upper-cased before comparing, so hex case in the image does not matter.
  return ToUpper(image.Span(kVoiceTypeAddr, 2)) == "FFFF" ? Generation::One : Generation::Two;
}

std::string ModelCodeOfImage(const RadioImage& image) {
  int code = image.Byte(kModelCodeAddr);
  // An unreadable byte is negative and, like any code below F0, gives "".
  return code >= 0xF0 ? IntToHex(code, 1) : "";
}

// "0000", two code digits and ten fixed digits make 16 hex digits, the 8 bytes of the block.
std::string IdentityBlock(const std::string& code) { return "0000" + ToUpper(code) + "3730313350"; }

RadioImage DefaultImageForDescriptor(const std::string& code, const std::string& descriptor, Generation generation) {
  // Everything not written below stays FF.
  RadioImage image = RadioImage::Filled(0xFF);
  BandDescriptor d = DecodeBandDescriptor(descriptor);
  BandLimits band{d.low, d.high};
  // Channel 1 sits on the lower band edge, snapped to the generation's grid.
  SetChannel(image, 1, SimplexChannel(band.low, generation));
  for (int k = 1; k <= 3; ++k)
    SetTestChannelRecord(image, k, TestChannelAt(BandTestFrequency(band, k), band, generation));
  image.SetSpan(kBandDescriptorAddr, descriptor);
  // Twice kScanAreaBytes hex digits, i.e. every byte of the scan area set to 00.
  image.SetSpan(kScanListAddr, RepeatToLength("00", 2 * kScanAreaBytes));
  // Fields not set here keep their Options defaults when SetOptions writes them.
  Options o;
  o.revertCode = 1;         // first revert entry
  o.txPause = o.dwell = 5;  // 3 s
  o.squelch = 5;
  o.monitorKey = 1;  // momentary
  o.timeOut = 2;     // 60 s
  o.beep = o.batterySave = true;
  o.power = PowerChoice::PerChannel;
  // Generation 1 has no voice bytes: FF FF there marks its images.
  o.voiceType = o.voiceLanguage = generation == Generation::One ? 0xFF : 0;
  SetOptions(image, o);
  // With no code the identity block carries FF, the generation 2 open code.
  image.SetSpan(kIdentityAddr, IdentityBlock(code.empty() ? "FF" : code));
  // Every service data byte is set to 80.
  image.SetSpan(kServiceDataAddr, RepeatToLength("80", 2 * kServiceDataBytes));
  return image;
}

RadioImage DefaultImage(const std::string& code, const std::string& bandKey, Generation generation) {
  std::string descriptor = DescriptorForKey(bandKey);
  // An empty or unknown key falls back to the code's own band; an unknown code has high = 0 and
  // takes the FF band, 146-174 MHz.
  if (descriptor.empty()) {
    BandLimits band = NominalBand(code);
    descriptor = DescriptorFor(band.high > Frequency() ? band : NominalBand("FF"));
  }
  return DefaultImageForDescriptor(code, descriptor, generation);
}

RadioImage DefaultImageForEdition(const std::string& edition) {
  const Edition& e = EditionFor(edition);
  // An edition with no default model gets an empty image.
  if (e.defaultModel.empty()) return RadioImage();
  std::string key;
  // Only the first row of the default model with literal text (textNumber 0) is searched for a
  // key.
  for (const auto& row : e.modelRows)
    if (row.code == e.defaultModel && row.textNumber == 0) {
      key = BandKeyForRowText(row.text);
      break;
    }
  // The 446 MHz edition's row names no band key: its image is built on 446-447 MHz, test channels
  // included, with channel 1 on 446.00625 MHz.
  if (key.empty() && IsOpenCode(e.defaultModel, Generation::Two) && e.on446) {
    RadioImage image = DefaultImage(e.defaultModel, "446-447");
    Channel first = SimplexChannel(k446FirstChannel, Generation::Two);
    // Channel 1 is rebuilt on 446.00625 MHz and marked wide before it replaces the one
    // DefaultImage wrote.
    first.setWide(true);
    SetChannel(image, 1, first);
    return image;
  }
  // An empty key here means the default model's own nominal band.
  return DefaultImage(e.defaultModel, key);
}

int RowForImage(const std::string& edition, Generation generation, const std::string& code, const RadioImage& image) {
  const auto& rows = ModelRowsFor(edition, generation);
  std::string wanted = ToUpper(code);
  if (IsOpenCode(wanted, generation)) {
    // An exact descriptor match wins; otherwise the image's limits are compared in whole
    // megahertz.
    std::string key = BandKeyForDescriptor(image.Span(kBandDescriptorAddr, kBandDescriptorBytes));
    if (key.empty()) key = BandLabelForLimits(BandLimitsOf(image, wanted));
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].code == wanted && !key.empty() && rows[i].textNumber == 0 && BandKeyForRowText(rows[i].text) == key)
        return static_cast<int>(i);
    // A band that no keyed row names belongs to the user-defined row, where there is one.
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].code == wanted && rows[i].textNumber != 0) return static_cast<int>(i);
  }
  // A row without a model code of its own stands for the edition's default model, which it builds.
  const std::string& fallback = EditionFor(edition).defaultModel;
  // Reached for any code that is not open, and for an open code with no row of its own, in which
  // case it still finds a row with an empty code when the edition's default model is the open
  // code.
  for (size_t i = 0; i < rows.size(); ++i)
    if ((rows[i].code.empty() ? fallback : rows[i].code) == wanted) return static_cast<int>(i);
  return -1;
}

std::string CodeForRow(const std::string& edition, Generation generation, int row) {
  const auto& rows = ModelRowsFor(edition, generation);
  // Negative rows and rows past the end give "".
  return row >= 0 && row < static_cast<int>(rows.size()) ? rows[row].code : "";
}

bool ApplyOptionByteRule(RadioImage& image, const std::string& edition, const BandLimits& band) {
  int byte = image.Byte(kOptionByteAddr);
  // An unavailable byte is negative: nothing is written and false is returned.
  if (byte < 0) return false;
  bool on433 = BandLabelForLimits(band) == "433-447";
  if (!(EditionFor(edition).keepPowerSwitchOn433 && on433)) byte &= ~kOptionPowerSwitchMask;
  // The manual-adjust bit is set on every call; the result is whether SetByte stored the byte.
  return image.SetByte(kOptionByteAddr, byte | kOptionManualAdjustMask);
}

}  // namespace qtr
