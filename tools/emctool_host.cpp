#include "tools/emctool_host.h"

#include <string>
#include <system_error>

namespace emc::tools {

namespace {

std::string ProgramFolder() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", failed);
  return failed ? std::string(".") : self.parent_path().string();
}

}  // namespace

HeadlessHost::HeadlessHost(const std::filesystem::path& registry_file, std::ostream& echo)
    : registry(registry_file), host{ui, registry, clock, programs, keyboard, ProgramFolder()} {
  ui.SetEcho(&echo);
}

}  // namespace emc::tools
