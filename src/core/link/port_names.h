// What a stored port name stands for: "comN", a device path, or the built-in simulated radio.
#pragma once

#include <string>

namespace qtr {

enum class PortKind { None, Device, Simulated };

struct PortTarget {
  PortKind kind = PortKind::None;
  std::string device;   // what the serial port opens: "/dev/ttyS2", "COM3", "/dev/ttyUSB0"
  std::string display;  // how messages name it: "COM3 (/dev/ttyS2)", "/dev/ttyUSB0", "sim"
};

// "com1".."com16" (any case) map to COMN on Windows and /dev/ttyS{N-1} elsewhere; a name starting
// with "/" is a device path; "sim" is the built-in radio; any other name is handed to the serial
// port as a system port name ("ttyUSB0"). An empty name stands for no port.
PortTarget ResolvePortName(const std::string& name);

}  // namespace qtr
