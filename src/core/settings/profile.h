// The settings (system.ini) and numbered texts (language.sys) of one working directory.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/files/atomic_file.h"
#include "core/settings/language.h"
#include "core/settings/setting_keys.h"

namespace qtr {

// Settings and texts of one working directory; a text that the working directory's language.sys
// lacks (or a file that is missing or damaged) comes from a second folder's file (the program's own).
class Profile {
 public:
  Profile() = default;
  Profile(std::string appDir, std::string fallbackDir = "");

  const std::string& appDir() const { return appDir_; }
  std::string settingsPath() const;

  // system.ini access, default "".
  std::string ReadSetting(const std::string& section, const std::string& key) const;
  // Stores a setting; a failure is also passed to the write-failure handler.
  FileResult WriteSetting(const std::string& section, const std::string& key, const std::string& value) const;
  // The same for a setting of the catalogue (setting_keys.h), which the program's own code uses.
  std::string ReadSetting(const SettingKey& setting) const { return ReadSetting(setting.section, setting.key); }
  FileResult WriteSetting(const SettingKey& setting, const std::string& value) const {
    return WriteSetting(setting.section, setting.key, value);
  }
  // Called with every failed WriteSetting, so that a front end can tell the user.
  using WriteFailureHandler = std::function<void(const FileResult&)>;
  void setWriteFailureHandler(WriteFailureHandler handler) { onWriteFailure_ = std::move(handler); }

  int textBase() const { return textBase_; }
  void setTextBase(int base) { textBase_ = base; }
  // Text number n in the current language; "" when missing.
  std::string LoadText(int n) const;
  // Text number n in a given language.
  std::string LoadText(int n, int base) const;
  // Text of message n with every %1 replaced by arg: the current language, else English, else
  // "message n" and the arg, so that a message is never shown as a bare number.
  std::string MessageText(int n, const std::string& arg = "") const;
  // The same with %1, %2, ... (up to %9) replaced by the arguments in order.
  std::string MessageText(int n, const std::vector<std::string>& args) const;

 private:
  std::string appDir_;
  std::string fallbackDir_;
  int textBase_ = kChineseBase;
  WriteFailureHandler onWriteFailure_;
  // language.sys is read-only while the program runs: each file is read once, on first use.
  using Texts = std::map<int, std::string>;
  mutable std::shared_ptr<const Texts> ownTexts_, installedTexts_;
};

}  // namespace qtr
