// Helpers shared by the views that live in their own child window of the main frame.
#pragma once

class QWidget;

namespace qtr::gui {

// Closes the child window that holds view (or the view itself when it stands alone).
void CloseChildFrame(QWidget* view);

}  // namespace qtr::gui
