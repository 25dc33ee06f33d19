// The Options dialog: lock interface, kept in system.ini and in the shared lock flag.
#pragma once

#include <QDialog>

#include "core/app/app_state.h"

class QCheckBox;

namespace qtr::gui {

class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit OptionsDialog(AppState& state, QWidget* parent = nullptr);
  QCheckBox* lockBox() const { return lock_; }
  void accept() override;

 private:
  AppState& state_;
  QCheckBox* lock_;
};

}  // namespace qtr::gui
