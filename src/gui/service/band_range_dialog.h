// The band range dialog: lowest and highest frequency, first IF and oscillator side of a user band.
// It starts from the image's band descriptor and returns the values; the caller applies them.
#pragma once

#include <QDialog>

#include "core/app/app_state.h"
#include "core/data/generation.h"
#include "core/service/service_channels.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qtr::gui {

class BandRangeDialog : public QDialog {
  Q_OBJECT
 public:
  BandRangeDialog(const AppState& state, QWidget* parent = nullptr);

  // The band as the edits show it; after OK, with the first IF limited.
  BandRange value() const;

  QLineEdit* lowEdit() const { return low_; }
  QLineEdit* highEdit() const { return high_; }
  QLineEdit* ifEdit() const { return if_; }
  QCheckBox* highSideBox() const { return highSide_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // What leaving each edit does.
  void LeaveLow();
  void LeaveHigh();
  void LeaveIf();
  void Show(const BandRange& range);

  Generation generation_;
  QLineEdit* low_;
  QLineEdit* high_;
  QLineEdit* if_;
  QCheckBox* highSide_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace qtr::gui
