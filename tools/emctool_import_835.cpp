// emctool import-835: the remittance tracking import of one filed 835, as
// filing runs it after a session. The start-up runs as in the program; the
// overwrite question of a claim that has tracking already is answered by
// --yes (Yes for each) or --no-to-all (No to All at the first); without
// either, such a claim stops the import with its question.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "base/scripted_ui.h"
#include "app/startup.h"
#include "practice_db/practice_data.h"
#include "remittance/remittance_import.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_failure.h"
#include "tools/emctool_host.h"

namespace emc::tools {

const char kImport835Usage[] =
    "  import-835 RECEIVER PRACTICE FILE [--yes | --no-to-all] [--registry FILE]\n"
    "      Imports the remittance tracking of a normalised 835 (one segment per\n"
    "      line) into the practice's per-claim and per-line remittance tables.\n"
    "      Claims that have tracking already are overwritten with --yes and\n"
    "      kept with --no-to-all.\n";

int Import835Command(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::filesystem::path registry_file = base::IniRegistry::DefaultLocation();
  bool yes = false;
  bool no_to_all = false;
  CLI::App options;
  options.add_option("arguments", positional)->expected(3)->required();
  options.add_option("--registry", registry_file);
  options.add_flag("--yes", yes)->excludes(options.add_flag("--no-to-all", no_to_all));
  if (!ParseOptions(options, args, kImport835Usage)) return 2;

  HeadlessHost headless(registry_file, std::cout);
  headless.ui.SetAnswerYesToEverything(yes);
  if (no_to_all) headless.ui.QueueAnswer(base::Answer::kNoToAll);
  try {
    app::MainWindowState state(headless.host, app::CommandLine({positional[0], positional[1]}));
    state.CheckDataVersion();
    const remittance::RemittanceImport result = remittance::ImportRemittanceTracking(
        state.practice().AdsConnection(), headless.ui, positional[2]);
    if (!result.file_read) {
      std::fprintf(stderr, "emctool import-835: cannot read %s\n", positional[2].c_str());
      return 1;
    }
    std::printf("Claims written: %d (%d overwritten)\n", result.claims_written,
                result.claims_overwritten);
    std::printf("Claims kept: %d\n", result.claims_kept);
    std::printf("Claims refused: %zu\n", result.refused.size());
    std::printf("Line rows written: %d\n", result.line_rows_written);
    return result.refused.empty() ? 0 : 1;
  } catch (...) {
    return ExitCodeOfFailure("import-835");
  }
}

}  // namespace emc::tools
