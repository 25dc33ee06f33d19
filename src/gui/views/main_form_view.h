// The form that shows and edits the whole image in the main frame's first child window.
#pragma once

#include <QWidget>
#include <functional>

#include "core/app/app_state.h"

namespace qtr::gui {

class MainWindow;

class MainFormView : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  // Rebuilds every control from the working image.
  virtual void RefreshFromImage() = 0;
  // Re-applies the texts and lists of the current language, then refreshes from the image.
  virtual void RefreshLanguage() { RefreshFromImage(); }
  // Opens the channel edit dialog for the channel the form has current; nothing where it has none.
  virtual void EditCurrentChannel() {}
  // Takes the channel rows of a CSV file's text into the image; source names the file in the notices.
  virtual void ImportCsv(const QString& text, const QString& source) {
    (void)text;
    (void)source;
  }

 signals:
  // The form changed the working image; what names the edit for the undo items ("channel 3").
  void imageEdited(const QString& what);
  // Something the user should know happened (a typed value was changed): the status bar shows it.
  void notice(const QString& text);
};

// Makes the main form for a frame; the frame takes ownership.
using MainFormFactory = std::function<MainFormView*(AppState& state, MainWindow& frame)>;

}  // namespace qtr::gui
