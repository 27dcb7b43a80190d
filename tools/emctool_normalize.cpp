// emctool normalize: a received X12 file rewritten one segment per line
// with the separators "*", ":" and "~" (reports/x12_reader.h), as the
// filing keeps its copies.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "reports/x12_reader.h"
#include "tools/emctool_commands.h"

namespace emc::tools {

const char kNormalizeUsage[] =
    "  normalize IN OUT [--join]\n"
    "      Writes the received X12 file IN to OUT with the separators \"*\", \":\"\n"
    "      and \"~\", one segment per line (--join: all on one line). Fails, writing\n"
    "      nothing, when IN does not start with an ISA segment.\n";

int NormalizeCommand(const std::vector<std::string>& args) {
  std::vector<std::string> paths;
  bool join = false;
  for (const std::string& arg : args) {
    if (arg == "--join") {
      join = true;
    } else if (arg.starts_with("--") || paths.size() == 2) {
      paths.clear();
      break;
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 2) {
    std::fprintf(stderr, "usage: emctool\n%s", kNormalizeUsage);
    return 2;
  }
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
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "emctool: %s\n", failure.what());
    return 1;
  }
}

}  // namespace emc::tools
