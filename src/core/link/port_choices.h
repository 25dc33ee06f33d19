// The ports a user can choose from: COM1..COM16 as stored in system.ini, the serial ports the system
// actually has, and the built-in simulated radio.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qtr {

class Profile;

// What the system says about one of its serial ports; the ids count only where it gives them.
struct PortFacts {
  std::string location;  // "/dev/ttyUSB0", "COM5"
  std::string description, manufacturer;
  bool hasVendorId = false, hasProductId = false;
  std::uint16_t vendorId = 0, productId = 0;
};

struct PortChoice {
  std::string name;         // the value stored in system.ini: "com3", "/dev/ttyUSB0", "sim"
  std::string description;  // what the system says about the device ("USB Serial"), or ""
  // vendor:product of a USB adapter as the system reports them ("0403:6001"; "067b" without a
  // product id); "" for a port without a vendor id.
  std::string usbIds;
  bool usb() const { return !usbIds.empty(); }
};

// The choice for a port the system reports: its description (with the maker where the description
// lacks it) and, for a USB adapter, its ids.
PortChoice ChoiceFor(const PortFacts& facts);

// COM1..COM16 first, then the system's ports (device paths, with their description), then "sim".
// Pseudo-terminals are not listed by the system: a typed device path is accepted as well.
std::vector<PortChoice> PortChoices();

// The ports Find radio tries, in order: the system's ports, the built-in radio, then a typed path not among
// them, so that the always-present simulated radio does not push a cable aside. COM1..COM16 are not tried
// by number: most name no device or a port without a cable, and each would cost a timeout.
std::vector<std::string> FindRadioCandidates(const std::vector<std::string>& systemPorts, const std::string& typed);

// How the port view names a port the system reports: a USB adapter with its description and ids, any
// other as a serial port, in the profile's language.
std::string PortLabel(const PortChoice& choice, const Profile& texts);

}  // namespace qtr
