// The test-frequency view's grid without a window: 16 test channels of a receive and a transmit cell,
// the cell open in the editor, the Enter walk, the out-of-band marks and storing the table into an image.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/generation.h"
#include "core/data/models.h"
#include "core/data/radio_image.h"
#include "core/messages.h"
#include "core/service/service_channels.h"

namespace qtr {

// Status-line messages for what a commit did to the typed text (%1: the value stored).

class TestFrequencyTable {
 public:
  static constexpr int kRows = 16;
  static constexpr int kRx = 1;  // columns of the grid; column 0 holds the row numbers
  static constexpr int kTx = 2;

  // Loads the 16 test-channel records of image; generation gives the channel steps, band the red marks.
  TestFrequencyTable(const RadioImage& image, Generation generation, BandLimits band);

  // Text of a cell (Frequency::PaddedText, or "" when empty), row 1..16, column kRx or kTx.
  std::string Cell(int row, int column) const;
  // A non-zero frequency outside the band: shown in red.
  bool OutOfBand(int row, int column) const;

  // The cell open in the editor; (0, 0) before the first Enter.
  int row() const { return row_; }
  int column() const { return column_; }

  // Enter: commits the editor's text into the open cell (nothing before the first Enter), then opens the
  // next cell (column by column, row by row, from (16, 2) back to (1, 1)). The editor then shows
  // Cell(row(), column()) with all of it selected.
  void Enter(const std::string& editorText);
  // A click on a cell: commits the editor's text into the open cell and opens the clicked one.
  void Open(int row, int column, const std::string& editorText);
  // Commits the editor's text into the open cell. A number is snapped onto the generation's channel step;
  // a text that is not a number is read as far as it is one (0 when not at all); "" empties the cell. A row that had
  // only one frequency gets the same text in its other cell.
  void Commit(const std::string& editorText);
  // What the last commit changed of the typed text, for the status line: 0, or one of the messages
  // above with its %1 in noteArg(); the value is stored all the same.
  int note() const { return note_; }
  const std::string& noteArg() const { return noteArg_; }

  // OK: commits the editor's text and writes the test-channel table (a row without receive frequency as
  // 16 bytes FF). Cancel writes nothing: the caller simply drops the table.
  bool Store(RadioImage& image, const std::string& editorText);

 private:
  std::optional<Frequency>& At(int row, int column);

  Generation generation_;
  BandLimits band_;
  std::vector<TestChannel> rows_;
  int row_ = 0;
  int column_ = 0;
  int note_ = 0;
  std::string noteArg_;
};

}  // namespace qtr
