/*
 * Keeps the 16-row test grid that is edited through one open cell. Open, Enter and Store all
 * commit the editor's text through Commit before they move or write. Commit parses the text,
 * limits it to 0..999 MHz, snaps it to the generation's step, records a status note, and copies a
 * lone frequency into the row's empty other cell. Store then hands the rows to SetTestChannels.
 */
#include "core/service/service_frequency_table.h"

#include <algorithm>
#include <regex>

#include "core/data/channel_editor.h"
#include "core/data/codecs.h"
#include "core/data/steps.h"

namespace qtr {

namespace {

constexpr Frequency kHighestTestFrequency = Frequency::MHz(999);  // eight BCD digits of 10 Hz, as the records hold them

bool IsNumber(const std::string& text) {
  // Accepts an optional sign, then digits with an optional point or a point followed by digits,
  // with spaces around it. "12.5" and ".5" match; "12.5MHz" does not.
  static const std::regex kNumber(R"(\s*[+-]?(\d+\.?\d*|\.\d+)\s*)");
  return std::regex_match(text, kNumber);
}

}  // namespace

TestFrequencyTable::TestFrequencyTable(const RadioImage& image, Generation generation, BandLimits band)
    : generation_(generation), band_(band), rows_(GetTestChannels(image)) {
  // Makes the row count kRows whatever GetTestChannels returned.
  rows_.resize(kRows);
}

std::optional<Frequency>& TestFrequencyTable::At(int row, int column) {
  // No range check here. Commit calls this only after row_ is set, and Open and Enter keep row_
  // within 1..16 and the column kRx or kTx.
  TestChannel& r = rows_[static_cast<size_t>(row - 1)];
  return column == kRx ? r.rx : r.tx;
}

std::string TestFrequencyTable::Cell(int row, int column) const {
  if (row < 1 || row > kRows || (column != kRx && column != kTx)) return "";
  const TestChannel& r = rows_[static_cast<size_t>(row - 1)];
  const std::optional<Frequency>& f = column == kRx ? r.rx : r.tx;
  return f ? f->PaddedText() : "";
}

bool TestFrequencyTable::OutOfBand(int row, int column) const {
  if (row < 1 || row > kRows || (column != kRx && column != kTx)) return false;
  const TestChannel& r = rows_[static_cast<size_t>(row - 1)];
  const std::optional<Frequency>& f = column == kRx ? r.rx : r.tx;
  return f && qtr::OutOfBand(*f, band_);
}

void TestFrequencyTable::Commit(const std::string& editorText) {
  note_ = 0;
  noteArg_.clear();
  // Nothing is open before the first Enter or Open, so the text is dropped.
  if (row_ == 0) return;
  std::string typed = TrimText(editorText);
  if (typed.empty()) {
    At(row_, column_).reset();
    return;
  }
  // Read as far as it is a number; a text without one is 0.
  Frequency typedFrequency = Frequency::Parse(typed);
  if (!IsNumber(typed)) {
    note_ = kMsgNotANumber;
  } else if (typedFrequency < Frequency() || typedFrequency > kHighestTestFrequency) {
    note_ = kMsgFrequencyLimited;
  }
  Frequency limited = std::clamp(typedFrequency, Frequency(), kHighestTestFrequency);
  Frequency stored = SnapToStep(limited, generation_).frequency;
  if (!note_ && stored != limited) note_ = kMsgSnappedToStep;
  if (note_) noteArg_ = stored.Text();
  At(row_, column_) = stored;
  // A lone frequency serves for both directions.
  std::optional<Frequency>& other = At(row_, column_ == kRx ? kTx : kRx);
  // An existing frequency in the other cell is kept.
  if (!other) other = stored;
}

void TestFrequencyTable::Enter(const std::string& editorText) {
  Commit(editorText);
  // The first Enter goes from (0, 0) to row 0 % 16 + 1 = 1, column 1. From (3, 1) the column
  // becomes 2 and the row stays. From (16, 2) the column passes kTx, so it wraps to (1, 1).
  if (row_ == 0 || ++column_ > kTx) {
    column_ = kRx;
    row_ = row_ % kRows + 1;
  }
}

void TestFrequencyTable::Open(int row, int column, const std::string& editorText) {
  // A click outside the grid is ignored entirely: the open cell's text is not committed.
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
