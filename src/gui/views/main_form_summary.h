// A read-only summary of the working image (model, band, file, channels in use) that stands in
// the main frame's first child until the full editing form takes its place.
#pragma once

#include "gui/views/main_form_view.h"

class QLabel;

namespace qtr::gui {

class MainFormSummary : public MainFormView {
  Q_OBJECT
 public:
  explicit MainFormSummary(AppState& state, QWidget* parent = nullptr);
  void RefreshFromImage() override;

 private:
  AppState& state_;
  QLabel* model_;
  QLabel* band_;
  QLabel* channels_;
  QLabel* file_;
};

}  // namespace qtr::gui
