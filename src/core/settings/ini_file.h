// Private-profile (INI) files: case-insensitive sections and keys, trimmed values, atomic rewrites.
#pragma once

#include <map>
#include <string>

#include "core/files/atomic_file.h"

namespace qtr {

// Largest settings or language file taken in; anything bigger is not a file this program wrote.
constexpr long long kMaxProfileFileBytes = 1 << 20;

// The text after '=' of key in section, blanks around it trimmed, at most maxBytes bytes cut on a
// UTF-8 character boundary; "" when the file, the section or the key is missing, and for a file that
// is not a regular file of at most kMaxProfileFileBytes.
std::string ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                              size_t maxBytes = 511);
// Every numeric key of a section with its trimmed value (the first occurrence of a key wins).
std::map<int, std::string> ReadProfileSection(const std::string& path, const std::string& section);
// Rewrites only the key's line (or appends it, and its section when missing), keeping every other line;
// the file is replaced atomically. Fails when the value holds a line break, when the section or key
// would not read back as itself (empty, blanks around it, a line break, "]" in a section, "=" in a key
// or a key starting with ";" or "["), or when the file cannot be read whole or written.
FileResult WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& value);

// A settings value as a decimal number, as private-profile integers are read: blanks, a sign and
// leading zeros allowed ("0200000" and "+200000" are 200000); false for anything else.
bool ParseDecimalSetting(const std::string& text, long long& value);

// The longest start of text of at most maxBytes bytes that ends on a UTF-8 character boundary.
std::string Utf8Prefix(const std::string& text, size_t maxBytes);

}  // namespace qtr
