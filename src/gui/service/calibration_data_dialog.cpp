/*
 * A link dialog for the batch write of test data. The constructor computes the write plan once
 * from a snapshot of the state and lists each item and block in a read-only grid. Start takes a
 * fresh snapshot and runs the write operation on the chosen port through RunOnPort on a worker. A
 * model-mismatch question is sent back to the GUI thread and answered there while the worker
 * waits. When the write completes, a declined write ends silently, a failure reports its message
 * with a count of partly written values, and a success shows a message and accepts. While a write
 * runs, done() refuses to close the dialog.
 */
#include "gui/service/calibration_data_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app/link_state.h"
#include "core/data/codecs.h"
#include "gui/app/edition_texts.h"
#include "gui/service/color_list_box.h"

namespace qtr::gui {

namespace {

// These are the grid's column indices; kColumns is their count and sizes each row's text array.
enum Column { kName, kAddress, kValue, kColumns };

QString Hex4(int address) { return QString::fromStdString(IntToHex(address, 2)); }

// "80 7F 10 ..." for a block's data.
QString SpacedBytes(const std::string& hex) {
  QStringList bytes;
  // Pairs of hex digits are joined with single spaces; for example, "807F10" becomes "80 7F 10". A
  // trailing odd digit is dropped.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes << QString::fromStdString(hex.substr(i, 2));
  return bytes.join(QLatin1Char(' '));
}

}  // namespace

TestDataDialog::TestDataDialog(AppState& state, UiServices& services, PortMaker ports, QWidget* parent)
    : LinkDialog(state, services, std::move(ports), parent), plan_(PlanTestData(SnapshotForTestData(state))) {
  setObjectName(QStringLiteral("TestDataDialog"));
  setWindowTitle(Text(6840));
  action_->setText(Text(90000));
  cancel_->setText(Text(90001));
  // Cancel stops a running write between frames and otherwise closes the dialog.
  cancel_->setEnabled(true);
  // When no write is running, Cancel rejects the dialog; while one runs, this handler leaves the
  // dialog open.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (!running()) reject();
  });
  // The auto-close option does not apply to this dialog.
  autoClose_->hide();
  log_->setVisible(true);  // a service dialog: its frames are always shown

  // The grid starts with no rows; FillGrid appends one for each plan item and block.
  grid_ = new QTableWidget(0, kColumns, this);
  grid_->setObjectName(QStringLiteral("testDataGrid"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->verticalHeader()->hide();
  // Each row is the font's height plus 6 pixels.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->setHorizontalHeaderLabels({Text(6841), Text(6842), Text(6843)});
  // The name column takes the spare width; FillGrid sizes the address and value columns to their
  // contents.
  grid_->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
  FillGrid();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(action_);
  buttons->addWidget(cancel_);
  auto* all = new QVBoxLayout(this);
  all->addWidget(new QLabel(Text(6846), this));
  all->addWidget(grid_, 3);
  all->addWidget(progress_);
  all->addLayout(buttons);
  all->addWidget(log_, 1);
  resize(520, 640);
  action_->setFocus();
}

void TestDataDialog::FillGrid() {
  // Appends one row with three cells; an invalid colour leaves the default foreground, and only
  // the name cell stays left-aligned.
  auto addRow = [this](const QString& name, const QString& address, const QString& value, const QColor& colour) {
    int row = grid_->rowCount();
    grid_->insertRow(row);
    const QString texts[kColumns] = {name, address, value};
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem(texts[c]);
      if (colour.isValid()) item->setForeground(colour);
      if (c != kName) item->setTextAlignment(Qt::AlignCenter);
      grid_->setItem(row, c, item);
    }
  };
  for (const TestDataItem& entry : plan_.items) {
    // Generation 2 sends items one by one and leaves out those the model lacks; generation 1's blocks
    // carry every byte.
    const bool skipped = plan_.generation == Generation::Two && entry.item.grey;
    QString value = QString::number(entry.value);
    if (skipped) value += QStringLiteral(" ") + Text(6847);
    addRow(Text(entry.item.textNumber), Hex4(entry.item.address), value,
           skipped ? ColorListBox::GreyColour() : QColor());
  }
  // Block rows follow the item rows, each showing its data bytes spaced in pairs.
  for (const TestDataBlock& block : plan_.blocks)
    addRow(Text(6844), Hex4(block.address), SpacedBytes(block.data), QColor());
  grid_->resizeColumnToContents(kAddress);
  grid_->resizeColumnToContents(kValue);
}

void TestDataDialog::Start() {
  // Without a chosen port, nothing starts.
  if (!PortChosen()) return;
  // The result is shared between the worker's operation and the completion handler, which reads it
  // on the GUI thread.
  auto result = std::make_shared<TestDataResult>();
  TestDataSnapshot snap = SnapshotForTestData(state_);
  LinkCallbacks cb = Callbacks();
  log_->clear();
  // The write's question for another model, asked on the GUI thread while the worker waits for it.
  MismatchQuestion ask = [this] {
    bool yes = false;
    // With a blocking queued connection, the worker waits until the GUI thread has run the
    // question. That is why `yes` can be captured by reference.
    QMetaObject::invokeMethod(
        this,
        [this, &yes] {
          yes = services_.Ask(this, Text(kMsgAskMismatch), Text(90006), UiServices::Buttons::YesNoDefaultNo) ==
                UiServices::Answer::Yes;
        },
        Qt::BlockingQueuedConnection);
    return yes;
  };
  RunOnPort<TestDataResult>(
      result, snap.edition, [=](ISerialPort& p) { return TestDataOperation(p, snap, cb, ask).Run(); },
      [this, result] {
        // Cancel is enabled again for closing the dialog.
        cancel_->setEnabled(true);
        // If the user declined the mismatch question, the write ends with no message.
        if (result->declined) return;
        if (!result->ok()) {
          QString text = MessageText(result->message, result->messageArg);
          // When some values were sent before the failure, the count is appended; for example, 5
          // sent of 12 adds the partly-written message with "5" and "12".
          if (result->partlyWritten())
            text += "\n\n" +
                    MessageText(kMsgCalibrationPartly, std::vector<std::string>{std::to_string(result->valuesSent),
                                                                                std::to_string(result->valuesTotal)});
          Finish(text, false);
          return;
        }
        services_.Message(this, Text(6845), MessageCaption(state_));
        // The dialog accepts only after the success message is shown.
        accept();
      });
}

void TestDataDialog::done(int result) {
  // While a write runs, every close request is ignored, including Esc and the window's close
  // button.
  if (running()) return;
  QDialog::done(result);
}

}  // namespace qtr::gui
