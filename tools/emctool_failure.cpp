#include "tools/emctool_failure.h"

#include <cstdio>
#include <exception>

#include "base/host.h"

namespace emc::tools {

int ExitCodeOfFailure(std::string_view command) {
  try {
    throw;
  } catch (const base::EndProgram& end) {
    return end.exit_code();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "emctool %.*s: %s\n", static_cast<int>(command.size()), command.data(),
                 failure.what());
    return 1;
  }
}

}  // namespace emc::tools
