/*
 * Lists the serial ports a user may pick and orders the ports Find radio tries. The COM names and
 * the simulated radio are fixed entries around what QSerialPortInfo reports. Each reported port
 * becomes a PortFacts, and ChoiceFor turns it into a choice. PortLabel renders a choice in the
 * profile's language.
 */
#include "core/link/port_choices.h"

#include <QSerialPortInfo>
#include <algorithm>

#include "core/data/codecs.h"
#include "core/settings/profile.h"

namespace qtr {

namespace {

// Four lower-case hex digits, as the system shows USB ids.
std::string UsbId(std::uint16_t id) { return ToLower(IntToHex(id, 2)); }

}  // namespace

PortChoice ChoiceFor(const PortFacts& facts) {
  PortChoice choice{facts.location, facts.description, ""};
  // The maker is added only when the description lacks it: description "USB Serial" with maker "X"
  // becomes "USB Serial (X)", and an empty description becomes just "X".
  if (!facts.manufacturer.empty() && choice.description.find(facts.manufacturer) == std::string::npos)
    choice.description += choice.description.empty() ? facts.manufacturer : " (" + facts.manufacturer + ")";
  if (facts.hasVendorId) {
    // A vendor id 0x0403 with product 0x6001 gives "0403:6001"; without a product id only "0403".
    choice.usbIds = UsbId(facts.vendorId);
    if (facts.hasProductId) choice.usbIds += ":" + UsbId(facts.productId);
  }
  return choice;
}

std::vector<std::string> FindRadioCandidates(const std::vector<std::string>& systemPorts, const std::string& typed) {
  std::vector<std::string> ports = systemPorts;
  ports.push_back("sim");
  std::string path = TrimText(typed);
  // A typed path is tried only when non-empty after trimming and not already listed, so typing
  // "sim" adds nothing.
  if (!path.empty() && std::find(ports.begin(), ports.end(), path) == ports.end()) ports.push_back(path);
  return ports;
}

std::vector<PortChoice> PortChoices() {
  std::vector<PortChoice> choices;
  // These sixteen names are listed whether or not the system has such ports.
  for (int n = 1; n <= 16; ++n) choices.push_back({"com" + std::to_string(n), "", ""});
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    PortFacts facts{info.systemLocation().toStdString(), info.description().toStdString(),
                    info.manufacturer().toStdString()};
    facts.hasVendorId = info.hasVendorIdentifier();
    facts.hasProductId = info.hasProductIdentifier();
    facts.vendorId = info.vendorIdentifier();
    facts.productId = info.productIdentifier();
    choices.push_back(ChoiceFor(facts));
  }
  choices.push_back({"sim", "", ""});
  return choices;
}

std::string PortLabel(const PortChoice& choice, const Profile& texts) {
  // Four messages cover the cases: 8331 and 8332 for USB adapters with and without a description,
  // 8333 and 8334 for other ports.
  if (choice.usb())
    return choice.description.empty() ? texts.MessageText(8332, {choice.name, choice.usbIds})
                                      : texts.MessageText(8331, {choice.name, choice.description, choice.usbIds});
  return choice.description.empty() ? texts.MessageText(8334, choice.name)
                                    : texts.MessageText(8333, {choice.name, choice.description});
}

}  // namespace qtr
