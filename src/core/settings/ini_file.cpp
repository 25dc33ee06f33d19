#include "core/settings/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/data/codecs.h"

namespace qtr {

namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The lines of a settings or language file; bom tells whether it started with a UTF-8 byte-order mark,
// which belongs to no line.
FileResult ReadLines(const std::string& path, std::vector<std::string>& lines, bool* bom = nullptr) {
  std::string data;
  FileResult r = ReadRegularFile(path, kMaxProfileFileBytes, data);
  if (!r) return r;
  bool marked = data.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
  if (bom) *bom = marked;
  size_t at = marked ? kByteOrderMark.size() : 0;
  while (at < data.size()) {
    size_t end = data.find('\n', at);
    if (end == std::string::npos) end = data.size();
    lines.push_back(data.substr(at, end - at));
    at = end + 1;
  }
  return r;
}

std::string StripCr(std::string s) {
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

// Section name of a "[name]" line, or false when the line is no section header.
bool SectionOf(const std::string& rawLine, std::string& name) {
  std::string line = TrimText(StripCr(rawLine));
  if (line.size() < 2 || line.front() != '[') return false;
  size_t close = line.find(']');
  if (close == std::string::npos) return false;
  name = TrimText(line.substr(1, close - 1));
  return true;
}

// Key of a "key=value" line and the value, both trimmed; false for comments and other lines.
bool KeyOf(const std::string& rawLine, std::string& key, std::string& value) {
  std::string line = StripCr(rawLine);
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = TrimText(line.substr(0, eq));
  if (key.empty() || key[0] == ';') return false;
  value = TrimText(line.substr(eq + 1));
  return true;
}

bool SameName(const std::string& a, const std::string& b) { return ToLower(a) == ToLower(b); }

// A section or key name whose line reads back as that name: not empty, no blanks around it, no line
// break, and nothing that would end a section header early or make a key line a comment, a section
// header or another key.
bool StorableName(const std::string& name, bool isKey) {
  if (name.empty() || name != TrimText(name) || name.find_first_of("\r\n") != std::string::npos) return false;
  if (isKey) return name.find('=') == std::string::npos && name[0] != ';' && name[0] != '[';
  return name.find(']') == std::string::npos;
}

}  // namespace

std::string Utf8Prefix(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

bool ParseDecimalSetting(const std::string& text, long long& value) {
  std::string t = TrimText(text);
  bool negative = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '+' || negative)) t.erase(0, 1);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return false;
  t.erase(0, std::min(t.find_first_not_of('0'), t.size() - 1));
  if (t.size() > 18) return false;
  value = negative ? -std::stoll(t) : std::stoll(t);
  return true;
}

std::string ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                              size_t maxBytes) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return "";
  bool inSection = false;
  for (const auto& raw : lines) {
    std::string name, k, v;
    if (SectionOf(raw, name)) {
      inSection = SameName(name, section);
    } else if (inSection && KeyOf(raw, k, v) && SameName(k, key)) {
      return Utf8Prefix(v, maxBytes);
    }
  }
  return "";
}

std::map<int, std::string> ReadProfileSection(const std::string& path, const std::string& section) {
  std::map<int, std::string> out;
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return out;
  bool inSection = false;
  for (const auto& raw : lines) {
    std::string name, k, v;
    if (SectionOf(raw, name)) {
      inSection = SameName(name, section);
    } else if (inSection && KeyOf(raw, k, v) && !k.empty() && k.find_first_not_of("0123456789") == std::string::npos) {
      if (k.size() <= 9) out.emplace(std::stoi(k), v);
    }
  }
  return out;
}

FileResult WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos || !StorableName(section, false) || !StorableName(key, true))
    return FileFailure(EINVAL);
  std::vector<std::string> lines;
  bool bom = false;
  // A file that cannot be taken in whole is not rewritten from the part that was read.
  if (FileResult r = ReadLines(path, lines, &bom); !r && r.error != FileError::Missing) return r;
  std::string entry = key + "=" + value;
  int sectionLine = -1, lastInSection = -1;
  bool inSection = false, done = false;
  for (size_t i = 0; i < lines.size() && !done; ++i) {
    std::string name, k, v;
    if (SectionOf(lines[i], name)) {
      if (inSection) break;
      inSection = SameName(name, section);
      if (inSection) sectionLine = lastInSection = static_cast<int>(i);
    } else if (inSection) {
      if (KeyOf(lines[i], k, v) && SameName(k, key)) {
        bool crlf = !lines[i].empty() && lines[i].back() == '\r';
        lines[i] = entry + (crlf ? "\r" : "");
        done = true;
      } else if (!TrimText(lines[i]).empty()) {
        lastInSection = static_cast<int>(i);
      }
    }
  }
  if (!done) {
    if (sectionLine < 0) {
      lines.push_back("[" + section + "]");
      lines.push_back(entry);
    } else {
      lines.insert(lines.begin() + lastInSection + 1, entry);
    }
  }
  // New lines follow the file's own line ends.
  bool crlf =
      std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty() && l.back() == '\r'; });
  std::string data = bom ? kByteOrderMark : "";
  for (auto& l : lines) {
    if (crlf && (l.empty() || l.back() != '\r')) l += '\r';
    data += l + "\n";
  }
  return WriteFileAtomically(path, data);
}

}  // namespace qtr
