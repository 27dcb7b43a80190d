#include "comm/port_names.h"

namespace emc::comm {

std::string DevicePathForPort(int port_number, base::Registry& registry) {
  const std::string name = "COM" + std::to_string(port_number);
  std::string device = registry.ReadString(kPortsRegistryKey, name);
  if (!device.empty()) return device;
  return "/dev/ttyS" + std::to_string(port_number > 0 ? port_number - 1 : 0);
}

}  // namespace emc::comm
