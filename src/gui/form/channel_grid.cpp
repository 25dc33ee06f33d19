#include "gui/form/channel_grid.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <algorithm>
#include <vector>

#include "core/data/channel_editor.h"
#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/tones.h"

namespace qtr::gui {

namespace {

// Widths in twips at 15 twips a pixel.
const int kWidthsTwips[] = {1100, 1200, 1200, 1200, 1200, 1060, 1060, 1060, 1070, 1070};
const int kHeaderTexts[] = {4019, 4020, 4021, 4022, 4023, 4024, 4025, 4026, 4011, 4012};

QString Text(const AppState& s, int n) { return QString::fromStdString(s.LoadText(n)); }

}  // namespace

ChannelGrid::ChannelGrid(const AppState& state, QWidget* parent) : QTableWidget(parent), state_(state) {
  setObjectName("channelGrid");
  setRowCount(kChannelCount);
  setColumnCount(kColumns);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::StrongFocus);
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  for (int r = 0; r < kChannelCount; ++r)
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      item->setFlags(Qt::ItemIsEnabled);
      setItem(r, c, item);
    }
  connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit editRequested(row + 1); });
  BuildLayout();
}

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

void ChannelGrid::SetCell(int row, int column, const QString& text) { item(row - 1, column)->setText(text); }

QString ChannelGrid::CellText(int row, int column) const { return item(row - 1, column)->text(); }

QColor ChannelGrid::CellForeground(int row, int column) const { return item(row - 1, column)->foreground().color(); }

QColor ChannelGrid::CellBackground(int row, int column) const {
  QBrush b = item(row - 1, column)->background();
  return b.style() == Qt::NoBrush ? QColor(Qt::white) : b.color();
}

void ChannelGrid::FillFromImage() {
  FillCells();
  FitRowHeights();
}

void ChannelGrid::FillCells() {
  const RadioImage& image = state_.image;
  QString on = Text(state_, 90003), off = Text(state_, 90004), offTone = Text(state_, 90020);
  for (int n = 1; n <= kChannelCount; ++n) {
    auto c = GetChannel(image, n);
    // A channel that became empty is cleared here, so the table never shows stale values.
    if (!c) {
      for (int col = 1; col < kColumns; ++col) SetCell(n, col, "");
      outOfBand_[n - 1] = {false, false};
      ColourFrequencies(n);
      continue;
    }
    outOfBand_[n - 1] = {OutOfBand(c->rx, state_.band), c->tx && OutOfBand(*c->tx, state_.band)};
    SetCell(n, kRx, QString::fromStdString(c->rx.Text()));
    SetCell(n, kTx, c->tx ? QString::fromStdString(c->tx->Text()) : "");
    SetCell(n, kRxTone, QString::fromStdString(DecodeTone(c->rxToneWord, offTone.toStdString())));
    SetCell(n, kTxTone, c->tx ? QString::fromStdString(DecodeTone(c->txToneWord, offTone.toStdString())) : "");
    SetCell(n, kBusy, c->busyLockout() ? on : off);
    SetCell(n, kBeat, c->beatShift() ? on : off);
    SetCell(n, kScan, GetScan(image, n) ? on : off);
    SetCell(n, kWidth, Text(state_, c->wide() ? 4047 : 4048));
    SetCell(n, kPower, Text(state_, c->highPower() ? 4049 : 4050));
    ColourFrequencies(n);
  }
}

void ChannelGrid::ColourFrequencies(int row) {
  bool opened = row == opened_;
  for (int col = 1; col < kColumns; ++col) {
    item(row - 1, col)->setBackground(opened ? QColor(0, 0, 255) : QColor(Qt::white));
    item(row - 1, col)->setForeground(opened ? Qt::white : Qt::black);
  }
  for (int col : {kRx, kTx})
    if (outOfBand_[row - 1][col == kRx ? 0 : 1]) item(row - 1, col)->setForeground(QColor(255, 0, 0));
}

void ChannelGrid::SetOpenedRow(int row) {
  int previous = opened_;
  opened_ = (row >= 1 && row <= kChannelCount) ? row : 0;
  if (previous >= 1 && previous != opened_) ColourFrequencies(previous);
  if (opened_) ColourFrequencies(opened_);
}

void ChannelGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  FitRowHeights();
}

void ChannelGrid::FitRowHeights() {
  // Each column is at least as wide as its header and its texts, and never narrower than its twip
  // width; a wider window shares the rest out, a narrower one scrolls the table.
  QHeaderView* header = horizontalHeader();
  std::vector<int> need(kColumns);
  int total = 0;
  for (int c = 0; c < kColumns; ++c) {
    need[c] = std::max({kWidthsTwips[c] / 15, header->sectionSizeHint(c), sizeHintForColumn(c)});
    total += need[c];
  }
  int spare = std::max(0, viewport()->width() - total);
  for (int c = 0; c < kColumns; ++c) header->resizeSection(c, need[c] + spare / kColumns);
  // The 16 data rows share the height left under the header, so the table fills its window.
  int h = viewport()->height();
  if (h <= 0) return;
  for (int r = 0; r < kChannelCount; ++r) setRowHeight(r, h / kChannelCount);
}

}  // namespace qtr::gui
