// The ports a user can choose from: COM1..COM16 as stored in system.ini, the serial ports the system
// actually has, and the built-in simulated radio.
#pragma once

#include <string>
#include <vector>

namespace qtr {

struct PortChoice {
  std::string name;         // the value stored in system.ini: "com3", "/dev/ttyUSB0", "sim"
  std::string description;  // what the system says about the device ("USB Serial"), or ""
};

// COM1..COM16 first, then the system's ports (device paths, with their description), then "sim".
// Pseudo-terminals are not listed by the system: a typed device path is accepted as well.
std::vector<PortChoice> PortChoices();

}  // namespace qtr
