// The key assignment view: the monitor key (03C2) as four radio buttons; OK stores the choice as an edit
// of the working image.
#pragma once

#include <QWidget>

#include "core/app/app_state.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace qtr::gui {

class KeyAssignView : public QWidget {
  Q_OBJECT
 public:
  explicit KeyAssignView(AppState& state, QWidget* parent = nullptr);
  // The checked value 0..3.
  int checkedValue() const;
  void setCheckedValue(int value);
  // The button of a value: 0 off, 1 momentary monitor, 2 triggered monitor, 3 squelch off.
  QRadioButton* valueButton(int value) const;
  QPushButton* okButton() const { return okButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }

 private:
  void OnOk();

  AppState& state_;
  QButtonGroup* group_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace qtr::gui
