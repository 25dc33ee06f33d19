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

// Windows: a program in a folder it may write (the unpacked zip) keeps its settings there, else
// (Program Files) in %APPDATA%\qtrprog. Linux: a build or unpacked copy (language.sys beside it)
// keeps them in the working folder as it always did; an installed program (language.sys in
// ../share/qtrprog, the package's layout) in $XDG_CONFIG_HOME/qtrprog (~/.config/qtrprog), so a
// package never writes below /usr, even as root. The user's folder is made when missing. dataDir is
// where language.sys is: programDir, or ../share/qtrprog for a Linux install.
SettingsFolder ChooseSettingsFolder(const std::string& programDir, const std::string& workingDir);

// Whether this user may make files in the folder.
bool FolderWritable(const std::string& dir);

}  // namespace qtr
