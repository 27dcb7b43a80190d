// emctool receive-reports: the "Receive Reports" session without windows.

#include "tools/emctool_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/received_reports.h"
#include "app/startup.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_failure.h"
#include "tools/emctool_host.h"
#include "tools/emctool_printed_filing.h"

namespace emc::tools {

const char kReceiveReportsUsage[] =
    "  receive-reports RECEIVER PRACTICE --yes [--registry FILE] [--speed X]\n"
    "      dial the receiver's modem (its \"Serial Port\"; the device of each COM\n"
    "      number under the registry key Software\\Orvane\\EMC\\Ports) and fetch the\n"
    "      waiting reports into the EMC folder. --speed runs the session's clock\n"
    "      X times faster (for the receiver simulator's --speed).\n";

void PrintedSessionView::ShowStatus(std::string_view text) {
  std::printf("Status: %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

void PrintedSessionView::ShowAttemptsLeft(std::string_view text) {
  std::printf("Attempts Left: %.*s\n", static_cast<int>(text.size()), text.data());
}

namespace {

void PrintReceivedFiles(const std::string& emc_folder) {
  std::error_code error;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(emc_folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("ANSI") && name.ends_with(".RPT")) names.push_back(entry.path().string());
    if (name == "ACTIVITY.TXT") names.push_back(entry.path().string());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) std::printf("Received: %s\n", name.c_str());
}

}  // namespace

comm::TransmitResult RunPrintedSession(app::MainWindowState& state, comm::SessionMode mode,
                                       double speed, db::PolicySlot billed,
                                       std::int64_t journal_run) {
  comm::PollEventLoop loop(speed);
  PrintedSessionView view;
  // The received reports are filed as emctool file-reports files them.
  PrintedFiling filing(state);
  reports::FilingPorts ports = filing.Ports();
  app::SessionHooks hooks;
  hooks.journal_run = journal_run;
  app::FileReportsThrough(hooks, state, ports);
  const comm::TransmitResult result =
      app::StartSession(state, loop, view, mode, billed, std::move(hooks));
  PrintReceivedFiles(state.folders().emc);
  return result;
}

int ReceiveReportsCommand(const std::vector<std::string>& args) {
  std::vector<std::string> program_arguments;
  std::filesystem::path registry = base::IniRegistry::DefaultLocation();
  double speed = 1;
  bool yes = false;
  CLI::App options;
  options.add_option("arguments", program_arguments)->expected(2)->required();
  options.add_option("--registry", registry);
  AddSpeedOption(options, speed);
  // No question of the session is left to a person: --yes must say so.
  options.add_flag("--yes", yes)->required();
  if (!ParseOptions(options, args, kReceiveReportsUsage)) return 2;
  HeadlessHost headless(registry, std::cout);
  headless.ui.SetAnswerYesToEverything(true);
  try {
    app::MainWindowState state(headless.host, app::CommandLine(program_arguments));
    state.CheckDataVersion();
    // The session has shown why it did not finish.
    return RunPrintedSession(state, comm::SessionMode::kReports, speed).completed ? 0 : 1;
  } catch (...) {
    return ExitCodeOfFailure("receive-reports");
  }
}

}  // namespace emc::tools
