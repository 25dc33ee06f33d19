// The service password dialog: one masked edit, OK and Cancel.
#pragma once

#include <QDialog>

#include "core/app/app_state.h"

class QLineEdit;
class QPushButton;

namespace qtr::gui {

class ServicePasswordDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ServicePasswordDialog(const AppState& state, QWidget* parent = nullptr);
  QLineEdit* passwordEdit() const { return edit_; }
  QPushButton* okButton() const { return okButton_; }
  QString password() const;

 private:
  QLineEdit* edit_;
  QPushButton* okButton_;
};

}  // namespace qtr::gui
