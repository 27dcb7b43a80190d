// Which device a port number names. The receiver record names its port as
// "COM" + number; on this platform the device of each number is a per-user
// setting under the registry key "Software\Orvane\EMC\Ports" (value name
// "COM2", value "/dev/ttyUSB0"), and without one COM1 is /dev/ttyS0, COM2
// /dev/ttyS1, and so on.

#pragma once

#include <string>

#include "base/platform.h"

namespace emc::comm {

inline constexpr char kPortsRegistryKey[] = "Software\\Orvane\\EMC\\Ports";

std::string DevicePathForPort(int port_number, base::Registry& registry);

}  // namespace emc::comm
