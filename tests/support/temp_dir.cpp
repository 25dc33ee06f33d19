#include "support/temp_dir.h"

#include <stdlib.h>
#ifdef _WIN32
#include <process.h>
#endif

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qtr::test {

TempDir::TempDir(const std::string& prefix) {
#ifdef _WIN32
  // No mkdtemp: a name from the process id and a counter, made only when it is new.
  static int counter = 0;
  for (int i = 0; i < 1000; ++i) {
    path_ = std::filesystem::temp_directory_path() /
            (prefix + "_" + std::to_string(::_getpid()) + "_" + std::to_string(counter++));
    if (std::filesystem::create_directory(path_)) return;
  }
  throw std::runtime_error("cannot make a temporary folder for " + prefix);
#else
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
  path_ = pattern;
  // Like a folder the user made: others may look in, as tests that drop to an ordinary user need.
  std::filesystem::permissions(path_, std::filesystem::perms(0755));
#endif
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Put(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
  return Path(name);
}

std::string TempDir::Get(const std::string& name) const { return Slurp(path_ / name); }

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace qtr::test
