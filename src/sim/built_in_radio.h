// The built-in simulated radio behind the port name "sim": one per process, so its memory outlives
// one operation.
#pragma once

#include <memory>
#include <string>

#include "core/link/port_factory.h"
#include "sim/sim_port.h"

namespace qtr::sim {

// The process's built-in radio, made on first use with the default model of the edition.
std::shared_ptr<SharedRadio> BuiltInRadio(const std::string& edition = "");

// How MakePort reaches the built-in radio of an edition.
SimulatedPortMaker BuiltInPorts(const std::string& edition);

}  // namespace qtr::sim
