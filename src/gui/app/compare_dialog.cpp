/*
 * Shows a heading, a one-line summary and a list with one FieldChange::Text() line per changed
 * field. The list is hidden when nothing differs, and a Close button dismisses the dialog.
 */
#include "gui/app/compare_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "gui/app/edition_texts.h"

namespace qtr::gui {

CompareDialog::CompareDialog(const AppState& state, const QString& heading, const std::vector<FieldChange>& changes,
                             QWidget* parent)
    : QDialog(parent), heading_(new QLabel(heading, this)), summary_(new QLabel(this)), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("compareDialog"));
  setWindowTitle(Text(state, 8452));
  heading_->setObjectName(QStringLiteral("compareHeading"));
  heading_->setWordWrap(true);
  summary_->setObjectName(QStringLiteral("compareSummary"));
  // With no changes, text 8455 is shown; otherwise text 8456 with its placeholder replaced by the
  // count, so three changes give arg(3).
  summary_->setText(changes.empty() ? Text(state, 8455) : Text(state, 8456).arg(changes.size()));
  list_->setObjectName(QStringLiteral("compareList"));
  // Fixed pitch keeps the arrows of similar lines under each other.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Extended selection lets several lines be selected at once.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const FieldChange& change : changes) list_->addItem(QString::fromStdString(change.Text()));
  list_->setVisible(!changes.empty());

  // Close has the reject role, so the dialog always ends rejected.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(summary_);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  if (!changes.empty()) {
    list_->setCurrentRow(0);
    list_->setFocus();
  }
  // The dialog is shorter when there is no list to show.
  resize(560, changes.empty() ? 160 : 420);
}

}  // namespace qtr::gui
