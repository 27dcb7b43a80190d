#include "tests/support/startup_host.h"

#include <filesystem>

namespace emc::testing {

StartupHost::StartupHost()
    : registry(folder_.path() / "config" / "Orvane" / "registry.ini"),
      clock(base::DateTime{{2024, 3, 5}, 10, 30, 0, 0}),
      host_{ui, registry, clock, programs, keyboard, folder_.Sub("program")} {
  std::filesystem::create_directories(host_.program_folder);
}

}  // namespace emc::testing
