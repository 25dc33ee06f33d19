/*
 * A widget for editing the image's test channel frequencies through a TestFrequencyTable built
 * from a copy of the image, the generation and the band. The grid's cells are display-only. One
 * QLineEdit placed over the viewport acts as the editor. A click on a receive or transmit cell, or
 * Enter, hands the editor's text to the table, and ShowOpenCell then redraws the cells and note
 * and moves the editor onto the table's open cell. base_, generation_ and band_ record what the
 * table was built from; RefreshFromImage compares them with the state to decide whether to
 * rebuild. OK stores the table into the image as one edit and closes the frame.
 */
#include "gui/service/service_frequency_view.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/data/memory_map.h"
#include "core/messages.h"
#include "gui/app/edition_texts.h"
#include "gui/views/form_view.h"

namespace qtr::gui {

namespace {

using Table = TestFrequencyTable;

// Column widths in twips at 15 twips a pixel.
constexpr int kWidthsTwips[] = {1100, 1200, 1200};
// This inset keeps the editor inside the cell's border; it also adds to the row height, so the
// editor fits.
constexpr int kEditorInset = 4;
// Frequencies the table reports as out of band are drawn in this colour.
const QColor kOutOfBand(255, 0, 0);
const QColor kFixedCells(0xC0, 0xC0, 0xC0);

}  // namespace

TestFrequencyView::TestFrequencyView(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      base_(state.image),
      generation_(state.generation),
      band_(state.band),
      table_(state.image, state.generation, state.band) {
  setObjectName(QStringLiteral("TestFrequencyView"));
  setWindowTitle(Text(state_, 6853));

  grid_ = new QTableWidget(Table::kRows, 3, this);
  grid_->setObjectName(QStringLiteral("frequencyGrid"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->verticalHeader()->hide();
  grid_->setHorizontalHeaderLabels({Text(state_, 4019), Text(state_, 5002), Text(state_, 5003)});
  // With integer division, 1100 twips gives 73 pixels and 1200 twips gives 80 pixels.
  for (int c = 0; c < 3; ++c) grid_->setColumnWidth(c, kWidthsTwips[c] / 15);
  for (int r = 0; r < Table::kRows; ++r)
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem;
      // With only the enabled flag, cells can be neither selected nor edited in place; all editing
      // goes through editor_.
      item->setFlags(Qt::ItemIsEnabled);
      item->setTextAlignment(Qt::AlignCenter);
      if (c == 0) {
        // Column 0 holds the fixed row numbers 1 to kRows on a grey background.
        item->setText(QString::number(r + 1));
        item->setBackground(kFixedCells);
      }
      grid_->setItem(r, c, item);
    }

  // The editor is a child of the viewport, so the cell rectangles from visualRect place it
  // directly.
  editor_ = new QLineEdit(grid_->viewport());
  editor_->setObjectName(QStringLiteral("FrequencyCellEditor"));
  editor_->setFrame(false);
  editor_->setAlignment(Qt::AlignCenter);
  // Input is limited to 16 characters.
  editor_->setMaxLength(16);
  editor_->hide();
  // Rows are sized to the editor's height plus the inset on both sides.
  grid_->verticalHeader()->setDefaultSectionSize(editor_->sizeHint().height() + 2 * kEditorInset);
  // The whole grid shows at once.
  grid_->setFixedSize(
      grid_->horizontalHeader()->length() + 2 * grid_->frameWidth() + 2,
      grid_->verticalHeader()->length() + grid_->horizontalHeader()->sizeHint().height() + 2 * grid_->frameWidth() + 2);
  // The grid is sized to show every cell, so its scroll bars are turned off.
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("statusLine"));
  status_->setWordWrap(true);
  // The status line has room for two lines, so a note does not change the layout.
  status_->setMinimumHeight(2 * status_->fontMetrics().lineSpacing() + 4);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(Text(state_, 90000), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(Text(state_, 90001), QDialogButtonBox::RejectRole);
  ok_->setObjectName(QStringLiteral("okButton"));
  cancel_->setObjectName(QStringLiteral("cancelButton"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addWidget(status_);
  layout->addStretch();
  layout->addWidget(buttons);

  connect(ok_, &QPushButton::clicked, this, &TestFrequencyView::OnOk);
  // Cancel closes the frame without writing anything into the image.
  connect(cancel_, &QPushButton::clicked, this, [this] { CloseChildFrame(this); });
  connect(grid_, &QTableWidget::cellClicked, this, &TestFrequencyView::OnCellClicked);
  // Enter is filtered on both the editor and the grid, so it commits whether the editor is open or
  // not.
  editor_->installEventFilter(this);
  grid_->installEventFilter(this);
  ShowCells();
  grid_->setFocus();
}

// The row is 1-based as in the table, so one is subtracted for the grid; the column is used as
// given.
QString TestFrequencyView::CellText(int row, int column) const { return grid_->item(row - 1, column)->text(); }

QColor TestFrequencyView::CellColour(int row, int column) const {
  return grid_->item(row - 1, column)->foreground().color();
}

void TestFrequencyView::ShowCells() {
  // In-band cells use the palette's text colour, so a cell that returns to the band loses its red.
  const QColor normal = grid_->palette().color(QPalette::Text);
  for (int row = 1; row <= Table::kRows; ++row)
    for (int column : {Table::kRx, Table::kTx}) {
      QTableWidgetItem* item = grid_->item(row - 1, column);
      // The table's rows are 1-based and its column numbers match the grid's.
      item->setText(QString::fromStdString(table_.Cell(row, column)));
      item->setForeground(table_.OutOfBand(row, column) ? kOutOfBand : normal);
    }
}

void TestFrequencyView::ShowNote() {
  // A note of zero means no note and clears the status line.
  status_->setText(table_.note() ? QString::fromStdString(state_.profile.MessageText(table_.note(), table_.noteArg()))
                                 : QString());
}

void TestFrequencyView::PlaceEditor() {
  // Row 0 means no cell is open, and the editor is left where it is.
  if (table_.row() == 0) return;
  QRect cell = grid_->visualRect(grid_->model()->index(table_.row() - 1, table_.column()));
  editor_->setGeometry(cell.adjusted(kEditorInset, kEditorInset, -kEditorInset, -kEditorInset));
}

bool TestFrequencyView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OnEnter();
      // Enter is consumed, so the grid's own key handling never sees it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TestFrequencyView::OnEnter() {
  // The table gets the typed text and decides what to commit and which cell to open next.
  table_.Enter(editor_->text().toStdString());
  ShowOpenCell();
}

void TestFrequencyView::OnCellClicked(int gridRow, int column) {
  // Clicks on the row-number column are ignored.
  if (column != Table::kRx && column != Table::kTx) return;
  // The grid row is 0-based and the table's is 1-based. The editor's current text goes with the
  // request, so the table can handle the input of the cell being left.
  table_.Open(gridRow + 1, column, editor_->text().toStdString());
  ShowOpenCell();
}

void TestFrequencyView::ShowOpenCell() {
  ShowCells();
  ShowNote();
  PlaceEditor();
  // The editor starts with the open cell's stored text, all selected, so typing replaces it.
  editor_->setText(QString::fromStdString(table_.Cell(table_.row(), table_.column())));
  editor_->selectAll();
  editor_->show();
  editor_->setFocus();
}

void TestFrequencyView::RefreshFromImage() {
  // Only the test channels, the generation and the band make the table; a channel edit elsewhere keeps it.
  auto tests = [](const RadioImage& image) { return image.Span(kTestChannelTableAddr, kChannelCount * kRecordBytes); };
  // Only the test-channel span, the generation and the band edges are compared, so an image change
  // outside that span leaves the view and its edits alone.
  if (tests(state_.image) == tests(base_) && state_.generation == generation_ && state_.band.low == band_.low &&
      state_.band.high == band_.high)
    return;
  // Pending edits are found by storing the table into a copy of base_ and comparing it with base_.
  // The editor's text counts only while the editor is shown.
  RadioImage edited = base_;
  table_.Store(edited, editor_->isVisible() ? editor_->text().toStdString() : std::string());
  bool hadEdits = edited != base_;
  base_ = state_.image;
  generation_ = state_.generation;
  band_ = state_.band;
  // The table is rebuilt from the new state, and the open editor is dropped with it.
  table_ = TestFrequencyTable(state_.image, state_.generation, state_.band);
  editor_->clear();
  editor_->hide();
  ShowCells();
  // The replaced-edits message appears only when edits were actually lost.
  status_->setText(hadEdits ? Text(state_, kMsgTestFrequenciesReplaced) : QString());
  grid_->setFocus();
}

void TestFrequencyView::OnOk() {
  state_.Edit(
      Text(state_, 8309).toStdString(),
      [this](ImageSnapshot& s) {
        // The editor's pending text is stored along with the committed cells.
        table_.Store(s.image, editor_->text().toStdString());
        // Taken before the observers are told, so that this view does not take the edit for one from elsewhere.
        base_ = s.image;
      },
      this);
  // The frame closes after the edit has been made.
  CloseChildFrame(this);
}

}  // namespace qtr::gui
