// Private-profile (INI) files: case-insensitive sections and keys, raw values, atomic rewrites.
#pragma once

#include <map>
#include <string>

namespace qtr {

// The raw text after '=' of key in section, trailing CR removed, at most maxChars characters;
// "" when the file, the section or the key is missing.
std::string ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                              size_t maxChars = 511);
// Every numeric key of a section with its value (the first occurrence of a key wins).
std::map<int, std::string> ReadProfileSection(const std::string& path, const std::string& section);
// Rewrites only the key's line (or appends it, and its section when missing), keeping every other line;
// the file is replaced atomically. False when the value holds a line break or the file cannot be written.
bool WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value);

// Writes data to path through a temporary file in the same folder and a rename, so a failed
// write never destroys the previous file.
bool WriteFileAtomically(const std::string& path, const std::string& data);

}  // namespace qtr
