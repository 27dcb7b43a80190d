// emctool check-837 FILE: the claim run's check of an 837 file, on any
// file, for the person who wants to know why a file was refused or whether
// another program's file would pass.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "x12_837/claim_file_check.h"

namespace emc::tools {

const char kCheck837Usage[] =
    "  check-837 FILE\n"
    "      Checks an 837 professional claim file (the file to send or the working\n"
    "      file) and prints one line per finding; exits 1 on any finding.\n";

int Check837Command(const std::vector<std::string>& args) {
  std::string file;
  CLI::App options;
  options.add_option("file", file)->required();
  if (!ParseOptions(options, args, kCheck837Usage)) return 2;
  const std::vector<std::string> findings = x12::Check837File(file);
  for (const std::string& finding : findings) std::printf("%s\n", finding.c_str());
  if (findings.empty()) {
    std::printf("%s: no findings\n", file.c_str());
    return 0;
  }
  std::fprintf(stderr, "%s: %zu findings\n", file.c_str(), findings.size());
  return 1;
}

}  // namespace emc::tools
