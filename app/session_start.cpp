#include "app/session_start.h"

#include "app/claim_run.h"
#include "app/received_reports.h"
#include "reports/report_file_viewer.h"
#include "reports/report_rotation.h"

namespace emc::app {

void FileReportsThrough(SessionHooks& hooks, MainWindowState& state, reports::FilingPorts& ports) {
  const reports::ReceiverFiling receiver = ReceiverFilingOf(state);
  hooks.rotate_report_files = [receiver] {
    reports::RotateReportFiles(receiver.emc_folder, receiver.code);
  };
  // The downloads are rewritten one segment a line and cut into single
  // interchanges before they are recognised and filed. Every file filed
  // counts, an acknowledgement or a remittance file as much as a text
  // report: a session that filed any did not come back empty.
  hooks.file_received_reports = [receiver, &ports](const std::string&, int count) {
    return reports::PrepareReceivedFiles(reports::SessionFiles(receiver, count), receiver, ports)
        .all();
  };
  // The session log opens in the program's own viewer, which waits.
  hooks.view_file_and_wait = [&ports](const std::string& path) {
    reports::ReportFileViewer{ports.ui, ports.programs, ports.windows}.ViewFileAndWait(path);
  };
}

comm::SessionEnvironment SessionEnvironmentOf(MainWindowState& state, SessionHooks hooks) {
  comm::SessionEnvironment env{state.host().ui,        state.host().registry, state.practice(),
                               state.receiver_key(),   kReceiverCode,         state.folders().emc};
  env.mark_the_test = state.command_line().MarkTheTest();
  env.ask_new_password = std::move(hooks.ask_new_password);
  env.rotate_report_files = std::move(hooks.rotate_report_files);
  env.file_received_reports = std::move(hooks.file_received_reports);
  env.view_file_and_wait = std::move(hooks.view_file_and_wait);
  env.claims_delivered = std::move(hooks.claims_delivered);
  env.journal_run = hooks.journal_run;
  return env;
}

bool ReceiverHasModem(MainWindowState& state) {
  db::Table& receiver = state.practice().tblEMCReceiverX12;
  const std::string suffix = receiver.FieldByName("Dialing Suffix").AsString();
  return !receiver.FieldByName("Serial Port").AsString().empty() || suffix == "AVAILITY" ||
         suffix == "NOTRANSFER";
}

comm::TransmitResult StartSession(MainWindowState& state, comm::EventLoop& loop,
                                  comm::SessionView& view, comm::SessionMode mode,
                                  db::PolicySlot billed, SessionHooks hooks) {
  comm::SessionEnvironment env = SessionEnvironmentOf(state, std::move(hooks));
  comm::TransmitRequest request;
  request.mode = mode;
  request.billed = billed;
  request.claims_file_name = state.claims_file_name();
  return comm::TransmitEMC(env, loop, view, request);
}

}  // namespace emc::app
