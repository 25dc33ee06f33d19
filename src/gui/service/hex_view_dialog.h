// The service test view: the working image as a read-only hex dump with addresses.
#pragma once

#include <QDialog>

#include "core/app/app_state.h"

class QPlainTextEdit;

namespace qtr::gui {

// Lines of "AAAA  XX XX .. XX  |ascii|", 16 bytes each, from the image's byte accessor.
QString HexDump(const RadioImage& image);

class HexViewDialog : public QDialog {
  Q_OBJECT
 public:
  explicit HexViewDialog(const AppState& state, QWidget* parent = nullptr);
  QPlainTextEdit* view() const { return view_; }

 private:
  QPlainTextEdit* view_;
};

}  // namespace qtr::gui
