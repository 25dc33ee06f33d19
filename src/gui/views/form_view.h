// Helpers shared by the forms and views: closing a view's child window and filling choice boxes.
#pragma once

#include <vector>

#include "core/app/app_state.h"
#include "core/data/form_rules.h"

class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace qtr::gui {

// Closes the child window that holds view (or the view itself when it stands alone).
void CloseChildFrame(QWidget* view);

// OK and Cancel under a child view, in the state's language; Cancel closes the view's child window.
struct ViewButtons {
  QDialogButtonBox* box;
  QPushButton* ok;
  QPushButton* cancel;
};
ViewButtons NewViewButtons(QWidget* view, const AppState& state);

// Replaces the items of box by entries: language texts in the state's language, each with its code as data.
void FillEntries(QComboBox* box, const std::vector<ComboEntry>& entries, const AppState& state);

}  // namespace qtr::gui
