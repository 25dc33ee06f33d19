// What the desktop program asks of the user and of the system, behind one interface so that
// tests answer the questions and record the programs started.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace qtr {
struct AppState;
}

namespace qtr::gui {

class UiServices {
 public:
  enum class Answer { Ok, Cancel, Yes, No };
  // The ...Default... sets ask what cannot be undone: Enter answers No or Cancel, never going ahead.
  enum class Buttons { OkCancel, YesNo, YesNoCancel, YesNoDefaultNo, OkCancelDefaultCancel };

  virtual ~UiServices() = default;
  // A message box with an OK button.
  virtual void Message(QWidget* parent, const QString& text, const QString& caption) = 0;
  // A question; Cancel (or No for Yes/No) when the box is closed otherwise.
  virtual Answer Ask(QWidget* parent, const QString& text, const QString& caption, Buttons buttons,
                     QMessageBox::Icon icon = QMessageBox::Question) = 0;
  // Runs a modal dialog; the QDialog result code.
  virtual int Exec(QDialog& dialog) = 0;
  // File dialogs; "" when cancelled. A name typed without extension gets the one of filter.
  virtual QString SaveFileName(QWidget* parent, const QString& filter, const QString& dir) = 0;
  virtual QString OpenFileName(QWidget* parent, const QString& filter, const QString& dir) = 0;
  // Starts a program directly (no shell) and does not wait for it.
  virtual bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingDir) = 0;
};

// The real thing: Qt message boxes and file dialogs, QProcess, QDesktopServices.
class QtUiServices : public UiServices {
 public:
  void Message(QWidget* parent, const QString& text, const QString& caption) override;
  Answer Ask(QWidget* parent, const QString& text, const QString& caption, Buttons buttons,
             QMessageBox::Icon icon) override;
  int Exec(QDialog& dialog) override;
  QString SaveFileName(QWidget* parent, const QString& filter, const QString& dir) override;
  QString OpenFileName(QWidget* parent, const QString& filter, const QString& dir) override;
  bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingDir) override;
};

// The extension of the first pattern of a file dialog's filter ("csv" for "CSV files (*.csv)"); "" when
// it names none.
QString DefaultSuffixOf(const QString& filter);

// Asks the unsaved-data question when the state holds data not yet saved: Yes saves through save (when
// given) first, No lets the data go, Cancel keeps everything. True when the caller may go on.
bool ProtectUnsavedData(UiServices& services, QWidget* parent, const AppState& state,
                        const std::function<bool()>& save);

}  // namespace qtr::gui
