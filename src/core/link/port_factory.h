// The port object a stored port name stands for: a serial device, or the built-in simulated radio.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/link/serial_port.h"

namespace qtr {

// Makes a port to the simulated radio, named as messages show it. The radio lives above the link
// layer (src/sim), so the front end hands its maker in.
using SimulatedPortMaker = std::function<std::unique_ptr<ISerialPort>(const std::string& display)>;

// A port object for the name (nothing is opened yet); null for a name that names no port, and for
// "sim" when simulated is empty.
std::unique_ptr<ISerialPort> MakePort(const std::string& name, const SimulatedPortMaker& simulated);

}  // namespace qtr
