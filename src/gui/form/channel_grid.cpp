/*
 * Shows every channel of the state's image as one read-only table row and turns the user's keys
 * and clipboard actions into signals carrying 1-based channel numbers; the grid itself never
 * changes the image. FillFromImage rewrites the cells from state_.image and records per row
 * whether receive and transmit are out of band. ColourFrequencies and GridDelegate read those
 * flags to keep such frequencies red. SetOpenedRow colours the row the edit dialog shows and moves
 * the selection there. Tab walks cell by cell, with an orange frame on the current cell, and
 * resizing shares spare space over columns and rows.
 */
#include "gui/form/channel_grid.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "core/data/channel_editor.h"
#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/tone.h"
#include "core/files/channel_csv.h"
#include "core/messages.h"
#include "gui/app/edition_texts.h"

namespace qtr::gui {

namespace {

// The mark of the current cell, the one the Tab walk stands on.
const QColor kCurrentMark(255, 140, 0);
// The text colour for out-of-band frequencies, both in normal rows and on selected ones.
const QColor kOutOfBand(255, 0, 0);

// Paints the current cell's mark over the cell, and keeps out-of-band frequencies red on a selected row
// (the selection's own text colour would hide them), on a lighter selection colour.
class GridDelegate : public QStyledItemDelegate {
 public:
  // The delegate belongs to the grid through QObject parenting, so grid_ remains valid for the
  // delegate's whole life.
  explicit GridDelegate(ChannelGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  // Only selected receive and transmit cells flagged out of band are changed. The view's 0-based
  // row is turned into a channel number for OutOfBandCell. The highlight is lightened by
  // lighter(180) so the red stays readable on it.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if ((option->state & QStyle::State_Selected) && grid_->OutOfBandCell(index.row() + 1, index.column())) {
      option->palette.setColor(QPalette::Highlight, option->palette.color(QPalette::Highlight).lighter(180));
      option->palette.setColor(QPalette::HighlightedText, kOutOfBand);
    }
  }

  // The frame is drawn only on the current cell and only while the grid has the focus. A 3-pixel
  // pen inset by 1.5 keeps the whole stroke inside the cell.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (index != grid_->currentIndex() || !grid_->hasFocus()) return;
    painter->save();
    painter->setPen(QPen(kCurrentMark, 3));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5));
    painter->restore();
  }

 private:
  ChannelGrid* grid_;
};

// Widths in twips at 15 twips a pixel.
const int kWidthsTwips[] = {1100, 1200, 1200, 1200, 1200, 1060, 1060, 1060, 1070, 1070};
// Language text numbers for the column headers, in column order.
const int kHeaderTexts[] = {4019, 4020, 4021, 4022, 4023, 4024, 4025, 4026, 4011, 4012};

}  // namespace

// Every cell gets its item once, here. Other methods call item(r, c) without a null check and rely
// on this. Items lack ItemIsEditable, so no cell can be typed into.
ChannelGrid::ChannelGrid(const AppState& state, QWidget* parent) : QTableWidget(parent), state_(state) {
  setObjectName("channelGrid");
  setRowCount(kChannelCount);
  setColumnCount(kColumns);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Whole rows are selected: the channels that copy, paste, delete and move act on.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setFocusPolicy(Qt::StrongFocus);
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  for (int r = 0; r < kChannelCount; ++r)
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      setItem(r, c, item);
    }
  setItemDelegate(new GridDelegate(this));
  // The mark moves with the current cell: both cells are painted again.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) {
            // Repainting the previous cell removes the old frame; repainting the new one draws the
            // frame there.
            viewport()->update(visualRect(before));
            viewport()->update(visualRect(now));
          });
  // Qt rows are 0-based; signals carry channel numbers starting at 1.
  connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit editRequested(row + 1); });
  BuildLayout();
}

// dalvoLabels editions use fixed English headers for the two tone columns. The number column is
// filled once with 1..kChannelCount on grey; FillCells never rewrites column 0.
void ChannelGrid::BuildLayout() {
  QStringList headers;
  const Edition& e = EditionFor(state_.edition);
  for (int c = 0; c < kColumns; ++c) {
    QString h = Text(state_, kHeaderTexts[c]);
    if (e.dalvoLabels && c == kRxTone) h = "CTS/DCS Dec.";
    if (e.dalvoLabels && c == kTxTone) h = "CTS/DCS Enc.";
    headers << h;
  }
  setHorizontalHeaderLabels(headers);
  for (int r = 0; r < kChannelCount; ++r) {
    for (int c = 1; c < kColumns; ++c) item(r, c)->setForeground(Qt::black);
    item(r, kNumber)->setText(QString::number(r + 1));
    item(r, kNumber)->setBackground(QColor(0xC0, 0xC0, 0xC0));
  }
  FitRowHeights();
}

// row is a channel number (1-based), as in the three reading helpers below.
void ChannelGrid::SetCell(int row, int column, const QString& text) { item(row - 1, column)->setText(text); }

QString ChannelGrid::CellText(int row, int column) const { return item(row - 1, column)->text(); }

QColor ChannelGrid::CellForeground(int row, int column) const { return item(row - 1, column)->foreground().color(); }

// A cell never given a background brush reads as white.
QColor ChannelGrid::CellBackground(int row, int column) const {
  QBrush b = item(row - 1, column)->background();
  return b.style() == Qt::NoBrush ? QColor(Qt::white) : b.color();
}

void ChannelGrid::FillFromImage() {
  FillCells();
  FitRowHeights();
}

// On, off and the off-tone word are loaded once for all rows. A channel without a transmit
// frequency shows blank transmit and transmit tone cells. The scan column comes from GetScan on
// the image, not from the channel record.
void ChannelGrid::FillCells() {
  const RadioImage& image = state_.image;
  QString on = Text(state_, kTextOn), off = Text(state_, kTextOff), offTone = Text(state_, kTextToneOff);
  for (int n = 1; n <= kChannelCount; ++n) {
    auto c = GetChannel(image, n);
    // A channel that became empty is cleared here, so the table never shows stale values.
    if (!c) {
      for (int col = 1; col < kColumns; ++col) SetCell(n, col, "");
      outOfBand_[n - 1] = {false, false};
      ColourFrequencies(n);
      continue;
    }
    // Example: receive in band and transmit outside it gives {false, true}, and only the transmit
    // cell turns red.
    outOfBand_[n - 1] = {OutOfBand(c->rx, state_.band), c->tx && OutOfBand(*c->tx, state_.band)};
    SetCell(n, kRx, QString::fromStdString(c->rx.Text()));
    SetCell(n, kTx, c->tx ? QString::fromStdString(c->tx->Text()) : "");
    SetCell(n, kRxTone, QString::fromStdString(Tone::FromWord(c->rxToneWord).Text(offTone.toStdString())));
    SetCell(n, kTxTone, c->tx ? QString::fromStdString(Tone::FromWord(c->txToneWord).Text(offTone.toStdString())) : "");
    SetCell(n, kBusy, c->busyLockout() ? on : off);
    SetCell(n, kBeat, c->beatShift() ? on : off);
    SetCell(n, kScan, GetScan(image, n) ? on : off);
    SetCell(n, kWidth, Text(state_, c->wide() ? 4047 : 4048));
    SetCell(n, kPower, Text(state_, c->highPower() ? 4049 : 4050));
    ColourFrequencies(n);
  }
}

// Recolours every column except the number. The opened row has white text on blue, other rows
// black on white. Out-of-band red is applied afterwards, so it shows even in the opened row.
void ChannelGrid::ColourFrequencies(int row) {
  bool opened = row == opened_;
  for (int col = 1; col < kColumns; ++col) {
    item(row - 1, col)->setBackground(opened ? QColor(0, 0, 255) : QColor(Qt::white));
    item(row - 1, col)->setForeground(opened ? Qt::white : Qt::black);
  }
  for (int col : {kRx, kTx})
    if (outOfBand_[row - 1][col == kRx ? 0 : 1]) item(row - 1, col)->setForeground(kOutOfBand);
}

// Any number outside 1..kChannelCount means no opened row (0). The old row is recoloured to normal
// first. The selection is reset only when it is not already exactly that channel, which leaves a
// matching selection untouched.
void ChannelGrid::SetOpenedRow(int row) {
  int previous = opened_;
  opened_ = (row >= 1 && row <= kChannelCount) ? row : 0;
  if (previous >= 1 && previous != opened_) ColourFrequencies(previous);
  if (opened_) ColourFrequencies(opened_);
  // The selection follows the channel the dialog shows, so that one row stands out, not two.
  if (opened_ && SelectedChannels() != std::vector<int>{opened_}) SelectChannels({opened_});
}

// Anything other than a receive or transmit cell of a valid row reads false.
bool ChannelGrid::OutOfBandCell(int row, int column) const {
  if (row < 1 || row > kChannelCount || (column != kRx && column != kTx)) return false;
  return outOfBand_[row - 1][column == kRx ? 0 : 1];
}

// visualRect is relative to the viewport, so the union of the first and last cells is mapped from
// the viewport to screen coordinates.
QRect ChannelGrid::RowOnScreen(int row) const {
  QRect rect = visualRect(model()->index(row - 1, 0)).united(visualRect(model()->index(row - 1, kColumns - 1)));
  return QRect(viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

// Sorted channel numbers, never empty. With nothing selected it falls back to the current row, or
// channel 1 when there is no current row (currentRow -1 gives max(-1, 0) + 1 = 1).
std::vector<int> ChannelGrid::SelectedChannels() const {
  std::vector<int> channels;
  for (const QModelIndex& index : selectionModel()->selectedRows()) channels.push_back(index.row() + 1);
  std::sort(channels.begin(), channels.end());
  if (channels.empty()) channels.push_back(std::max(currentRow(), 0) + 1);
  return channels;
}

// The current cell moves to the first channel, keeping its column, with NoUpdate so the selection
// is not touched. ClearAndSelect then replaces the selection with the whole given rows. An empty
// list changes nothing.
void ChannelGrid::SelectChannels(const std::vector<int>& channels) {
  if (channels.empty()) return;
  QItemSelection selection;
  for (int n : channels) selection.select(model()->index(n - 1, 0), model()->index(n - 1, kColumns - 1));
  selectionModel()->setCurrentIndex(model()->index(channels.front() - 1, std::max(currentColumn(), 0)),
                                    QItemSelectionModel::NoUpdate);
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// The selected channels go to the clipboard as tab-separated text.
void ChannelGrid::copy() {
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(ExportChannelsCsv(state_.image, ChannelContextOf(state_), '\t', SelectedChannels())));
}

// Copies first, then asks the owner to empty the same channels.
void ChannelGrid::cut() {
  copy();
  emit emptyRequested(SelectedChannels());
}

// Example: channel 14 alone selected gives targets 14, 15 and 16, so the clipboard rows fill
// downwards. Two or more selected channels are used exactly as selected.
void ChannelGrid::paste() {
  std::vector<int> targets = SelectedChannels();
  // A single channel is where the pasted rows start, as in a spreadsheet.
  if (targets.size() == 1)
    for (int n = targets.front() + 1; n <= kChannelCount; ++n) targets.push_back(n);
  emit pasteRequested(QGuiApplication::clipboard()->text(), targets);
}

// Enter and F2 ask to edit the current row. Delete without modifiers asks to empty the selection.
// Ctrl+Up and Ctrl+Down ask to move the selection by -1 or +1. Any other key keeps the table's
// handling.
void ChannelGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_F2) {
    emit editRequested(std::max(currentRow(), 0) + 1);
    return;
  }
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    emit emptyRequested(SelectedChannels());
    return;
  }
  if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && event->modifiers() == Qt::ControlModifier) {
    emit moveRequested(SelectedChannels(), event->key() == Qt::Key_Up ? -1 : 1);
    return;
  }
  QTableWidget::keyPressEvent(event);
}

// Cells are numbered row * kColumns + column; with ten columns, row 2 column 9 is cell 29, and Tab
// moves to cell 30, row 3 column 0. With no current cell the walk starts just before the first or
// after the last cell. Stepping past either end, or not having the focus, hands Tab back to the
// normal focus chain, so the walk can leave the table.
bool ChannelGrid::focusNextPrevChild(bool next) {
  constexpr int kCells = kChannelCount * kColumns;
  int cell = currentIndex().isValid() ? currentRow() * kColumns + currentColumn() : (next ? -1 : kCells);
  int target = cell + (next ? 1 : -1);
  if (!hasFocus() || target < 0 || target >= kCells) return QWidget::focusNextPrevChild(next);
  setCurrentCell(target / kColumns, target % kColumns);
  return true;
}

// Tab entering from outside starts at the first cell, Backtab at the last one.
void ChannelGrid::focusInEvent(QFocusEvent* event) {
  // Tabbing in starts the walk at its end of the table.
  if (event->reason() == Qt::TabFocusReason) setCurrentCell(0, 0);
  if (event->reason() == Qt::BacktabFocusReason) setCurrentCell(kChannelCount - 1, kColumns - 1);
  QTableWidget::focusInEvent(event);
}

void ChannelGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  FitRowHeights();
}

// Each column needs the widest of its twips width (1200 / 15 = 80 pixels, by integer division),
// its header hint and its content hint.
std::array<int, ChannelGrid::kColumns> ChannelGrid::NeededWidths() const {
  std::array<int, kColumns> need{};
  for (int c = 0; c < kColumns; ++c)
    need[c] = std::max({kWidthsTwips[c] / 15, horizontalHeader()->sectionSizeHint(c), sizeHintForColumn(c)});
  return need;
}

// Four pixels above the font height, unless row 0's own hint asks for more.
int ChannelGrid::NaturalRowHeight() const { return std::max(fontMetrics().height() + 4, sizeHintForRow(0)); }

// Natural size: every column and every row at its needed size, plus the header and the frame on
// both sides.
QSize ChannelGrid::sizeHint() const {
  std::array<int, kColumns> need = NeededWidths();
  int width = 0;
  for (int w : need) width += w;
  int frame = 2 * frameWidth();
  return {width + frame, horizontalHeader()->sizeHint().height() + kChannelCount * NaturalRowHeight() + frame};
}

// Smallest useful size: the number column beside a vertical scroll bar, and three rows above a
// horizontal scroll bar.
QSize ChannelGrid::minimumSizeHint() const {
  int bar = horizontalScrollBar()->sizeHint().height();
  return {NeededWidths()[kNumber] + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
          horizontalHeader()->sizeHint().height() + 3 * NaturalRowHeight() + bar + 2 * frameWidth()};
}

// Example: viewport 900 wide with 800 needed gives spare 100. With ten columns each gets +10, and
// the integer remainder is left unused. Before the viewport has a height, only the widths are set.
// A height of 480 gives rows of max(natural, 480 / 16 = 30).
void ChannelGrid::FitRowHeights() {
  // A wider window shares the spare width out over the columns and the spare height over the 16
  // rows; a smaller one keeps the natural sizes and the table scrolls by itself.
  std::array<int, kColumns> need = NeededWidths();
  int total = 0;
  for (int w : need) total += w;
  int spare = std::max(0, viewport()->width() - total);
  for (int c = 0; c < kColumns; ++c) horizontalHeader()->resizeSection(c, need[c] + spare / kColumns);
  int h = viewport()->height();
  if (h <= 0) return;
  int row = std::max(NaturalRowHeight(), h / kChannelCount);
  for (int r = 0; r < kChannelCount; ++r) setRowHeight(r, row);
}

}  // namespace qtr::gui
