// emctool receive-reports: the "Receive Reports" session without windows.

#include "tools/emctool_session.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/received_reports.h"
#include "app/startup.h"
#include "tools/emctool_commands.h"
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

bool ParseSpeed(const std::string& text, double* speed) {
  try {
    std::size_t used = 0;
    *speed = std::stod(text, &used);
    return used == text.size() && *speed > 0;
  } catch (const std::exception&) {
    return false;
  }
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
                                       bool primary_claims, double speed,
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
      app::StartSession(state, loop, view, mode, primary_claims, std::move(hooks));
  PrintReceivedFiles(state.folders().emc);
  return result;
}

int ReceiveReportsCommand(const std::vector<std::string>& args) {
  std::vector<std::string> program_arguments;
  std::filesystem::path registry = base::IniRegistry::DefaultLocation();
  double speed = 1;
  bool usable = true;
  bool yes = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--yes") {
      yes = true;
    } else if (arg == "--registry" && i + 1 < args.size()) {
      registry = args[++i];
    } else if (arg == "--speed" && i + 1 < args.size()) {
      usable = ParseSpeed(args[++i], &speed) && usable;
    } else if (!arg.starts_with("--")) {
      program_arguments.push_back(arg);
    } else {
      usable = false;
    }
  }
  if (!usable || program_arguments.size() != 2 || !yes) {
    std::fprintf(stderr, "usage: emctool\n%s", kReceiveReportsUsage);
    return 2;
  }
  HeadlessHost headless(registry, std::cout);
  headless.ui.SetAnswerYesToEverything(true);
  try {
    app::MainWindowState state(headless.host, app::CommandLine(program_arguments));
    state.CheckDataVersion();
    // The session has shown why it did not finish.
    return RunPrintedSession(state, comm::SessionMode::kReports, true, speed).completed ? 0 : 1;
  } catch (const base::EndProgram& end) {
    return end.exit_code();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "emctool: %s\n", failure.what());
    return 1;
  }
}

}  // namespace emc::tools
