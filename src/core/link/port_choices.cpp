#include "core/link/port_choices.h"

#include <QSerialPortInfo>

namespace qtr {

std::vector<PortChoice> PortChoices() {
  std::vector<PortChoice> choices;
  for (int n = 1; n <= 16; ++n) choices.push_back({"com" + std::to_string(n), ""});
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    std::string description = info.description().toStdString();
    std::string maker = info.manufacturer().toStdString();
    if (!maker.empty() && description.find(maker) == std::string::npos)
      description += description.empty() ? maker : " (" + maker + ")";
    choices.push_back({info.systemLocation().toStdString(), description});
  }
  choices.push_back({"sim", ""});
  return choices;
}

}  // namespace qtr
