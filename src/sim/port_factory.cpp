/*
 * Maps a stored port name to an unopened port object. Device names get a Qt serial port. The
 * simulated name gets a port on one radio shared by the whole process, made on first use under a
 * mutex.
 */
#include "sim/port_factory.h"

#include "core/data/editions.h"
#include "core/data/models.h"
#include "core/link/port_names.h"
#include "core/link/qt_serial_port.h"

namespace qtr::sim {

std::shared_ptr<SharedRadio> BuiltInRadio(const std::string& edition) {
  // The first caller's edition decides the radio; later calls get the same radio whatever edition
  // they pass.
  static std::mutex mutex;
  static std::shared_ptr<SharedRadio> radio;
  std::lock_guard lock(mutex);
  if (!radio) {
    // The edition's own start-up image, so that every edition accepts the radio it finds.
    RadioConfig config;
    const Edition& e = EditionFor(edition);
    config.model = e.defaultModel.empty() ? "F8" : e.defaultModel;
    // An edition with no default model gets model "F8" and an empty image.
    config.memory = e.defaultModel.empty() ? RadioImage() : DefaultImageForEdition(edition);
    radio = std::make_shared<SharedRadio>(std::move(config));
  }
  return radio;
}

std::unique_ptr<ISerialPort> MakePort(const std::string& name, const std::string& edition) {
  PortTarget target = ResolvePortName(name);
  switch (target.kind) {
    case PortKind::None: return nullptr;
    case PortKind::Simulated: return std::make_unique<SimPort>(BuiltInRadio(edition), target.display);
    case PortKind::Device: return std::make_unique<QtSerialPort>(target.device, target.display);
  }
  // Reached only for a kind value the switch does not list.
  return nullptr;
}

}  // namespace qtr::sim
