/*
 * Builds a dialog that shows a word-wrapped heading, an optional summary and a fixed-pitch list of
 * lines, closed only through its Close button. Parts with nothing to show are hidden, and the
 * window's height depends on whether there are lines.
 */
#include "gui/app/lines_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace qtr::gui {

LinesDialog::LinesDialog(const QString& title, const QString& heading, const QString& summary, const QStringList& lines,
                         QWidget* parent)
    : QDialog(parent),
      heading_(new QLabel(heading, this)),
      summary_(new QLabel(summary, this)),
      list_(new QListWidget(this)) {
  setWindowTitle(title);
  heading_->setObjectName(QStringLiteral("linesHeading"));
  heading_->setWordWrap(true);
  summary_->setObjectName(QStringLiteral("linesSummary"));
  // The label is created with its text and only hidden, so summary() still returns a widget when
  // the summary is empty.
  summary_->setVisible(!summary.isEmpty());
  list_->setObjectName(QStringLiteral("linesList"));
  // Fixed pitch keeps the arrows of similar lines under each other.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Several lines can be selected at once with Shift or Ctrl.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Long lines wrap in the dialog's width instead of running out of sight.
  list_->setWordWrap(true);
  // No ellipsis and no horizontal bar: the text has to wrap, and Adjust lays the items out again
  // when the width changes so the wrapping follows the dialog.
  list_->setTextElideMode(Qt::ElideNone);
  list_->setResizeMode(QListView::Adjust);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->addItems(lines);
  list_->setVisible(!lines.isEmpty());

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so rejected is the signal it emits and exec returns Rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(summary_);
  // Stretch 1: the list takes any height the dialog gains.
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  // The first row gets the focus so the arrow keys walk the list at once; a hidden list is left
  // alone.
  if (!lines.isEmpty()) {
    list_->setCurrentRow(0);
    list_->setFocus();
  }
  // 160 px is enough for heading, summary and button; with a list the dialog opens 420 px tall.
  resize(560, lines.isEmpty() ? 160 : 420);
}

}  // namespace qtr::gui
