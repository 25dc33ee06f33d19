#include "core/files/paths.h"

#include <filesystem>

namespace qtr {

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return (std::filesystem::path(dir) / name).string();
}

bool FileExists(const std::string& path) {
  // Asked of the file system, not by opening: opening a FIFO would wait for a writer.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace qtr
