// emctool release-run: releases by hand the claim-run lease that a run on
// another workstation left when it was killed (see app/run_lease_release.h).

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_lease_release.h"
#include "app/startup.h"
#include "base/scripted_ui.h"
#include "practice_db/practice_data.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_failure.h"
#include "tools/emctool_host.h"

namespace emc::tools {

const char kReleaseRunUsage[] =
    "  release-run RECEIVER PRACTICE [--yes] [--registry FILE]\n"
    "      Shows which claim run holds the practice (a run killed on another\n"
    "      workstation keeps holding it) and, with --yes, releases its lease;\n"
    "      the run journal keeps what that run left unfinished for the next\n"
    "      claim run. A run that still works on this workstation is never\n"
    "      released. Exits 0 when the lease was released or no run held it,\n"
    "      else 1.\n";

int ReleaseRunCommand(const std::vector<std::string>& args) {
  std::vector<std::string> program_arguments;
  std::filesystem::path registry_file = base::IniRegistry::DefaultLocation();
  bool yes = false;
  CLI::App options;
  options.add_option("arguments", program_arguments)->expected(2)->required();
  options.add_option("--registry", registry_file);
  options.add_flag("--yes", yes);
  if (!ParseOptions(options, args, kReleaseRunUsage)) return 2;

  HeadlessHost headless(registry_file, std::cout);
  // Without --yes the question is answered No: the holder is shown and
  // nothing changes.
  headless.ui.QueueAnswer(yes ? base::Answer::kYes : base::Answer::kNo);
  try {
    app::MainWindowState state(headless.host, app::CommandLine(program_arguments));
    state.CheckDataVersion();
    switch (app::ReleaseRunLeaseByHand(state.practice().AdsConnection(), headless.ui)) {
      case app::LeaseRelease::kNoLease:
      case app::LeaseRelease::kReleased: return 0;
      default: return 1;
    }
  } catch (...) {
    return ExitCodeOfFailure("release-run");
  }
}

}  // namespace emc::tools
