// emctool receive-reports: the "Receive Reports" session without windows.

#include "tools/emctool_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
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
    "      [--record] [--new-password-file FILE]\n"
    "      dial the receiver's modem (its \"Serial Port\"; the device of each COM\n"
    "      number under the registry key Software\\Orvane\\EMC\\Ports) and fetch the\n"
    "      waiting reports into the EMC folder. Session options (the same for\n"
    "      every command that dials): --speed X runs the session's clock X times\n"
    "      faster (for the receiver simulator's --speed); --record keeps the\n"
    "      session log RECORD.LOG in the EMC folder (protocol frames left out);\n"
    "      --new-password-file FILE gives the new password (the file's first\n"
    "      line) for a receiver that says the password has expired, without\n"
    "      which such a log-on stops. Exits 1 when the session did not do all it\n"
    "      was for (busy, no carrier, log-on failed, a file not received).\n";

void DeclareSessionOptions(CLI::App& app, SessionOptions& options) {
  AddSpeedOption(app, options.speed);
  app.add_flag("--record", options.record);
  app.add_option("--new-password-file", options.new_password_file);
}

void PrintedSessionView::Opened(comm::TransmissionSession& session) {
  if (record_) session.SetRecording(true);
}

void PrintedSessionView::ShowStatus(std::string_view text) {
  std::printf("Status: %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

void PrintedSessionView::TransferStarted(comm::Protocol protocol, bool sending) {
  std::printf("Transfer: %s %s\n", protocol == comm::Protocol::kKermit ? "Kermit" : "Zmodem",
              sending ? "upload" : "download");
  std::fflush(stdout);
}

void PrintedSessionView::TransferEnded(int code) {
  std::printf("Transfer ended: code %d\n", code);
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

// The first line of `path`, without its line end.
std::string NewPasswordIn(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string password;
  if (!in || !std::getline(in, password)) {
    throw std::runtime_error("cannot read the new password from " + path);
  }
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) throw std::runtime_error("the new password in " + path + " is empty");
  return password;
}

}  // namespace

comm::TransmitResult RunPrintedSession(app::MainWindowState& state, comm::SessionMode mode,
                                       const SessionOptions& options, db::PolicySlot billed,
                                       std::int64_t journal_run) {
  comm::PollEventLoop loop(options.speed);
  PrintedSessionView view(options.record);
  // The received reports are filed as emctool file-reports files them.
  PrintedFiling filing(state);
  reports::FilingPorts ports = filing.Ports();
  app::SessionHooks hooks;
  hooks.journal_run = journal_run;
  // Nobody can be asked: only a password given beforehand answers the
  // password dialog.
  if (!options.new_password_file.empty()) {
    hooks.ask_new_password = [password = NewPasswordIn(options.new_password_file)] {
      return std::optional<std::string>(password);
    };
  }
  app::FileReportsThrough(hooks, state, ports);
  const comm::TransmitResult result =
      app::StartSession(state, loop, view, mode, billed, std::move(hooks));
  PrintReceivedFiles(state.folders().emc);
  return result;
}

int ReceiveReportsCommand(const std::vector<std::string>& args) {
  std::vector<std::string> program_arguments;
  std::filesystem::path registry = base::IniRegistry::DefaultLocation();
  SessionOptions session;
  bool yes = false;
  CLI::App options;
  options.add_option("arguments", program_arguments)->expected(2)->required();
  options.add_option("--registry", registry);
  DeclareSessionOptions(options, session);
  // No question of the session is left to a person: --yes must say so.
  options.add_flag("--yes", yes)->required();
  if (!ParseOptions(options, args, kReceiveReportsUsage)) return 2;
  HeadlessHost headless(registry, std::cout);
  headless.ui.SetAnswerYesToEverything(true);
  try {
    app::MainWindowState state(headless.host, app::CommandLine(program_arguments));
    state.CheckDataVersion();
    // The session has shown why it did not finish.
    return RunPrintedSession(state, comm::SessionMode::kReports, session).completed ? 0 : 1;
  } catch (...) {
    return ExitCodeOfFailure("receive-reports");
  }
}

}  // namespace emc::tools
