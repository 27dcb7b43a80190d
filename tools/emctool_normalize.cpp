// emctool normalize: a received X12 file rewritten one segment per line
// with the separators "*", ":" and "~" (reports/x12_reader.h), as the
// filing keeps its copies.

#include <cstdio>
#include <string>
#include <vector>

#include "reports/x12_reader.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_failure.h"

namespace emc::tools {

const char kNormalizeUsage[] =
    "  normalize IN OUT [--join]\n"
    "      Writes the received X12 file IN to OUT with the separators \"*\", \":\"\n"
    "      and \"~\", one segment per line (--join: all on one line). Fails, writing\n"
    "      nothing, when IN does not start with an ISA segment.\n";

int NormalizeCommand(const std::vector<std::string>& args) {
  std::vector<std::string> paths;
  bool join = false;
  CLI::App options;
  options.add_option("paths", paths)->expected(2)->required();
  options.add_flag("--join", join);
  if (!ParseOptions(options, args, kNormalizeUsage)) return 2;
  try {
    reports::TX12Obj reader(paths[0], join, paths[1]);
    if (!reader.Normalize()) {
      std::fprintf(stderr,
                   "emctool: %s is not an X12 file (no ISA segment with valid separators at its "
                   "start); nothing written\n",
                   paths[0].c_str());
      return 1;
    }
    std::printf("Normalised %s to %s\n", paths[0].c_str(), paths[1].c_str());
    return 0;
  } catch (...) {
    return ExitCodeOfFailure("normalize");
  }
}

}  // namespace emc::tools
