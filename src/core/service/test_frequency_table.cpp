/*
 * Holds the test-channel grid of an image as editable text, with one open cell at a time. Open,
 * Enter and Store each commit the editor text into the open cell first, then move to another cell
 * or encode the rows into the image. Commit limits and snaps the value and leaves a note for the
 * caller.
 */
#include "core/service/test_frequency_table.h"

#include <algorithm>
#include <regex>

#include "core/data/channel_editor.h"
#include "core/data/codecs.h"
#include "core/data/steps.h"

namespace qtr {

namespace {

constexpr double kHighestTestMHz = 999.0;  // eight BCD digits of 10 Hz, as the records hold them

bool IsNumber(const std::string& text) {
  // Accepts blanks, a sign and digits with an optional point, such as " -.5 " or "145.";
  // "145.5MHz" fails.
  static const std::regex kNumber(R"(\s*[+-]?(\d+\.?\d*|\.\d+)\s*)");
  return std::regex_match(text, kNumber);
}

}  // namespace

TestFrequencyTable::TestFrequencyTable(const RadioImage& image, int generation, BandLimits band)
    : generation_(generation), band_(band), rows_(GetTestChannels(image)) {
  // The grid always has kRows rows, whatever GetTestChannels returned.
  rows_.resize(kRows);
}

std::string& TestFrequencyTable::At(int row, int column) {
  // Rows are 1-based; the caller passes a valid row and column.
  TestChannel& r = rows_[static_cast<size_t>(row - 1)];
  return column == kRx ? r.rx : r.tx;
}

std::string TestFrequencyTable::Cell(int row, int column) const {
  if (row < 1 || row > kRows || (column != kRx && column != kTx)) return "";
  const TestChannel& r = rows_[static_cast<size_t>(row - 1)];
  return column == kRx ? r.rx : r.tx;
}

bool TestFrequencyTable::OutOfBand(int row, int column) const {
  std::string text = Cell(row, column);
  return !text.empty() && qtr::OutOfBand(ParseDouble(text), band_);
}

void TestFrequencyTable::Commit(const std::string& editorText) {
  note_ = 0;
  noteArg_.clear();
  // Nothing happens until Open or Enter has chosen a cell.
  if (row_ == 0) return;
  std::string typed = TrimText(editorText);
  if (typed.empty()) {
    At(row_, column_).clear();
    return;
  }
  // Read as far as it is a number, as the radio's own software reads it; a text without one is 0.
  double mhz = ParseDouble(typed);
  if (!IsNumber(typed)) {
    note_ = kMsgNotANumber;
  } else if (mhz < 0 || mhz > kHighestTestMHz) {
    note_ = kMsgFrequencyLimited;
  }
  mhz = std::clamp(mhz, 0.0, kHighestTestMHz);
  std::string stored = SnapToStep(mhz, generation_).text;
  // A not-a-number or limited note is kept; the step note is only for an in-range number that the
  // step moved.
  if (!note_ && ParseDouble(stored) != mhz) note_ = kMsgSnappedToStep;
  if (note_) noteArg_ = TrimText(stored);
  At(row_, column_) = stored;
  // A lone frequency serves for both directions.
  std::string& other = At(row_, column_ == kRx ? kTx : kRx);
  // Typing into the receive cell of an empty row also fills its transmit cell with the same
  // snapped text.
  if (other.empty()) other = stored;
}

void TestFrequencyTable::Enter(const std::string& editorText) {
  Commit(editorText);
  // From the transmit column, or with no cell open, the next row's receive cell opens; after the
  // last row it wraps to row 1.
  if (row_ == 0 || ++column_ > kTx) {
    column_ = kRx;
    row_ = row_ % kRows + 1;
  }
}

void TestFrequencyTable::Open(int row, int column, const std::string& editorText) {
  if (row < 1 || row > kRows || (column != kRx && column != kTx)) return;
  Commit(editorText);
  row_ = row;
  column_ = column;
}

bool TestFrequencyTable::Store(RadioImage& image, const std::string& editorText) {
  Commit(editorText);
  return SetTestChannels(image, rows_, generation_);
}

}  // namespace qtr
