// The key assignment view: the monitor key (03C2) as four radio buttons; OK stores the choice.
#pragma once

#include <QWidget>

#include "core/app/app_state.h"

class QButtonGroup;

namespace qtr::gui {

class KeyAssignView : public QWidget {
  Q_OBJECT
 public:
  explicit KeyAssignView(AppState& state, QWidget* parent = nullptr);
  // The checked value 0..3.
  int checkedValue() const;
  void setCheckedValue(int value);

 signals:
  // OK changed the working image: the main form should redecode it.
  void imageChanged();

 private:
  void OnOk();

  AppState& state_;
  QButtonGroup* group_;
};

}  // namespace qtr::gui
