#include "core/settings/profile.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "core/data/codecs.h"

namespace qtr {

namespace {

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return true;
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

// Key of a "key=value" line and the raw value; false for comments and other lines.
bool KeyOf(const std::string& rawLine, std::string& key, std::string& value) {
  std::string line = StripCr(rawLine);
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = TrimText(line.substr(0, eq));
  if (key.empty() || key[0] == ';') return false;
  value = line.substr(eq + 1);
  return true;
}

bool SameName(const std::string& a, const std::string& b) { return ToLower(a) == ToLower(b); }

}  // namespace

std::string ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                              size_t maxChars) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return "";
  bool inSection = false;
  for (const auto& raw : lines) {
    std::string name, k, v;
    if (SectionOf(raw, name)) {
      inSection = SameName(name, section);
    } else if (inSection && KeyOf(raw, k, v) && SameName(k, key)) {
      return v.substr(0, maxChars);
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

bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos || key.find('=') != std::string::npos) return false;
  std::vector<std::string> lines;
  ReadLines(path, lines);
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
  bool crlf = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty() && l.back() == '\r'; });
  std::string data;
  for (auto& l : lines) {
    if (crlf && (l.empty() || l.back() != '\r')) l += '\r';
    data += l + "\n";
  }
  return WriteFileAtomically(path, data);
}

bool WriteFileAtomically(const std::string& path, const std::string& data) {
  namespace fs = std::filesystem;
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  fs::path target(path);
  fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::random_device rd;
  fs::path tmp = dir / ("." + target.filename().string() + ".tmp" + std::to_string(rd()) + "-" +
                        std::to_string(counter++));
  bool ok;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    ok = static_cast<bool>(out);
    if (ok) ok = static_cast<bool>(out.write(data.data(), static_cast<std::streamsize>(data.size())).flush());
  }
  if (ok) {
    // A replaced file keeps its permissions.
    if (fs::exists(target, ec)) fs::permissions(tmp, fs::status(target, ec).permissions(), ec);
    fs::rename(tmp, target, ec);
    ok = !ec;
  }
  if (!ok) fs::remove(tmp, ec);
  return ok;
}

}  // namespace qtr
