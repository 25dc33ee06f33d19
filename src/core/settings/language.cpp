/*
 * Provides JoinPath and a Profile that reads and writes settings in system.ini under appDir_ and
 * loads numbered texts from language.sys. The texts come from the working folder's file when it
 * exists, else from fallbackDir_'s file. The file's "language" section is read once into texts_,
 * and each later LoadText call looks its key up there.
 */
#include "core/settings/language.h"

#include <filesystem>

#include "core/data/codecs.h"
#include "core/settings/profile.h"

namespace qtr {

std::string JoinPath(const std::string& dir, const std::string& name) {
  // An empty folder gives the bare name, which then resolves against the process's current
  // directory.
  if (dir.empty()) return name;
  return (std::filesystem::path(dir) / name).string();
}

Profile::Profile(std::string appDir, std::string fallbackDir)
    : appDir_(std::move(appDir)), fallbackDir_(std::move(fallbackDir)) {}

std::string Profile::settingsPath() const { return JoinPath(appDir_, "system.ini"); }

std::string Profile::languagePath() const {
  std::string own = JoinPath(appDir_, "language.sys");
  // The fallback is taken only when the own file is missing and a fallback folder is set;
  // otherwise the own path is returned even if it does not exist.
  if (FileExists(own) || fallbackDir_.empty()) return own;
  return JoinPath(fallbackDir_, "language.sys");
}

std::string Profile::ReadSetting(const std::string& section, const std::string& key) const {
  return ReadProfileString(settingsPath(), section, key);
}

bool Profile::WriteSetting(const std::string& section, const std::string& key, const std::string& value) const {
  return WriteProfileString(settingsPath(), section, key, value);
}

std::string Profile::LoadText(int n) const { return LoadText(n, textBase_); }

std::string Profile::LoadText(int n, int base) const {
  if (!texts_) texts_ = std::make_shared<std::map<int, std::string>>(ReadProfileSection(languagePath(), "language"));
  // The key is n + base: text 7201 in the base 100000 language is key 107201.
  auto it = texts_->find(n + base);
  return it == texts_->end() ? std::string() : it->second.substr(0, 511);
}

}  // namespace qtr
