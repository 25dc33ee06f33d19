#include "gui/app/title_width.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

namespace qtr::gui {

namespace {

// Window managers draw titles larger and often bold; the icon and three buttons come beside it.
constexpr double kTitleFontScale = 1.25;
constexpr int kIconAndButtons = 150;

}  // namespace

int WidthForTitle(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * kTitleFontScale);
  return QFontMetrics(font).horizontalAdvance(title) + kIconAndButtons;
}

bool DialogTitleFitter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && dialog->isWindow()) {
      int width = std::min(WidthForTitle(dialog->windowTitle()), dialog->maximumWidth());
      if (dialog->width() < width) dialog->resize(width, dialog->height());
    }
  }
  return false;
}

}  // namespace qtr::gui
