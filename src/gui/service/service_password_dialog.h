// The service password dialog: one masked edit, OK and Cancel.
#pragma once

#include <QDialog>

#include "core/app/app_state.h"

class QLineEdit;

namespace qtr::gui {

class ServicePasswordDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ServicePasswordDialog(const AppState& state, QWidget* parent = nullptr);
  QLineEdit* edit() const { return edit_; }
  QString password() const;

 private:
  QLineEdit* edit_;
};

}  // namespace qtr::gui
