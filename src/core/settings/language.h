// Numbered UI texts from language.sys and the settings of system.ini, bound to one working directory.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace qtr {

constexpr int kChineseBase = 100000;
constexpr int kEnglishBase = 200000;

// Settings and texts of one working directory; language.sys falls back to a second folder
// (the program's own) when the working directory has none.
class Profile {
 public:
  Profile() = default;
  Profile(std::string appDir, std::string fallbackDir = "");

  const std::string& appDir() const { return appDir_; }
  std::string settingsPath() const;
  std::string languagePath() const;

  // system.ini access, default "".
  std::string ReadSetting(const std::string& section, const std::string& key) const;
  bool WriteSetting(const std::string& section, const std::string& key, const std::string& value) const;

  int textBase() const { return textBase_; }
  void setTextBase(int base) { textBase_ = base; }
  // Text number n in the current language; "" when missing.
  std::string LoadText(int n) const;
  // Text number n in a given language.
  std::string LoadText(int n, int base) const;

 private:
  std::string appDir_;
  std::string fallbackDir_;
  int textBase_ = kChineseBase;
  // language.sys is read-only while the program runs: it is read once, on first use.
  mutable std::shared_ptr<std::map<int, std::string>> texts_;
};

// Joins a folder and a file name.
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace qtr
