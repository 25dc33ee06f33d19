/*
 * Converts between the image's test-channel records and editable rows, and applies the band-range
 * dialog's limits. GetTestChannels copies each record's frequencies into a row. SetTestChannels
 * passes each row through TestRecord, which snaps it for the generation, and then writes every one
 * of the 16 slots, clearing any slot without a storable row. The band clamps snap the edge just
 * edited and pull the other edge to stay within 70 MHz of it. ApplyBandRange then writes the
 * identity and the band descriptor.
 */
#include "core/service/service_channels.h"

#include <algorithm>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/data/steps.h"

namespace qtr {

namespace {

constexpr Frequency kLowestBand = Frequency::MHz(100);
constexpr Frequency kHighestBand = Frequency::Units(99999500);  // 999.995 MHz
constexpr Frequency kMaxSpan = Frequency::MHz(70);
constexpr Frequency kHighestFirstIf = Frequency::Units(9999000);  // 99.99 MHz

// Snapping comes first, so a snapped value past 999.995 MHz or below 100 MHz is still pulled back
// to the edge.
Frequency SnapLimit(Frequency f, Generation generation) {
  return std::clamp(SnapToStep(f, generation).frequency, kLowestBand, kHighestBand);
}

// The record of one row: frequencies snapped for the generation; a transmit frequency the record
// cannot hold is left out. The table keeps what the technician typed, 0 and frequencies below 10 MHz
// included.
std::optional<Channel> TestRecord(const TestChannel& row, Generation generation) {
  // A row with only a transmit frequency is stored as empty.
  if (!row.rx) return std::nullopt;
  SnappedFrequency rx = SnapToStep(*row.rx, generation);
  if (!IsTestFrequencyStorable(rx.frequency)) return std::nullopt;
  Channel c;
  c.rx = rx.frequency;
  c.rxStep = rx.flag;
  if (row.tx) {
    SnappedFrequency tx = SnapToStep(*row.tx, generation);
    // A transmit frequency the record cannot hold is dropped, while the receive frequency is kept.
    if (IsTestFrequencyStorable(tx.frequency)) {
      c.tx = tx.frequency;
      c.txStep = tx.flag;
    }
  }
  return c;
}

}  // namespace

std::vector<TestChannel> GetTestChannels(const RadioImage& image) {
  std::vector<TestChannel> rows(kChannelCount);
  for (int k = 0; k < kChannelCount; ++k)
    if (auto record = GetTestChannelRecord(image, k + 1)) rows[k] = {record->rx, record->tx};
  return rows;
}

bool SetTestChannels(RadioImage& image, const std::vector<TestChannel>& rows, Generation generation) {
  bool stored = true;
  for (int k = 0; k < kChannelCount; ++k) {
    std::optional<Channel> record;
    // Slots beyond the given rows are written as empty records.
    if (k < static_cast<int>(rows.size())) record = TestRecord(rows[k], generation);
    // The write comes before && so that every slot is written even after an earlier failure. The
    // result is true only if all writes succeeded.
    stored = SetTestChannelRecord(image, k + 1, record) && stored;
  }
  return stored;
}

BandRange ClampAfterLowEdit(BandRange r, Generation generation) {
  r.low = SnapLimit(r.low, generation);
  // Example: low 150 MHz and high 300 MHz give high 220 MHz. A high below low becomes low.
  r.high = std::clamp(r.high, r.low, r.low + kMaxSpan);
  return r;
}

BandRange ClampAfterHighEdit(BandRange r, Generation generation) {
  r.high = SnapLimit(r.high, generation);
  // Example: high 150 MHz and low 50 MHz give low 80 MHz.
  r.low = std::clamp(r.low, r.high - kMaxSpan, r.high);
  return r;
}

Frequency ClampFirstIf(Frequency firstIf) { return std::clamp(firstIf, Frequency(), kHighestFirstIf); }

bool ApplyBandRange(RadioImage& image, const BandRange& r, Generation generation) {
  BandDescriptor d{true, r.low, r.high, ClampFirstIf(r.firstIf), r.highSide};
  // The identity is written first. If it fails, the band descriptor is not written.
  return image.SetSpan(kIdentityAddr, IdentityBlock(OpenCodeFor(generation))) && SetBandDescriptor(image, d);
}

}  // namespace qtr
