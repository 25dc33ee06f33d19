// The Options dialog: lock interface, kept in system.ini and in the shared lock flag.
#pragma once

#include <QDialog>

#include "core/app/app_state.h"

class QCheckBox;
class QPushButton;

namespace qtr::gui {

class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit OptionsDialog(AppState& state, QWidget* parent = nullptr);
  QCheckBox* lockBox() const { return lock_; }
  QPushButton* okButton() const { return okButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }
  void accept() override;

 private:
  AppState& state_;
  QCheckBox* lock_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace qtr::gui
