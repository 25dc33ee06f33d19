#include "core/data/models.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/data/codecs.h"
#include "core/data/steps.h"

namespace qtr {

namespace {

const std::map<std::string, BandLimits>& NominalBands() {
  static const std::map<std::string, BandLimits> bands = {
      {"F0", {146, 174}}, {"F1", {136, 150}}, {"F2", {470, 490}}, {"F3", {490, 512}},
      {"F4", {450, 470}}, {"F5", {400, 450}}, {"F6", {420, 470}}, {"F7", {470, 512}},
      {"F8", {400, 420}}, {"F9", {446, 447}}, {"FA", {433, 435}}, {"FB", {476, 478}},
      {"FC", {462, 468}}, {"FD", {370, 390}}, {"FE", {350, 370}}, {"FF", {146, 174}}};
  return bands;
}

// Descriptor of a band: both edges, first IF 49.95 MHz, high-side oscillator below 200 MHz.
std::string DescriptorFor(const BandLimits& b) {
  return TextToBcdFreq(b.low) + TextToBcdFreq(b.high) + "9549FFFF" + (b.high < 200 ? "01" : "00");
}

// Channel 1 of a default image: both frequencies on the lower edge, with its step flags.
std::string Channel1For(double low, int generation) {
  SnappedFrequency s = SnapToStep(low, generation);
  std::string f = TextToBcdFreq(s.mhz());
  std::string flag = IntToHex(s.flag, 1);
  return f + f + "FFFFFFFFFF" + flag + flag + "FF";
}

// Test channel record: receive = transmit, with the step flag of its grid, kept inside the band
// (a band narrower than 100 kHz puts it on an edge).
std::string TestRecord(double mhz, const BandLimits& band, int generation) {
  SnappedFrequency s = SnapToStep(std::clamp(mhz, band.low, std::max(band.low, band.high)), generation);
  std::string f = TextToBcdFreq(s.mhz());
  std::string flag = IntToHex(s.flag, 1);
  return f + f + "FFFFFFFFFF" + flag + flag + "FF";
}

bool SameWholeMHz(double a, double b) { return std::lround(a) == std::lround(b); }

}  // namespace

const std::vector<BandKey>& BandKeys() {
  static const std::vector<BandKey> keys = {
      {"146-174", "00006014000040179549FFFF01", "0000601400006014FFFFFFFFFF0101FF"},
      {"350-390", "00000035000000399549FFFF00", "0000003500000035FFFFFFFFFF0101FF"},
      {"433-447", "00003043000070449549FFFF00", "0000304300003043FFFFFFFFFF0101FF"},
      {"446-447", "00006044000070449549FFFF00", "0000604400006044FFFFFFFFFF0101FF"}};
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
    BandLimits b{BcdFreqToMHz(k.descriptor.substr(0, 8)), BcdFreqToMHz(k.descriptor.substr(8, 8))};
    if (SameWholeMHz(b.low, limits.low) && SameWholeMHz(b.high, limits.high)) return k.key;
  }
  return "";
}

std::string BandKeyForDescriptor(const std::string& descriptor) {
  for (const auto& k : BandKeys())
    if (SameHex(k.descriptor, descriptor)) return k.key;
  return "";
}

std::string OpenCodeFor(int generation) { return generation == 1 ? "FC" : "FF"; }

bool IsOpenCode(const std::string& code, int generation) { return code == OpenCodeFor(generation); }

BandLimits NominalBand(const std::string& code) {
  auto it = NominalBands().find(ToUpper(code));
  return it == NominalBands().end() ? BandLimits{} : it->second;
}

BandLimits BandLimitsOf(const RadioImage& image, const std::string& code) {
  std::string low = image.Span(kBandDescriptorAddr, 4), high = image.Span(kBandDescriptorAddr + 4, 4);
  if (low.size() == 8 && high.size() == 8 && ToUpper(low) != "FFFFFFFF" && ToUpper(high) != "FFFFFFFF") {
    BandLimits b{BcdFreqToMHz(low), BcdFreqToMHz(high)};
    if (b.low > 0 && b.high >= b.low) return b;
  }
  return NominalBand(code);
}

int GenerationOfImage(const RadioImage& image) { return ToUpper(image.Span(0x03C8, 2)) == "FFFF" ? 1 : 2; }

std::string ModelCodeOfImage(const RadioImage& image) {
  int code = image.Byte(kIdentityAddr + 2);
  return code >= 0xF0 ? IntToHex(code, 1) : "";
}

std::string IdentityBlock(const std::string& code) { return "0000" + ToUpper(code) + "3730313350"; }

RadioImage DefaultImageForDescriptor(const std::string& code, const std::string& descriptor, int generation) {
  RadioImage image = RadioImage::Filled(0xFF);
  BandLimits band{BcdFreqToMHz(descriptor.substr(0, 8)), BcdFreqToMHz(descriptor.substr(8, 8))};
  image.SetSpan(0x0010, Channel1For(band.low, generation));
  image.SetSpan(0x0110, TestRecord(band.low + 0.05, band, generation) +
                            TestRecord((band.low + band.high) / 2 + 0.05, band, generation) +
                            TestRecord(band.high - 0.05, band, generation));
  image.SetSpan(kBandDescriptorAddr, descriptor + "FFFFFF");
  // Scan off, no priority, first revert entry, 3 s pause and dwell, no look-back.
  image.SetSpan(0x0260,
                "000001060"
                "6FF");
  image.SetSpan(0x0270, RepeatToLength("00", 2 * 256));
  // Beep and battery save on, squelch 5, momentary monitor, 60 s time-out, power per channel.
  image.SetSpan(0x03C0,
                "0F05010"
                "2FF000000");
  image.SetSpan(0x03C8, generation == 1 ? "FFFF" : "0000");
  image.SetSpan(kIdentityAddr, IdentityBlock(code.empty() ? "FF" : code));
  image.SetSpan(kServiceDataAddr, RepeatToLength("80", 2 * kServiceDataBytes));
  return image;
}

RadioImage DefaultImage(const std::string& code, const std::string& bandKey, int generation) {
  std::string descriptor = DescriptorForKey(bandKey);
  if (descriptor.empty()) {
    BandLimits band = NominalBand(code);
    descriptor = DescriptorFor(band.high > 0 ? band : NominalBand("FF"));
  }
  return DefaultImageForDescriptor(code, descriptor, generation);
}

RadioImage DefaultImageForEdition(const std::string& edition) {
  const Edition& e = EditionFor(edition);
  if (e.defaultModel.empty()) return RadioImage();
  std::string key;
  for (const auto& row : e.modelRows)
    if (row.code == e.defaultModel && row.textNumber == 0) {
      key = BandKeyForRowText(row.text);
      break;
    }
  // The 446 MHz edition's row names no band key: its image is built on 446-447 MHz, test channels
  // included, with channel 1 on 446.00625 MHz.
  if (key.empty() && e.defaultModel == "FF" && e.on446) {
    RadioImage image = DefaultImage(e.defaultModel, "446-447");
    image.SetSpan(0x0010, "2506604425066044FFFFFFFFFB0101FF");
    return image;
  }
  return DefaultImage(e.defaultModel, key);
}

int RowForImage(const std::string& edition, int generation, const std::string& code, const RadioImage& image) {
  const auto& rows = ModelRowsFor(edition, generation);
  std::string wanted = ToUpper(code);
  if (IsOpenCode(wanted, generation)) {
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
  for (size_t i = 0; i < rows.size(); ++i)
    if ((rows[i].code.empty() ? fallback : rows[i].code) == wanted) return static_cast<int>(i);
  return -1;
}

std::string CodeForRow(const std::string& edition, int generation, int row) {
  const auto& rows = ModelRowsFor(edition, generation);
  return row >= 0 && row < static_cast<int>(rows.size()) ? rows[row].code : "";
}

bool ApplyOptionByteRule(RadioImage& image, const std::string& edition, const BandLimits& band) {
  if (image.Byte(kOptionByteAddr) < 0) return false;
  bool on433 = std::lround(band.low) == 433 && std::lround(band.high) == 447;
  if (!(EditionFor(edition).keepPowerSwitchOn433 && on433)) image.SetBit(kOptionByteAddr, 1, false);
  image.SetBit(kOptionByteAddr, 4, true);
  return true;
}

}  // namespace qtr
