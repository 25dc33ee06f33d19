// MainWindow: the main window with its menus, toolbar, status panes and child windows, and the
// handlers of every command of the menu, the toolbar and the accelerators.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <set>
#include <vector>

#include "core/app/app_state.h"
#include "core/app/commands.h"
#include "core/files/backups.h"
#include "gui/app/path_label.h"
#include "gui/app/ui_services.h"
#include "gui/form/main_form.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPrinter;
class QToolBar;

namespace qtr::gui {

class HelpWindow;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Builds menus, toolbar and status bar, applies the language texts and trims the menu to the
  // edition and the service state.
  MainWindow(AppState& state, UiServices& services, QWidget* parent = nullptr);
  ~MainWindow() override;

  AppState& state() { return state_; }
  UiServices& services() { return services_; }
  // Folder of the program's executables, for the restart after a language change.
  void setProgramDir(const QString& dir) { programDir_ = dir; }

  // Runs a command as its menu item, button or key would; false when the item was removed or is greyed.
  bool RunCommand(Command id);
  // The action of a command while the menu or toolbar offers it; nullptr once removed.
  QAction* CommandAction(Command id) const;
  // Top-level menus as the menu bar shows them, left to right.
  QList<QMenu*> TopMenus() const;

  QMdiArea* mdiArea() const { return mdi_; }
  // Opens the view of a command (port, optional features, key set,
  // test frequencies) in its own child window, or
  // activates it when open.
  void OpenChildView(Command command);
  // The child window of a view command while it is open.
  QMdiSubWindow* ChildFrame(Command command) const;
  // Puts the main form into the first child window.
  void SetMainForm(MainForm* form);
  MainForm* mainForm() const { return mainForm_; }
  // The child window of the main form.
  QMdiSubWindow* mainFrame() const;
  // The window size at which the main form gets formSize: menu bar, toolbar and status bar added.
  QSize SizeForForm(const QSize& formSize) const;

  QString portPaneText() const;
  QLabel* portPane() const { return portPane_; }
  // Shown while the interface is locked.
  QLabel* lockPane() const { return lockPane_; }
  PathLabel* filePane() const { return filePane_; }
  QToolBar* toolBar() const { return toolBar_; }
  // The manual's window once F1 or Help opened it.
  HelpWindow* helpWindow() const;
  // The logo at the end of the toolbar; nullptr when its picture is missing.
  QLabel* logo() const { return logo_; }

  // Offers to save unsaved data and records the file path; false when the user asked to save and
  // the save did not happen, so that the data is not thrown away.
  bool SaveSettingsOnClose();
  // Save and Save As; true when the image was written.
  bool OnFileSave();
  bool OnFileSaveAs();

 public slots:
  // After a change beside the image (port, options): the main form redecodes; panes and title follow.
  void RefreshViews();
  void RefreshStatus();
  // A notice over the file pane for a while: what a read or write did, what became of a typed value.
  void ShowNotice(const QString& text);

 signals:
  void imageChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The top-level menus, left to right; None for the commands that only have keys.
  enum class MenuSlot { File, Settings, Edit, Tools, Help, Test, None };
  struct CommandRow;
  // Every command: its menu, texts, keys, toolbar place and handler.
  static const std::vector<CommandRow>& Commands();
  static const CommandRow* RowOf(Command id);

  void CreateCommands();
  void CreateToolBar();
  void CreateStatusBar();
  void ApplyMenuTexts();
  void ApplyMenuTrim();
  void RemoveCommand(Command id);
  void OnOptions();
  // The one observer of the working image: views, undo items, panes and title follow every change.
  void OnImageChanged(const ImageChange& change);
  // The undo and redo items say what they would take back or bring again.
  void UpdateUndoItems();
  // The other views, the panes and the title follow the image.
  void AnnounceImage();
  void OnUndo() { StepHistory(true); }
  void OnRedo() { StepHistory(false); }
  void StepHistory(bool back);
  void OnFileBackups();
  void OnExportCsv();
  void OnImportCsv();
  void OnCompareWithFile();
  void OnCompareWithRadio();
  // The fields in which other differs from the open image, under heading.
  void ShowComparison(const QString& heading, const RadioImage& other, Generation otherGeneration);
  void OnTest1();
  void OnTest2();
  void OnRead();
  void OnWrite();
  void OnEditChannel();
  void ShowAppMessage(const QString& text);
  void ShowAppMessage(int number, const QString& arg = {});
  // Tells that system.ini could not be written: its path and the reason.
  void ShowSettingsFailure(const FileResult& failure);
  bool ConfirmDiscard();
  void OnFileNew();
  void OnFileOpen();
  // Opens a parameter file into the working image; false (after telling why) when it cannot.
  bool OpenFile(const std::string& path);
  void OnFilePrint();
  void OnFilePrintPreview();
  void OnLanguage(int textBase);
  void OnServicePassword();
  void SetServiceItems(bool enabled);
  void OnGuardedService(Command command);
  void OnHelp();
  // Opens the manual at the page about focus.
  void OpenHelp(QWidget* focus);
  void OnAbout();
  void OnEditKey(const char* slot);
  void UpdateTitle();
  // What the title and the file pane call the configuration: its file, the backup it came from, or
  // "Untitled".
  QString ConfigurationName() const;
  QString BackupName(const BackupEntry& backup) const;
  // The folder a file dialog starts in: that of the open file, else the last one chosen, else the
  // working folder. NoteFolder records a chosen file's folder.
  QString DialogFolder() const;
  void NoteFolder(const QString& chosen);
  void PreparePrinter(QPrinter& printer) const;

  AppState& state_;
  UiServices& services_;
  QString programDir_;
  QMdiArea* mdi_;
  std::map<Command, QAction*> actions_;
  std::set<Command> removed_;
  std::map<MenuSlot, QMenu*> menus_;
  // The separator in front of a command's menu item.
  std::map<Command, QAction*> separators_;
  QToolBar* toolBar_ = nullptr;
  QLabel* logo_ = nullptr;
  PathLabel* filePane_ = nullptr;
  QLabel* portPane_ = nullptr;
  QLabel* lockPane_ = nullptr;
  std::map<Command, QPointer<QMdiSubWindow>> children_;
  QPointer<QMdiSubWindow> mainChild_;
  QPointer<MainForm> mainForm_;
  QPointer<HelpWindow> help_;
  int imageObserver_ = 0;
  bool restarting_ = false;
  bool noticeFresh_ = false;
  QString backupName_;
  QString lastFolder_;
  bool settingsFailureReported_ = false;
};

}  // namespace qtr::gui
