// Paths and what the file system says of them, without opening anything.
#pragma once

#include <string>

namespace qtr {

// Joins a folder and a file name; an empty folder leaves the name as it is.
std::string JoinPath(const std::string& dir, const std::string& name);

// True when a regular file exists at path (links followed); the file is not opened.
bool FileExists(const std::string& path);

}  // namespace qtr
