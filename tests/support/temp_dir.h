// A fresh temporary folder, removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace qtr::test {

class TempDir {
 public:
  // A new folder below the system's temporary folder, its name starting with prefix.
  explicit TempDir(const std::string& prefix = "qtr");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of a file in the folder.
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  // Writes a file in the folder and gives its path.
  std::string Put(const std::string& name, const std::string& bytes) const;
  // The whole content of a file in the folder; "" when it cannot be read.
  std::string Get(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// The whole content of a file; "" when it cannot be read.
std::string Slurp(const std::filesystem::path& path);

}  // namespace qtr::test
