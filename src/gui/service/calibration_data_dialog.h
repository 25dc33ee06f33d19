// TestDataDialog: the batch write of test data. Its grid lists what OK takes into the radio (each
// calibration item's name, service address and value, and in generation 1 the three service blocks);
// the write runs on a worker thread with progress, frame log and Cancel.
#pragma once

#include "core/link/calibration_data_operation.h"
#include "gui/link/link_dialogs.h"

class QTableWidget;

namespace qtr::gui {

class TestDataDialog : public LinkDialog {
  Q_OBJECT
 public:
  TestDataDialog(AppState& state, UiServices& services, PortMaker ports = DefaultPortMaker(),
                 QWidget* parent = nullptr);

  QTableWidget* grid() const { return grid_; }
  const TestDataPlan& plan() const { return plan_; }

 protected:
  void Start() override;
  // Nothing of the read and write dialogs' settings belongs to this one.
  void done(int result) override;

 private:
  void FillGrid();

  TestDataPlan plan_;
  QTableWidget* grid_;
};

}  // namespace qtr::gui
