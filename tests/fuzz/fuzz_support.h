// What the fuzz targets share: a check that stops the run with its reason, and a private scratch folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A broken promise: libFuzzer keeps the input that led here as a crash file.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace qtr::fuzz {

// One folder per fuzzing process, removed when the process ends normally.
inline const std::filesystem::path& ScratchDir() {
  struct Scratch {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qtr_fuzz_" + std::to_string(::getpid()));
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  };
  static const Scratch scratch;
  return scratch.dir;
}

// Replaces the file name in the scratch folder with exactly these bytes; its path.
inline std::string PutFile(const std::string& name, const std::string& bytes) {
  std::string path = (ScratchDir() / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

inline std::string GetFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace qtr::fuzz
