// The test-channel table and the band range rules of the service side.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/frequency.h"
#include "core/data/generation.h"
#include "core/data/radio_image.h"

namespace qtr {

// One row of the test-frequency table; nothing for an empty cell.
struct TestChannel {
  std::optional<Frequency> rx;
  std::optional<Frequency> tx;
  bool set() const { return rx || tx; }
};

// The 16 test channels of an image (a record counts as set when its first 8 bytes are not all FF).
std::vector<TestChannel> GetTestChannels(const RadioImage& image);
// Stores the 16 rows, each frequency snapped for the generation. A row without receive frequency,
// or one outside what the record can hold, is stored as 16 bytes FF.
bool SetTestChannels(RadioImage& image, const std::vector<TestChannel>& rows, Generation generation);

// Values of the band range dialog, as the user typed them.
struct BandRange {
  Frequency low;
  Frequency high;
  Frequency firstIf;
  bool highSide = false;
};
// Leaving the lowest edit: snap and limit the lowest, then keep the highest within 0..70 MHz above it.
BandRange ClampAfterLowEdit(BandRange range, Generation generation);
// Leaving the highest edit: the same with the roles exchanged.
BandRange ClampAfterHighEdit(BandRange range, Generation generation);
// First IF limited to 0 .. 99.99 MHz.
Frequency ClampFirstIf(Frequency firstIf);
// Writes the identity for the open code of the generation, the band edges, first IF and oscillator side.
bool ApplyBandRange(RadioImage& image, const BandRange& range, Generation generation);

}  // namespace qtr
