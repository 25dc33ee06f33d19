/*
 * Shows the given backups in a three-column list, one row per entry in the order passed. When
 * there are none, a notice label is shown instead of the list. Open is enabled only while a row is
 * current, and Open, a double click or Enter accepts the dialog. chosenPath then maps the current
 * row back to its entry by position.
 */
#include "gui/app/backups_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/app/edition_texts.h"

namespace qtr::gui {

namespace {
// Column indexes of the list, in the same order as its header labels.
enum Column { kTime, kKind, kModel };
}  // namespace

BackupsDialog::BackupsDialog(const AppState& state, std::vector<BackupEntry> backups, QWidget* parent)
    : QDialog(parent), backups_(std::move(backups)), list_(new QTreeWidget(this)), empty_(new QLabel(this)) {
  setObjectName(QStringLiteral("backupsDialog"));
  setWindowTitle(Text(state, 8321));
  list_->setObjectName(QStringLiteral("backupsList"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setHeaderLabels({Text(state, 8322), Text(state, 8323), Text(state, 8324)});
  for (const BackupEntry& b : backups_) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(kTime, QString::fromStdString(b.time));
    // BackupKind::Read gets text 8325; any other kind gets 8326.
    item->setText(kKind, Text(state, b.kind == BackupKind::Read ? 8325 : 8326));
    item->setText(kModel, QString::fromStdString(b.model));
    // The full path appears only as the time column's tooltip.
    item->setToolTip(kTime, QString::fromStdString(b.path));
  }
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  empty_->setObjectName(QStringLiteral("backupsEmpty"));
  empty_->setText(Text(state, 8328));
  empty_->setWordWrap(true);
  // Exactly one of the list and the empty notice is visible.
  list_->setVisible(!backups_.empty());
  empty_->setVisible(backups_.empty());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  open_ = buttons->addButton(Text(state, 8327), QDialogButtonBox::AcceptRole);
  open_->setObjectName(QStringLiteral("openButton"));
  open_->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The pointer converts to bool: Open is enabled when some row is current.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { open_->setEnabled(list_->currentItem()); });
  // A double click or Enter on a row opens it, as in a file dialog.
  connect(list_, &QTreeWidget::itemActivated, this, [this] { accept(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(empty_);
  layout->addWidget(buttons);
  if (!backups_.empty()) {
    // Preselecting the first row enables Open at once and lets Enter open the newest backup.
    list_->setCurrentItem(list_->topLevelItem(0));
    list_->setFocus();
  }
  resize(480, 320);
}

std::string BackupsDialog::chosenPath() const {
  int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
  // Rows were added in backups_ order, so a row index is an entry index; with no current row the
  // result is "".
  return row >= 0 && row < static_cast<int>(backups_.size()) ? backups_[row].path : std::string();
}

}  // namespace qtr::gui
