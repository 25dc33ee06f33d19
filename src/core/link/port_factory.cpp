#include "core/link/port_factory.h"

#include "core/link/port_names.h"
#include "core/link/qt_serial_port.h"

namespace qtr {

std::unique_ptr<ISerialPort> MakePort(const std::string& name, const SimulatedPortMaker& simulated) {
  PortTarget target = ResolvePortName(name);
  switch (target.kind) {
    case PortKind::None: return nullptr;
    case PortKind::Simulated: return simulated ? simulated(target.display) : nullptr;
    case PortKind::Device: return std::make_unique<QtSerialPort>(target.device, target.display);
  }
  return nullptr;
}

}  // namespace qtr
