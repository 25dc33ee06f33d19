// Test doubles and fixtures for the desktop tests: scripted answers, recorded messages and
// programs, and a temporary working directory with language.sys, system.ini and markers.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QFileInfo>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/commands.h"
#include "gui/app/application.h"
#include "gui/app/ui_services.h"
#include "support/temp_dir.h"

class QLineEdit;

namespace qtr::gui::test {

class FakeServices : public UiServices {
 public:
  struct Shown {
    QString text, caption;
  };
  struct Started {
    QString program;
    QStringList arguments;
    QString workingDir;
  };

  std::vector<Shown> messages;
  std::vector<Shown> questions;
  QList<Buttons> buttons;      // the button set of each question, in order
  std::deque<Answer> answers;  // next answers; when empty, defaultAnswer
  Answer defaultAnswer = Answer::Cancel;
  // Drives a dialog in place of its event loop; rejects it when unset.
  std::function<int(QDialog&)> onDialog;
  QString saveFileName, openFileName;
  QStringList dialogFolders;  // the folder each file dialog was to start in, in order
  std::vector<Started> started;
  std::function<void(const Started&)> onStart;

  void Message(QWidget* parent, const QString& text, const QString& caption) override;
  Answer Ask(QWidget* parent, const QString& text, const QString& caption, Buttons buttons,
             QMessageBox::Icon icon) override;
  int Exec(QDialog& dialog) override;
  // As the real dialog does, a name without extension gets the filter's.
  QString SaveFileName(QWidget*, const QString& filter, const QString& folder) override {
    dialogFolders << folder;
    QString suffix = DefaultSuffixOf(filter);
    return saveFileName.isEmpty() || QFileInfo(saveFileName).suffix() != "" || suffix.isEmpty()
               ? saveFileName
               : saveFileName + '.' + suffix;
  }
  QString OpenFileName(QWidget*, const QString&, const QString& folder) override {
    dialogFolders << folder;
    return openFileName;
  }
  bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingDir) override;

  QString lastMessage() const { return messages.empty() ? QString() : messages.back().text; }
  // The texts of the messages and of the questions, in order.
  QStringList messageTexts() const;
  QStringList questionTexts() const;
};

// A temporary working directory with the program's language.sys.
class Workspace {
 public:
  Workspace();
  QString path() const { return QString::fromStdString(dir()); }
  std::string dir() const { return dir_.path().string(); }
  QString file(const QString& name) const;
  void setSetting(const std::string& section, const std::string& key, const std::string& value) const;
  std::string setting(const std::string& section, const std::string& key) const;
  void touch(const QString& name) const;
  QByteArray settingsFile() const;

 private:
  qtr::test::TempDir dir_{"qtr_gui"};
};

// A language text from the shipped language.sys.
QString ShippedText(int number, int textBase);

// A data column "language" with the settings value of each interface language.
void AddLanguageRows();

// Starts the desktop program of an edition in the workspace, shown, without splash.
std::unique_ptr<DesktopApp> Start(const std::string& edition, const Workspace& ws, FakeServices& services,
                                  bool splash = false);

// The English desktop of the base edition in ws, active, its port the built-in radio; nullptr when it does
// not become active.
std::unique_ptr<DesktopApp> StartEnglishSim(const Workspace& ws, FakeServices& services);

// Shows a dialog the frame runs and waits until it takes the keys.
bool ShowAndActivate(QDialog& dialog);

// Selects the text of an edit with Ctrl+A, types over it and presses Enter.
void RetypeAndEnter(QLineEdit* edit, const QString& text);

// Walks the channel grid to channel n with the keys, opens its dialog with F2 and types rx over the receive
// frequency, Enter taking it; false when no dialog came up. onDialog is left unset.
bool RetypeChannelReceive(MainWindow& frame, FakeServices& services, int channel, const QString& rx);

// Opens the menu of a command on the menu bar and clicks its item, as a person does; false when the
// item is not in a menu.
bool ChooseMenuItem(MainWindow& frame, Command id);

// Start, then makes the main window the active window, as a person's click on it does; nullptr
// when it does not become active.
std::unique_ptr<DesktopApp> StartActive(const std::string& edition, const Workspace& ws, FakeServices& services);

// Clicks a radio button or check box on its indicator (the middle of a stretched box takes no click).
void ClickIndicator(QAbstractButton* button);

// Clicks a button as a person would; false when it is disabled.
bool ClickButton(QAbstractButton* button);

// Texts of a form that do not show whole: an entry of a closed option box wider than the box's text
// field (measured with the box's own font and style), a label or check box narrower than its text, a
// group narrower than its title.
QStringList CutTexts(const QWidget* form);

}  // namespace qtr::gui::test
