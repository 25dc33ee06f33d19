#include "gui/views/form_view.h"

#include <QMdiSubWindow>

namespace qtr::gui {

void CloseChildFrame(QWidget* view) {
  for (QWidget* w = view; w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
      sub->close();
      return;
    }
  view->close();
}

}  // namespace qtr::gui
