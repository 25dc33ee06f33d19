/*
 * Keeps a prefix and a path with native separators, rebuilds the shortened text on every SetPath
 * and every resize, and reports a zero minimum width so that a status bar can squeeze it.
 */
#include "gui/app/path_label.h"

#include <QDir>

namespace qtr::gui {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }

void PathLabel::SetPath(const QString& prefix, const QString& path) {
  prefix_ = prefix;
  path_ = QDir::toNativeSeparators(path);
  setToolTip(path_.isEmpty() ? QString() : fullText());
  Elide();
}

// A width of 0, together with the ignored horizontal policy, lets the layout shrink the label
// below its text.
QSize PathLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void PathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void PathLabel::Elide() {
  const QFontMetrics metrics = fontMetrics();
  const int room = contentsRect().width();
  QString text = fullText();
  if (metrics.horizontalAdvance(text) > room) {
    // cut is the index just past the last separator, or 0 when there is none, so name is the bare
    // file name.
    int cut = path_.lastIndexOf(QDir::separator()) + 1;
    QString name = path_.mid(cut);
    int left = room - metrics.horizontalAdvance(prefix_ + name);
    // The folders give way first; a name too long by itself is shortened in its middle too.
    text = left > metrics.horizontalAdvance(QStringLiteral("…/"))
               ? prefix_ + metrics.elidedText(path_.left(cut), Qt::ElideMiddle, left) + name
               : metrics.elidedText(text, Qt::ElideMiddle, room);
  }
  setText(text);
}

}  // namespace qtr::gui
