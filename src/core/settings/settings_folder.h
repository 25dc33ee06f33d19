// Where a program keeps system.ini, the service marker and backups/, and where it finds its
// installed language.sys.
#pragma once

#include <string>

namespace qtr {

struct SettingsFolder {
  std::string dir;        // the settings folder
  bool portable = false;  // beside the program (Windows) or the working folder; false: the user's folder
  std::string dataDir;    // the folder of the installed language.sys
};

// A program in a folder it may write (the unpacked zip, a build) keeps its settings there on Windows
// and, on Linux, in the working folder as it always did; an installed program (its folder not
// writable, as /usr/bin or Program Files) keeps them in the user's folder: %APPDATA%\qtrprog on
// Windows, $XDG_CONFIG_HOME/qtrprog (~/.config/qtrprog) on Linux, made when missing. The data
// folder is programDir, or ../share/qtrprog beside it for a Linux install.
SettingsFolder ChooseSettingsFolder(const std::string& programDir, const std::string& workingDir);

// Whether this user may make files in the folder.
bool FolderWritable(const std::string& dir);

}  // namespace qtr
