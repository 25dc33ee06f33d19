#include "core/settings/settings_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>

#include "core/files/paths.h"

namespace qtr {

namespace fs = std::filesystem;

bool FolderWritable(const std::string& dir) {
#ifdef _WIN32
  // Folder rights on Windows show only when a file is made: a probe that goes with its handle.
  fs::path probe = FsPath(dir) / FsPath(".qtrprog-write-probe-" + std::to_string(::GetCurrentProcessId()));
  HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
  return true;
#else
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
#endif
}

namespace {

#ifndef _WIN32
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
#endif

std::string UserFolder() {
#ifdef _WIN32
  const wchar_t* appData = ::_wgetenv(L"APPDATA");
  fs::path base = appData && *appData ? fs::path(appData) : fs::temp_directory_path();
  return PathText(base / L"qtrprog");
#else
  std::string base = Env("XDG_CONFIG_HOME");
  if (base.empty() || base[0] != '/') base = Env("HOME").empty() ? "/tmp" : Env("HOME") + "/.config";
  return base + "/qtrprog";
#endif
}

}  // namespace

SettingsFolder ChooseSettingsFolder(const std::string& programDir, const std::string& workingDir) {
  SettingsFolder f;
  f.dataDir = programDir;
#ifdef _WIN32
  (void)workingDir;  // a Windows program is started from anywhere; its own folder is the portable one
  if (!programDir.empty() && FolderWritable(programDir)) {
    f.portable = true;
    f.dir = programDir;
    return f;
  }
#else
  // Installed (its texts in ../share/qtrprog, as the package lays it out): never the program's folder,
  // which root could write too. A build or an unpacked copy keeps the working folder, as always.
  std::string shared = PathText(FsPath(programDir).parent_path() / "share" / "qtrprog");
  if (FileExists(JoinPath(programDir, "language.sys")) || !FileExists(JoinPath(shared, "language.sys"))) {
    f.portable = true;
    f.dir = workingDir;
    return f;
  }
  f.dataDir = shared;
#endif
  f.dir = UserFolder();
  std::error_code ec;
  fs::create_directories(FsPath(f.dir), ec);
  return f;
}

}  // namespace qtr
