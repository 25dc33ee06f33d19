// The built-in simulated radio behind the port name "sim": one per process, so its memory outlives
// one operation.
#pragma once

#include <memory>
#include <string>

#include "core/link/port_factory.h"
#include "sim/sim_port.h"

namespace qtr::sim {

// The process's built-in radio, made on first use with the default model of the edition (MakeBuiltInRadio
// with the file given to KeepBuiltInRadioIn).
std::shared_ptr<SharedRadio> BuiltInRadio(const std::string& edition = "");

// The file in a settings folder that keeps the built-in radio's memory from one run to the next; deleting
// it gives the radio its demo data again.
std::string BuiltInRadioFile(const std::string& settingsFolder);
// From now on the built-in radio starts from file and writes every write session into it ("": memory only);
// its next use makes it afresh, as a new run of the program would.
void KeepBuiltInRadioIn(const std::string& file);
// A built-in radio for an edition: its memory is what file kept when that is a whole image, else the demo
// data; with a file, each write session is saved into it.
std::shared_ptr<SharedRadio> MakeBuiltInRadio(const std::string& edition, const std::string& file);

// How MakePort reaches the built-in radio of an edition.
SimulatedPortMaker BuiltInPorts(const std::string& edition);

}  // namespace qtr::sim
