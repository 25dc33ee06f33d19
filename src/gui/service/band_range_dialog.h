// The band range dialog: lowest and highest frequency, first IF and oscillator side of a user band.
#pragma once

#include <QDialog>

#include "core/app/app_state.h"
#include "core/service/test_channels.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qtr::gui {

class BandRangeDialog : public QDialog {
  Q_OBJECT
 public:
  BandRangeDialog(AppState& state, QWidget* parent = nullptr);

  QLineEdit* lowEdit() const { return low_; }
  QLineEdit* highEdit() const { return high_; }
  QLineEdit* ifEdit() const { return if_; }
  QCheckBox* highSideBox() const { return highSide_; }
  // What leaving each edit does.
  void LeaveLow();
  void LeaveHigh();
  void LeaveIf();
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  BandRange Values() const;
  void Show(const BandRange& range);

  AppState& state_;
  QLineEdit* low_;
  QLineEdit* high_;
  QLineEdit* if_;
  QCheckBox* highSide_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace qtr::gui
