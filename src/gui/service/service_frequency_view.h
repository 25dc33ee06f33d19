// TestFrequencyView: the 16 test channels of the image in a grid, edited with one line editor that moves
// over the open cell; Enter commits it and opens the next cell. OK stores the table into the image as one edit,
// Cancel leaves the image as it was. The rules are TestFrequencyTable's.
#pragma once

#include <QWidget>

#include "core/app/app_state.h"
#include "core/data/generation.h"
#include "core/service/service_frequency_table.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qtr::gui {

class TestFrequencyView : public QWidget {
  Q_OBJECT
 public:
  explicit TestFrequencyView(AppState& state, QWidget* parent = nullptr);

  QTableWidget* grid() const { return grid_; }
  QLineEdit* cellEditor() const { return editor_; }
  QLabel* statusLine() const { return status_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  // Text and colour of a cell as shown, row 1..16, column 1 (receive) or 2 (transmit).
  QString CellText(int row, int column) const;
  QColor CellColour(int row, int column) const;
  // The image changed under the view (a read, an opened file): the view shows the new test channels; edits
  // typed for the old ones are dropped and the status line says so.
  void RefreshFromImage();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnEnter();
  void OnCellClicked(int row, int column);
  void OnOk();
  // After a commit: the cells as stored, the status line, and the editor over the open cell.
  void ShowOpenCell();
  void ShowCells();
  void ShowNote();
  void PlaceEditor();

  AppState& state_;
  // The image the table was taken from: what OK would store into, and what an edit is measured against.
  RadioImage base_;
  Generation generation_;
  BandLimits band_;
  TestFrequencyTable table_;
  QTableWidget* grid_;
  QLineEdit* editor_;
  QLabel* status_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace qtr::gui
