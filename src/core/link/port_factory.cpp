/*
 * Turns a stored port name into a port object. The name resolves to no port, the simulated radio
 * (built by the caller's maker) or a device, opened through the Windows port on Windows and the Qt
 * port elsewhere.
 */
#include "core/link/port_factory.h"

#include "core/link/port_names.h"
#include "core/link/qt_serial_port.h"
#ifdef _WIN32
#include "core/link/win_serial_port.h"
#endif

namespace qtr {

std::unique_ptr<ISerialPort> MakePort(const std::string& name, const SimulatedPortMaker& simulated) {
  PortTarget target = ResolvePortName(name);
  switch (target.kind) {
    case PortKind::None: return nullptr;
    // Without a maker the simulated radio cannot be built and no port is returned.
    case PortKind::Simulated: return simulated ? simulated(target.display) : nullptr;
    case PortKind::Device:
#ifdef _WIN32
      return std::make_unique<WinSerialPort>(target.device, target.display);
#else
      return std::make_unique<QtSerialPort>(target.device, target.display);
#endif
  }
  return nullptr;
}

}  // namespace qtr
