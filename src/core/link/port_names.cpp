/*
 * Turns a stored port name into what to open and how to show it: blank is no port, "sim" in any
 * case is the built-in radio, and anything else is a device.
 */
#include "core/link/port_names.h"

#include <cctype>

#include "core/data/codecs.h"

namespace qtr {

namespace {

// N of "comN" for N = 1..16; 0 otherwise.
int ComNumber(const std::string& name) {
  std::string lower = ToLower(name);
  // Only "com" plus one or two digits passes, so stoi never sees a long number; "com017" fails on
  // its length.
  if (lower.size() < 4 || lower.size() > 5 || lower.compare(0, 3, "com") != 0) return 0;
  for (size_t i = 3; i < lower.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return 0;
  int n = std::stoi(lower.substr(3));
  return n >= 1 && n <= 16 ? n : 0;
}

}  // namespace

PortTarget ResolvePortName(const std::string& raw) {
  std::string name = TrimText(raw);
  if (name.empty()) return {};
  if (ToLower(name) == "sim") return {PortKind::Simulated, "", "sim"};
  if (name[0] == '/') return {PortKind::Device, name, name};
  if (int n = ComNumber(name)) {
    std::string upper = "COM" + std::to_string(n);
#ifdef _WIN32
    return {PortKind::Device, upper, upper};
#else
    // COM numbers count from 1 and ttyS from 0, so "com3" opens /dev/ttyS2 and shows as "COM3
    // (/dev/ttyS2)".
    std::string device = "/dev/ttyS" + std::to_string(n - 1);
    return {PortKind::Device, device, upper + " (" + device + ")"};
#endif
  }
  return {PortKind::Device, name, name};
}

}  // namespace qtr
