// The About box, composed from language texts and the running edition's entries.
#pragma once

#include <QDialog>

#include "core/app/app_state.h"

class QLabel;
class QPushButton;

namespace qtr::gui {

// The getters hand out the dialog's own child widgets; the dialog owns them as their Qt parent, so
// callers must not delete them.
class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(const AppState& state, QWidget* parent = nullptr);
  QLabel* programLabel() const { return program_; }
  QLabel* modelsLabel() const { return models_; }
  QLabel* versionLabel() const { return version_; }
  QLabel* dateLabel() const { return date_; }
  QLabel* holderLabel() const { return holder_; }
  QPushButton* okButton() const { return okButton_; }

 private:
  // Set in the constructor; models_ and holder_ are hidden there whenever their text is empty.
  QLabel* program_;
  QLabel* models_;
  QLabel* version_;
  QLabel* date_;
  QLabel* holder_;
  QPushButton* okButton_;
};

}  // namespace qtr::gui
