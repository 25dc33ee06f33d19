// Application-wide values, owned by the application object and passed by reference.
#pragma once

#include <string>
#include <vector>

#include "core/app/commands.h"
#include "core/app/version.h"
#include "core/app/working_image.h"
#include "core/data/channel_editor.h"
#include "core/data/models.h"
#include "core/data/radio_image.h"
#include "core/files/param_file.h"
#include "core/settings/profile.h"

namespace qtr {

// Marker files in the working directory that switch the edition and the service state.
constexpr const char* kAllEditionMarker = "wqpmrtkb.txt";
constexpr const char* kServiceMarker = "qmwrtplk57.txt";
constexpr const char* kSecondMarker = "tkqwzmv519.txt";

// The working image's part is WorkingImage's: read it here, change it through it.
struct AppState : WorkingImage {
  bool fromRadio = false;
  std::string filePath;
  std::string edition;
  std::string version = kVersion;
  std::string appDir;
  bool appDirIsUsers = false;  // appDir is the user's settings folder (an installed program), not its own
  std::string port;
  int textBase = kChineseBase;
  bool serviceMarker = false;
  bool serviceUnlocked = false;
  bool lockInterface = false;
  bool secondMarker = false;
  Profile profile;

  std::string LoadText(int n) const { return profile.LoadText(n); }
  // Takes a configuration over with its file path and radio flag (model code from its identity block, band
  // limits, saved copy), and starts the history afresh.
  void SetImage(const RadioImage& newImage, Generation newGeneration, const std::string& newPath, bool newFromRadio);
};

// Reads a parameter or record file as Open does, without taking it: a record file starts from the
// default image of the state's model and band.
LoadedFile LoadParameterFileFor(const AppState& state, const std::string& path);
// Opens a parameter or record file into the state; 0, or the message number (state unchanged).
int OpenParameterFile(AppState& state, const std::string& path);
// Saves the working image to path; on success the path, reference copy and radio flag follow; 0 or 2014.
int SaveParameterFileAs(AppState& state, const std::string& path);
// The row of the model box that shows the state's image (rows of its generation); -1 when none.
int ShownModelRow(const AppState& state);
// A model change (its own image, or the user-defined band's): taken over without a file, as one undo step
// under label; by is the view that chose it.
void TakeModelChange(AppState& state, const RadioImage& image, const std::string& label, const void* by);
// A fresh default image for a model row of the model box, in the state's generation (New): the
// user-defined row keeps the image's band. False when the row builds nothing.
bool NewConfiguration(AppState& state, int row);
// Why the service tools (test mode, batch write of test data) refuse the state's image: they tune a radio's
// own values, so they need an image read from a radio (6801); 0 when they may start.
int ServiceToolRefusal(const AppState& state);
// Whether closing records the file path in system.ini (a file image that did not come from a radio).
bool RecordsFilePathOnClose(const AppState& state);

// Where the channel rules of the state's image come from (edition, model, band, markers, tone setting).
ChannelContext ChannelContextOf(const AppState& state);

// Start-up in the working directory appDir: edition from the marker file, service and second
// markers, port, lock flag, language, and the edition's default image.
AppState StartUp(const std::string& buildEdition, const std::string& appDir, const std::string& fallbackDir = "");

// Which question guards New, Open and a model change: none, 2002 (data read from a radio), or
// 2004 (file name or 90026, a blank, then text 2004).
enum class UnsavedQuestion { None, FromRadio, Modified };
UnsavedQuestion UnsavedQuestionFor(const AppState& state);
// Text of the unsaved-changes question.
std::string UnsavedQuestionText(const AppState& state);

// Menu changes of an edition and service state, as data for the main window.
struct MenuTrim {
  std::vector<Command> removeCommands;  // items removed
  std::vector<Command> greyCommands;    // items disabled
  bool removeLanguageSeparator = false;
  bool removeTestMenu = false;          // the sixth top-level menu
  bool removeOptionsSeparator = false;  // Settings loses its second separator
};
MenuTrim MenuTrimFor(const std::string& edition, const std::string& modelCode, int textBase, bool serviceUnlocked);

// Programs to start after a language change (without extension), in order.
std::vector<std::string> RestartProgramsFor(const std::string& edition);

}  // namespace qtr
