#include "tools/emctool_options.h"

#include <cstdio>

namespace emc::tools {

bool ParseOptions(CLI::App& app, const std::vector<std::string>& args, const char* usage) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  app.set_help_flag();
  try {
    app.parse(reversed);
    return true;
  } catch (const CLI::ParseError&) {
    std::fprintf(stderr, "usage: emctool\n%s", usage);
    return false;
  }
}

}  // namespace emc::tools
