#include "core/files/paths.h"

namespace qtr {

std::filesystem::path FsPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathText(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return PathText(FsPath(dir) / FsPath(name));
}

bool FileExists(const std::string& path) {
  // Asked of the file system, not by opening: opening a FIFO would wait for a writer.
  std::error_code ec;
  return std::filesystem::is_regular_file(FsPath(path), ec);
}

}  // namespace qtr
