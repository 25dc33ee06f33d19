// Test doubles and fixtures for the desktop tests: scripted answers, recorded messages and
// programs, a temporary working directory with language.sys, system.ini and markers, the desktop
// program started in it (Desk), and the form and dialogs built by a test (FormFixture).
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/commands.h"
#include "core/data/generation.h"
#include "gui/app/application.h"
#include "gui/app/ui_services.h"
#include "gui/link/link_dialogs.h"
#include "sim/sim_port.h"
#include "support/temp_dir.h"

class QComboBox;
class QLineEdit;

namespace qtr::gui {
class ChannelEditDialog;
class MainForm;
}  // namespace qtr::gui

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
  // Drives the dialogs of class D in place of their event loop, as onDialog does; any other is rejected.
  template <class D>
  void OnDialogOf(std::function<int(D&)> run) {
    onDialog = [run = std::move(run)](QDialog& d) {
      auto* dialog = qobject_cast<D*>(&d);
      return dialog ? run(*dialog) : int(QDialog::Rejected);
    };
  }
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

// The desktop program as a test starts it: a workspace of its own (settings and marker files can be put
// there before the start), the fake services, and the program shown without splash.
class Desk {
 public:
  Workspace ws;
  FakeServices services;
  std::unique_ptr<DesktopApp> app;

  // Starts the edition in ws; language is the settings value of the interface language (empty: as
  // system.ini has it). A program started before is closed first.
  void Start(const std::string& edition = "qtr20p", const QString& language = {}, bool splash = false);
  // Start, then makes the main window the active window, as a person's click on it does; false when it
  // does not become active.
  bool StartActive(const std::string& edition = "qtr20p", const QString& language = {});
  // The English desktop of the base edition, active, its port the built-in radio.
  bool StartEnglishSim();

  MainWindow& frame() const { return app->frame(); }
  AppState& state() const { return app->state(); }
  MainForm* form() const;
  // The view of a child window the frame has open; nullptr when none is open or it holds another view.
  template <class View>
  View* view(Command command) const {
    QMdiSubWindow* child = frame().ChildFrame(command);
    return child ? qobject_cast<View*>(child->widget()) : nullptr;
  }
};

// A language text from the shipped language.sys.
QString ShippedText(int number, int textBase);

// A data column "language" with the settings value of each interface language.
void AddLanguageRows();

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

// Clicks a radio button or check box on its indicator (the middle of a stretched box takes no click).
void ClickIndicator(QAbstractButton* button);

// Clicks a button as a person would; false when it is disabled.
bool ClickButton(QAbstractButton* button);

// Texts of a form that do not show whole: an entry of a closed option box wider than the box's text
// field (measured with the box's own font and style), a label or check box narrower than its text, a
// group narrower than its title.
QStringList CutTexts(const QWidget* form);
// The working state of the desktop program without its window, for the tests that build the form and the
// dialogs themselves: the workspace, the state the program makes of its settings, and the fake services.
class FormFixture : public QObject {
 protected:
  Workspace ws_;
  AppState state_;
  FakeServices ui_;

  // option: lines of the [option] section of system.ini.
  void Reset(const std::string& edition = "qtr20p", bool english = true, const std::string& option = "");
  // The desktop program in the test's folder, hidden and without splash.
  StartOptions Options();
};

// Answers every message box that comes up with Enter, as a hurried user does, and keeps their texts.
struct EnterOnEveryBox {
  QStringList texts;
  QTimer timer;
  EnterOnEveryBox();
};

// A radio whose memory holds the given image, reached through the in-process port.
PortMaker RadioWith(const RadioImage& memory, const std::string& model = "F8", Generation generation = Generation::Two,
                    std::shared_ptr<sim::SharedRadio>* keep = nullptr, const std::string& fault = "");

// Types text over the contents of an edit and presses Enter, as a person does.
void TypeAndEnter(QLineEdit* edit, const QString& text);

// Shows a window and waits until it is the active one, so that no late activation takes the focus
// from a dialog opened next.
bool ShowActive(QWidget& window);

// Chooses a row of a combo box as a person does with the keyboard: F4 opens its list, the arrows walk
// to the row and Enter takes it. The box reports the choice even when the row is the one shown.
void ChooseRow(QComboBox* box, int row);

// Replaces the text of an editable combo box as a person does: a click into it, Ctrl+A, the keys.
void TypeIntoBox(QComboBox* box, const QString& text);

// Runs f on the channel edit dialog the form opens for channel n, shown and active; rejects it after.
void EditChannelWith(MainForm& form, FakeServices& ui, int n, const std::function<void(ChannelEditDialog&)>& f);

// Every channel on: channel n at 400.0125 + n MHz, decode tone 67.0, 6.25 kHz steps, the odd ones scanned.
RadioImage FullTable();

}  // namespace qtr::gui::test
