// MainWindow: the main window with its menus, toolbar, status panes and child windows, and the
// handlers of every command of the menu, the toolbar and the accelerators.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <set>

#include "core/app/app_state.h"
#include "gui/app/ui_services.h"
#include "gui/views/main_form_view.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPrinter;

namespace qtr::gui {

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
  bool RunCommand(int id);
  // The action of a command while the menu or toolbar offers it; nullptr once removed.
  QAction* CommandAction(int id) const;
  // Top-level menus as the menu bar shows them, left to right.
  QList<QMenu*> TopMenus() const;

  QMdiArea* mdiArea() const { return mdi_; }
  // Opens the view of a command (200, 204, 205, 206) in its own child window, or activates it when open.
  void OpenChildView(int command);
  // The child window of a view command (200, 204, 205, 206) while it is open.
  QMdiSubWindow* ChildFrame(int command) const;
  // Puts the main form into the first child window.
  void SetMainForm(MainFormView* form);
  MainFormView* mainForm() const { return mainForm_; }

  QString portPaneText() const;
  QString filePaneText() const;

  // Offers to save unsaved data and records the file path; false when the user asked to save and
  // the save did not happen, so that the data is not thrown away.
  bool SaveSettingsOnClose();
  // Save and Save As; true when the image was written.
  bool OnFileSave();
  bool OnFileSaveAs();

 public slots:
  // After the working image changed: the main form redecodes it; panes and title follow.
  void RefreshViews();
  void RefreshStatus();

 signals:
  void imageChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateEditKeys();
  void ApplyMenuTexts();
  void ApplyMenuTrim();
  void RemoveCommand(int id);
  QAction* AddCommand(QMenu* menu, int id, const QString& resourceText, const QKeySequence& key = {});
  void OnCommand(int id);
  void ShowAppMessage(const QString& text);
  void ShowAppMessage(int number, const QString& arg = {});
  // Tells that system.ini could not be written: its path and the reason.
  void ShowSettingsFailure(const FileResult& failure);
  bool ConfirmDiscard();
  void OnFileNew();
  void OnFileOpen();
  void OnFilePrint();
  void OnFilePrintPreview();
  void OnLanguage(int textBase);
  void OnServicePassword();
  void SetServiceItems(bool enabled);
  void OnGuardedService(int command);
  void OnHelp();
  void OnAbout();
  void OnEditKey(const char* slot);
  void UpdateTitle();
  void PreparePrinter(QPrinter& printer) const;

  AppState& state_;
  UiServices& services_;
  QString programDir_;
  QMdiArea* mdi_;
  std::map<int, QAction*> actions_;
  std::set<int> removed_;
  QMenu* fileMenu_ = nullptr;
  QMenu* settingsMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* toolsMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QMenu* testMenu_ = nullptr;
  QAction* languageSeparator_ = nullptr;
  QAction* optionsSeparator_ = nullptr;
  QLabel* filePane_ = nullptr;
  QLabel* portPane_ = nullptr;
  std::map<int, QPointer<QMdiSubWindow>> children_;
  QPointer<QMdiSubWindow> mainChild_;
  QPointer<MainFormView> mainForm_;
  bool restarting_ = false;
  bool settingsFailureReported_ = false;
};

}  // namespace qtr::gui
