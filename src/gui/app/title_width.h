// Room for window titles: dialogs and child views are made wide enough that the window's title
// bar shows their whole title next to its buttons.
#pragma once

#include <QObject>
#include <QString>

namespace qtr::gui {

// The width a window needs to show title whole in its title bar, with icon and buttons.
int WidthForTitle(const QString& title);

// Widens every dialog of the application, as it is shown, to the width of its title.
class DialogTitleFitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qtr::gui
