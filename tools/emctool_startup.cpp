// emctool startup: the program's start-up without windows. Signs on to the
// practice, finds the receiver, makes its folders and checks the data
// version exactly as the main window does, then prints what it found.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "base/scripted_ui.h"
#include "app/startup.h"
#include "practice_db/practice_data.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_failure.h"
#include "tools/emctool_host.h"

namespace emc::tools {

const char kStartupUsage[] =
    "  startup RECEIVER PRACTICE [REMITTANCE [CS]] [MarkTheTest] [--registry FILE]\n"
    "      Runs the program's start-up headless with the program's own command\n"
    "      line: signs on to the practice (a folder or its qzddf.add), finds the\n"
    "      receiver, makes its EMC, ERA, ERN and EOB folders and checks the data\n"
    "      version, then prints the receiver and the folders. A failure prints\n"
    "      its message and exits with 1. --registry names the per-user registry\n"
    "      file (default: $XDG_CONFIG_HOME/Orvane/registry.ini).\n";

namespace {

const char* EnabledText(bool enabled) { return enabled ? "enabled" : "disabled"; }

}  // namespace

int StartupCommand(const std::vector<std::string>& args) {
  std::vector<std::string> program_arguments;
  std::filesystem::path registry_file = base::IniRegistry::DefaultLocation();
  CLI::App options;
  options.add_option("arguments", program_arguments)->expected(2, 5)->required();
  options.add_option("--registry", registry_file);
  if (!ParseOptions(options, args, kStartupUsage)) return 2;

  HeadlessHost headless(registry_file, std::cerr);
  try {
    app::MainWindowState state(headless.host, app::CommandLine(program_arguments));
    state.CheckDataVersion();
    std::printf("Receiver: %s %s\n", state.receiver_key().c_str(),
                state.practice().tblEMCReceiverX12.FieldByName("Name").AsString().c_str());
    std::printf("Caption: %s\n", state.caption().c_str());
    std::printf("File root: %s\n", state.file_root().c_str());
    std::printf("EMC folder: %s\n", state.folders().emc.c_str());
    std::printf("ERA folder: %s\n", state.folders().era.c_str());
    std::printf("ERN folder: %s\n", state.folders().ern.c_str());
    std::printf("EOB folder: %s\n", state.folders().eob.c_str());
    std::printf("Claims file: %s\n", state.claims_file_name().c_str());
    for (const app::MainCommandButton& button : app::kMainCommandButtons)
      std::printf("%s: %s\n", button.caption, EnabledText(state.IsEnabled(button.command)));
    return 0;
  } catch (...) {
    return ExitCodeOfFailure("startup");
  }
}

}  // namespace emc::tools
