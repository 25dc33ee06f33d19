// The port a stored name stands for: a serial device, or the built-in simulated radio ("sim").
#pragma once

#include <memory>
#include <string>

#include "core/link/serial_port.h"
#include "sim/sim_port.h"

namespace qtr::sim {

// The process's built-in radio, made on first use with the default model of the edition.
std::shared_ptr<SharedRadio> BuiltInRadio(const std::string& edition = "");

// A port object for the name (nothing is opened yet); null for an empty name.
std::unique_ptr<ISerialPort> MakePort(const std::string& name, const std::string& edition = "");

}  // namespace qtr::sim
