/*
 * Reads and writes the sixteen test-channel records of an image and applies the band-range rules
 * of the service side. Each record is 32 hex digits: eight for receive, eight for transmit, ten F,
 * one flag digit each for receive and transmit, then FF.
 */
#include "core/service/test_channels.h"

#include <algorithm>
#include <cstdlib>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/data/steps.h"

namespace qtr {

namespace {

constexpr double kLowestBand = 100.0;
constexpr double kHighestBand = 999.995;
constexpr double kMaxSpan = 70.0;

// Snaps to the generation's step first, then keeps the result within 100 .. 999.995 MHz.
double SnapLimit(double mhz, int generation) {
  return std::clamp(SnapToStep(mhz, generation).mhz(), kLowestBand, kHighestBand);
}

// Rounds to five decimals by printing and reading back, so the limits compare as the grid shows
// them.
double Round5(double mhz) { return ParseDouble(FormatDouble("%9.5f", mhz)); }

// The table keeps what the technician typed, 0 and frequencies below 10 MHz included.
std::string TestFrequencyBcd(double mhz) {
  // Negative values and values from 10 MHz go to the common encoder; below that, 5.12345 prints as
  // 5.12345, loses its point and becomes 00512345 before ReverseGroups.
  if (mhz < 0 || mhz >= 10.0) return TextToBcdFreq(mhz);
  std::string digits = FormatDouble("%07.5f", mhz);
  digits.erase(1, 1);
  return ReverseGroups("00" + digits, 2);
}

}  // namespace

std::vector<TestChannel> GetTestChannels(const RadioImage& image) {
  std::vector<TestChannel> rows(kChannelCount);
  for (int k = 0; k < kChannelCount; ++k) {
    std::string rec = image.Span(kTestChannelTableAddr + kRecordBytes * k, kRecordBytes);
    // A short record, or one whose first 16 digits are all F, stays an empty row.
    if (rec.size() != 32 || ToUpper(rec.substr(0, 16)) == std::string(16, 'F')) continue;
    rows[k].rx = FormatDouble("%9.5f", BcdFreqToMHz(rec.substr(0, 8)));
    if (ToUpper(rec.substr(8, 8)) != "FFFFFFFF") rows[k].tx = FormatDouble("%9.5f", BcdFreqToMHz(rec.substr(8, 8)));
  }
  return rows;
}

std::string EncodeTestChannel(const TestChannel& row, int generation) {
  std::string rxText = TrimText(row.rx);
  // Without a receive frequency the whole record is F, even when a transmit text is there.
  if (rxText.empty()) return std::string(32, 'F');
  SnappedFrequency rx = SnapToStep(rxText, generation);
  std::string rxBcd = TestFrequencyBcd(rx.mhz());
  if (rxBcd.empty()) return std::string(32, 'F');
  std::string txBcd = "FFFFFFFF";
  int txFlag = 0;
  if (!TrimText(row.tx).empty()) {
    SnappedFrequency tx = SnapToStep(row.tx, generation);
    std::string bcd = TestFrequencyBcd(tx.mhz());
    // A transmit frequency that does not encode leaves FFFFFFFF and flag 0, but the receive part
    // is still stored.
    if (!bcd.empty()) {
      txBcd = bcd;
      txFlag = tx.flag;
    }
  }
  return rxBcd + txBcd + "FFFFFFFFFF" + IntToHex(rx.flag, 1) + IntToHex(txFlag, 1) + "FF";
}

bool SetTestChannels(RadioImage& image, const std::vector<TestChannel>& rows, int generation) {
  std::string table;
  for (int k = 0; k < kChannelCount; ++k)
    table += k < static_cast<int>(rows.size()) ? EncodeTestChannel(rows[k], generation) : std::string(32, 'F');
  return image.SetSpan(kTestChannelTableAddr, table);
}

BandRange ClampAfterLowEdit(BandRange r, int generation) {
  r.low = Round5(SnapLimit(r.low, generation));
  if (r.high < r.low) r.high = r.low;
  // Example: low snapping to 140 with high 220 gives high 210.
  if (r.high > r.low + kMaxSpan) r.high = r.low + kMaxSpan;
  r.high = Round5(r.high);
  return r;
}

BandRange ClampAfterHighEdit(BandRange r, int generation) {
  r.high = Round5(SnapLimit(r.high, generation));
  if (r.low > r.high) r.low = r.high;
  if (r.low < r.high - kMaxSpan) r.low = r.high - kMaxSpan;
  r.low = Round5(r.low);
  return r;
}

double ClampFirstIf(double firstIf) { return std::clamp(firstIf, 0.0, 99.99); }

bool ApplyBandRange(RadioImage& image, const BandRange& r, int generation) {
  // The band descriptor is written only when the identity block was stored.
  return image.SetSpan(kIdentityAddr, IdentityBlock(OpenCodeFor(generation))) &&
         SetBandDescriptor(image, r.low, r.high, ClampFirstIf(r.firstIf), r.highSide);
}

}  // namespace qtr
