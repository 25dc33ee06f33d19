/*
 * Implements Profile: settings go through system.ini in appDir_, and texts come from up to two
 * cached language.sys files. WriteSetting returns the file result and also passes any failure to
 * the registered handler. LoadText tries the working folder's file first and the fallback folder's
 * file only when that gives nothing. MessageText builds on LoadText: current language, then
 * English, then a plain "message n" line, and it substitutes %1 to %9 in one pass.
 */
#include "core/settings/profile.h"

#include "core/files/paths.h"
#include "core/settings/ini_file.h"

namespace qtr {

Profile::Profile(std::string appDir, std::string fallbackDir)
    : appDir_(std::move(appDir)), fallbackDir_(std::move(fallbackDir)) {}

std::string Profile::settingsPath() const { return JoinPath(appDir_, "system.ini"); }

std::string Profile::ReadSetting(const std::string& section, const std::string& key) const {
  return ReadProfileString(settingsPath(), section, key);
}

FileResult Profile::WriteSetting(const std::string& section, const std::string& key, const std::string& value) const {
  FileResult r = WriteProfileString(settingsPath(), section, key, value);
  // The handler is optional; the result is returned to the caller either way.
  if (!r && onWriteFailure_) onWriteFailure_(r);
  return r;
}

std::string Profile::LoadText(int n) const { return LoadText(n, textBase_); }

std::string Profile::LoadText(int n, int base) const {
  // The cache pointer is taken by reference, so the first lookup fills the member and every later
  // one reuses it.
  auto find = [n, base](std::shared_ptr<const Texts>& texts, const std::string& dir) {
    if (!texts) texts = std::make_shared<const Texts>(ReadProfileSection(JoinPath(dir, "language.sys"), "language"));
    auto it = texts->find(n + base);
    return it == texts->end() ? std::string() : Utf8Prefix(it->second, 511);
  };
  std::string text = find(ownTexts_, appDir_);
  // An empty text in the own file counts as missing too, so the fallback file's text is used.
  if (text.empty() && !fallbackDir_.empty()) text = find(installedTexts_, fallbackDir_);
  return text;
}

std::string Profile::MessageText(int n, const std::string& arg) const {
  return MessageText(n, std::vector<std::string>{arg});
}

std::string Profile::MessageText(int n, const std::vector<std::string>& args) const {
  std::string text = LoadText(n);
  if (text.empty()) text = LoadText(n, kEnglishBase);
  if (text.empty()) {
    std::string shown = "message " + std::to_string(n);
    // Empty arguments are skipped. For message 5 with args {"COM3"} this gives "message 5: COM3".
    for (size_t i = 0; i < args.size(); ++i)
      if (!args[i].empty()) shown += (i ? ", " : ": ") + args[i];
    return shown;
  }
  // One pass, so that an argument holding "%2" is not taken for a placeholder.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // k is the digit after '%' minus one, so "%2" with args {"a","b"} gives k=1 and inserts "b".
    // At the last character k equals args.size() and never matches, and "%3" with two args is
    // copied literally.
    size_t k = i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - '1') : args.size();
    if (text[i] == '%' && k < args.size() && k < 9) {
      out += args[k];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace qtr
