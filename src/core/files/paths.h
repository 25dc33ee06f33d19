// Paths and what the file system says of them, without opening anything.
#pragma once

#include <filesystem>
#include <string>

namespace qtr {

// Joins a folder and a file name; an empty folder leaves the name as it is.
std::string JoinPath(const std::string& dir, const std::string& name);

// True when a regular file exists at path (links followed); the file is not opened.
bool FileExists(const std::string& path);

// Paths travel as UTF-8 text; these convert to and from the file system's own form (UTF-16 on
// Windows, where a plain string would be read in the local code page and lose Chinese names).
std::filesystem::path FsPath(const std::string& utf8);
std::string PathText(const std::filesystem::path& path);

}  // namespace qtr
