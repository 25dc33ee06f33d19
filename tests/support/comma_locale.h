// A German locale (decimal comma) for tests of locale-free numbers. It is built once per process
// with localedef into a temporary folder and reached through LOCPATH, so nothing is installed
// system-wide; it is absent when localedef or the locale sources (Debian's `locales`) are missing.
#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace qtr::test {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// The LOCPATH folder that holds kCommaLocale; "" when it could not be built.
inline std::string CommaLocalePath() {
  struct Built {
    TempDir temp{"qtr_locale"};
    std::filesystem::path dir = temp.path();
    bool ok = false;
    Built() {
      std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / kCommaLocale).string() + "' >/dev/null 2>&1";
      // localedef exits non-zero on mere warnings; the compiled numeric category is what counts.
      int rc = std::system(command.c_str());
      (void)rc;
      ok = std::filesystem::exists(dir / kCommaLocale / "LC_NUMERIC");
    }
  };
  static const Built built;
  return built.ok ? built.dir.string() : std::string();
}

// Puts this process's LC_NUMERIC on the comma locale for its lifetime; active() is false when the
// locale is unavailable (the test then skips, saying why).
class CommaNumerics {
 public:
  CommaNumerics() {
    std::string path = CommaLocalePath();
    if (path.empty()) return;
    if (const char* old = std::getenv("LOCPATH")) oldPath_ = old;
    ::setenv("LOCPATH", path.c_str(), 1);
    active_ = std::setlocale(LC_NUMERIC, kCommaLocale) != nullptr;
  }
  ~CommaNumerics() {
    std::setlocale(LC_NUMERIC, "C");
    if (oldPath_.empty())
      ::unsetenv("LOCPATH");
    else
      ::setenv("LOCPATH", oldPath_.c_str(), 1);
  }
  bool active() const { return active_; }
  static constexpr const char* kSkipReason =
      "no de_DE.UTF-8 locale could be built: localedef or Debian's locales package is missing";

 private:
  bool active_ = false;
  std::string oldPath_;
};

}  // namespace qtr::test
