// The names of the temporary files of a save in progress: ".NAME.tmpPID-N" beside the target, so that
// a later save recognises those of a killed one by its process id.
#pragma once

#include <string>

namespace qtr {

inline std::string TemporaryName(const std::string& targetName, long long pid, unsigned n) {
  return "." + targetName + ".tmp" + std::to_string(pid) + "-" + std::to_string(n);
}

// The process id in a temporary name, or -1 when the name is not one of ours.
inline long long TemporaryOwner(const std::string& name) {
  size_t at = name.rfind(".tmp");
  if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at == 0) return -1;
  std::string rest = name.substr(at + 4);
  size_t dash = rest.find('-');
  auto digits = [](const std::string& s) {
    return !s.empty() && s.size() <= 12 && s.find_first_not_of("0123456789") == std::string::npos;
  };
  if (dash == std::string::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return -1;
  return std::stoll(rest.substr(0, dash));
}

}  // namespace qtr
