// Starting a transmission session from the main window's state: the end of
// a claim run, "Receive Reports" and "Electronic Remittance" (download).
//
// The received files are "ANSI1.RPT" .. in the EMC folder, filed by the
// received-report filing (FileReportsThrough).

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/startup.h"
#include "comm/event_loop.h"
#include "comm/session_view.h"
#include "comm/transmit_emc.h"
#include "reports/report_filing.h"

namespace emc::app {

// The hooks of other parts of the program; each may be empty.
struct SessionHooks {
  std::function<std::optional<std::string>()> ask_new_password;
  std::function<void()> rotate_report_files;
  std::function<int(const std::string& base_path, int count)> file_received_reports;
  std::function<void(const std::string& path)> view_file_and_wait;
  std::function<void()> claims_delivered;
  // The claim run's journal record of the file to send (0: none).
  std::int64_t journal_run = 0;
};

// The received-report hooks: the reports of the previous session are
// retired when the line connects, the session's files are filed through
// `ports` (which must outlive the session), and the session log is shown
// in the program's own text viewer.
void FileReportsThrough(SessionHooks& hooks, MainWindowState& state, reports::FilingPorts& ports);

comm::SessionEnvironment SessionEnvironmentOf(MainWindowState& state, SessionHooks hooks);

// True when the run's receiver has a modem port set up, or a no-dial mode
// ("AVAILITY", "NOTRANSFER") that the session carries out without one.
bool ReceiverHasModem(MainWindowState& state);

// Runs TransmitEMC for the main window's receiver.
comm::TransmitResult StartSession(MainWindowState& state, comm::EventLoop& loop,
                                  comm::SessionView& view, comm::SessionMode mode,
                                  db::PolicySlot billed, SessionHooks hooks);

}  // namespace emc::app
