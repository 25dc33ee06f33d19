// The test-channel table at 0110 and the band range rules of the service side.
#pragma once

#include <string>
#include <vector>

#include "core/data/radio_image.h"

namespace qtr {

// One test channel as the grid shows it: "%9.5f" MHz texts, "" for an empty cell.
struct TestChannel {
  std::string rx;
  std::string tx;
  bool set() const { return !rx.empty() || !tx.empty(); }
};

// The 16 test channels of an image (a record counts as set when its first 8 bytes are not all FF).
std::vector<TestChannel> GetTestChannels(const RadioImage& image);
// Encodes the 16 rows (snapping each frequency for the generation) and stores them at 0110.
// A row without receive frequency is stored as 16 bytes FF.
bool SetTestChannels(RadioImage& image, const std::vector<TestChannel>& rows, int generation);
// Record text of one row (32 hex digits).
std::string EncodeTestChannel(const TestChannel& row, int generation);

// Values of the band range dialog, as the user typed them.
struct BandRange {
  double low = 0;
  double high = 0;
  double firstIf = 0;
  bool highSide = false;
};
// Leaving the lowest edit: snap and limit the lowest, then keep the highest within 0..70 MHz above it.
BandRange ClampAfterLowEdit(BandRange range, int generation);
// Leaving the highest edit: the same with the roles exchanged.
BandRange ClampAfterHighEdit(BandRange range, int generation);
// First IF limited to 0 .. 99.99 MHz.
double ClampFirstIf(double firstIf);
// Writes the identity for the open code of the generation, the band edges, first IF and oscillator side.
bool ApplyBandRange(RadioImage& image, const BandRange& range, int generation);

}  // namespace qtr
