// Start-up of the desktop program: state, font, splash, main frame and its first child.
#pragma once

#include <QPointer>
#include <QTranslator>
#include <memory>
#include <string>

#include "core/app/app_state.h"
#include "gui/app/main_window.h"
#include "gui/app/splash_window.h"
#include "gui/app/title_width.h"
#include "gui/app/ui_services.h"

namespace qtr::gui {

struct StartOptions {
  std::string edition;         // the build's edition code
  std::string appDir;          // settings folder: the working directory, or the one ChooseSettingsFolder gives
  bool appDirIsUsers = false;  // appDir is the user's folder (About says so)
  std::string programDir;      // folder of the executable: language.sys fallback and restart
  std::string dataDir;         // installed language.sys when not beside the program ("" = programDir)
  bool splash = true;
  bool show = true;  // show the main frame (tests may inspect it hidden)
};

// Owns the application state and the main frame for the program's lifetime.
class DesktopApp {
 public:
  DesktopApp(const StartOptions& options, UiServices& services);
  ~DesktopApp();

  AppState& state() { return state_; }
  MainWindow& frame() { return *frame_; }
  // The splash window while it is open.
  SplashWindow* splash() const { return splash_.data(); }

 private:
  // Sizes and centres the main frame on the screen.
  void PlaceFrame();
  // Keeps the framed window, its status bar included, on the screen.
  void FitFrameToScreen();
  void InstallQtTranslator();

  AppState state_;
  DialogTitleFitter titleFitter_;
  QTranslator qtTranslator_;
  std::unique_ptr<MainWindow> frame_;
  QPointer<SplashWindow> splash_;
};

// Registers the program's pictures (needed once, before the first window).
void InitResources();

}  // namespace qtr::gui
