// The splash window shown at start: the splash picture and two lines about the edition. It
// closes after a while or at the first key or mouse button anywhere in the program, and that
// input goes no further.
#pragma once

#include <QWidget>

#include "core/app/app_state.h"

class QLabel;

namespace qtr::gui {

class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(const AppState& state, int durationMs = 2000);
  ~SplashWindow() override;
  QLabel* line(int index) const { return index == 0 ? first_ : second_; }
  // True once the splash has been dismissed (it may still be swallowing the rest of the input).
  bool dismissed() const { return dismissed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceLines();
  void Dismiss();
  void Finish();

  QLabel* first_;
  QLabel* second_;
  bool dismissed_ = false;
  bool finished_ = false;
};

}  // namespace qtr::gui
