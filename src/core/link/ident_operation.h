// Identifying the radio alone: wake it, ask its model code, and let it go again.
#pragma once

#include <string>

#include "core/data/generation.h"
#include "core/link/protocol.h"
#include "core/link/serial_port.h"

namespace qtr {

struct IdentResult {
  int message = 0;
  std::string messageArg;
  Generation generation = Generation::Two;
  std::string modelCode;
  std::string reply;  // the whole identification reply as hex
  bool ok() const { return message == 0; }
};

// Blocking; the port is closed afterwards.
IdentResult IdentifyRadio(ISerialPort& port, const LinkCallbacks& callbacks = {});

}  // namespace qtr
