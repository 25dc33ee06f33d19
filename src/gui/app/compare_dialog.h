// File > Compare with...: the fields in which the open configuration and another one differ, one line
// each in the words of `qtrprog diff`, under a heading that names which side is which.
#pragma once

#include <QDialog>
#include <vector>

#include "core/app/app_state.h"
#include "core/data/image_diff.h"

class QLabel;
class QListWidget;

namespace qtr::gui {

class CompareDialog : public QDialog {
  Q_OBJECT
 public:
  // heading says what is compared with what; changes go from the open configuration to the other one.
  CompareDialog(const AppState& state, const QString& heading, const std::vector<FieldChange>& changes,
                QWidget* parent = nullptr);
  QLabel* heading() const { return heading_; }
  // How many fields differ, or that the two are equal.
  QLabel* summary() const { return summary_; }
  // One line per differing field; hidden when the two are equal.
  QListWidget* list() const { return list_; }

 private:
  QLabel* heading_;
  QLabel* summary_;
  QListWidget* list_;
};

}  // namespace qtr::gui
