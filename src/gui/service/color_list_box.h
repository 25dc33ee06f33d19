// ColorListBox: a list drawn by the program, one line an item, each item in a colour of its own; items in
// the grey colour are shown as unavailable.
#pragma once

#include <QColor>
#include <QListWidget>

namespace qtr::gui {

class ColorListBox : public QListWidget {
  Q_OBJECT
 public:
  // The colour that marks an item unavailable.
  static QColor GreyColour() { return QColor(212, 208, 200); }

  explicit ColorListBox(QWidget* parent = nullptr);

  // Adds a line; without a colour it is drawn in the window-text colour.
  void AddItem(const QString& text, const QColor& colour = QColor());
  QColor ItemColour(int row) const;
  bool IsGrey(int row) const;
};

}  // namespace qtr::gui
