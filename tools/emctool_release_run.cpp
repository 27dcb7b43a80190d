// emctool release-run: releases by hand the claim-run lease that a run on
// another workstation left when it was killed (see app/run_lease_release.h).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_lease_release.h"
#include "app/startup.h"
#include "base/scripted_ui.h"
#include "practice_db/practice_data.h"
#include "tools/emctool_commands.h"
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
  bool malformed = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--registry" && i + 1 < args.size()) {
      registry_file = args[++i];
    } else if (args[i] == "--yes") {
      yes = true;
    } else if (args[i].starts_with("--")) {
      malformed = true;
    } else {
      program_arguments.push_back(args[i]);
    }
  }
  if (malformed || program_arguments.size() != 2) {
    std::fprintf(stderr, "usage: emctool\n%s", kReleaseRunUsage);
    return 2;
  }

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
  } catch (const base::EndProgram& end) {
    return end.exit_code();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "emctool release-run: %s\n", failure.what());
    return 1;
  }
}

}  // namespace emc::tools
