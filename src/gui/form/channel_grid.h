// ChannelGrid: the read-only table of the 16 channels under the main form.
#pragma once

#include <QColor>
#include <QTableWidget>
#include <array>
#include <vector>

#include "core/app/app_state.h"
#include "core/data/memory_map.h"

namespace qtr::gui {

class ChannelGrid : public QTableWidget {
  Q_OBJECT
 public:
  enum Column { kNumber, kRx, kTx, kRxTone, kTxTone, kBusy, kBeat, kScan, kWidth, kPower, kColumns };

  ChannelGrid(const AppState& state, QWidget* parent = nullptr);

  // Column widths, header texts and channel numbers in the current language.
  void BuildLayout();
  // Writes the nine cells of every row from the image; rows of empty channels are blank.
  void FillFromImage();
  // The selected channels (1..16, ascending); the current row's channel when no row is selected.
  std::vector<int> SelectedChannels() const;
  // Selects exactly these channels' rows, the first one current.
  void SelectChannels(const std::vector<int>& channels);
  // The row shown opened (white on blue), 0 when none, and the row selected; the previous one goes back
  // to black on white, and out-of-band frequencies stay red in both.
  int openedRow() const { return opened_; }
  void SetOpenedRow(int row);
  // A receive or transmit frequency outside the band: shown red, on a selected row too.
  bool OutOfBandCell(int row, int column) const;
  // Where a row is on the screen (global coordinates).
  QRect RowOnScreen(int row) const;
  QString CellText(int row, int column) const;
  QColor CellForeground(int row, int column) const;
  QColor CellBackground(int row, int column) const;
  // The whole table: every column at the width its texts need and all 16 rows, no scroll bars.
  QSize sizeHint() const override;
  // The header and a few rows; below its hint the table scrolls by itself.
  QSize minimumSizeHint() const override;

 public slots:
  // The editing keys of the main window (Ctrl+C, Ctrl+X, Ctrl+V) reach the grid through these when it has
  // the focus. Copy puts the selected channels on the clipboard as tab-separated CSV rows with a header.
  void copy();
  void cut();
  void paste();

 signals:
  // A double click, or Enter or F2 on the current row, asks to edit channel row (1..16).
  void editRequested(int row);
  // Clipboard text to paste: into the selected channels, or from a single selected one downwards.
  void pasteRequested(const QString& text, const std::vector<int>& targets);
  // Delete (or cut): the channels are to be emptied.
  void emptyRequested(const std::vector<int>& channels);
  // Ctrl+Up (-1) or Ctrl+Down (+1): the channels are to swap with their neighbours.
  void moveRequested(const std::vector<int>& channels, int direction);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Tab walks every cell, row by row, and leaves the table after the last (Shift+Tab: before the first).
  bool focusNextPrevChild(bool next) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void FillCells();
  void SetCell(int row, int column, const QString& text);
  void ColourFrequencies(int row);
  void FitRowHeights();  // and the column widths
  // Per column the width its header and texts need, never less than its twip width.
  std::array<int, kColumns> NeededWidths() const;
  // A row as tall as its text needs.
  int NaturalRowHeight() const;

  const AppState& state_;
  int opened_ = 0;
  // Per row: receive and transmit frequency outside the band, shown red.
  std::array<std::array<bool, 2>, kChannelCount> outOfBand_{};
};

}  // namespace qtr::gui
