// The About box, composed from language texts and the running edition's entries.
#pragma once

#include <QDialog>

#include "core/app/app_state.h"

class QLabel;

namespace qtr::gui {

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(const AppState& state, QWidget* parent = nullptr);
  // Label by its control id: 1111 version, 1112 program, 1113 models, 1114 date, 1115 holder.
  QLabel* label(int id) const;
};

}  // namespace qtr::gui
