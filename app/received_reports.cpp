#include "app/received_reports.h"

#include <filesystem>
#include <system_error>

#include "practice_db/practice_data.h"

namespace emc::app {

reports::ReceiverFiling ReceiverFilingOf(MainWindowState& state) {
  db::TdmOrvaneCurrent& practice = state.practice();
  db::Table& options = practice.tblOptions;
  options.First();
  reports::ReceiverFiling receiver;
  receiver.code = kReceiverCode;
  receiver.name = kReceiverName;
  receiver.version = kProgramVersion;
  receiver.version_date = kBuildDate;
  receiver.file_root = state.file_root();
  receiver.emc_folder = state.folders().emc;
  receiver.era_folder = state.folders().era;
  receiver.ern_folder = state.folders().ern;
  receiver.eob_folder = state.folders().eob;
  receiver.split_by_transaction_set =
      practice.tblEMCReceiverX12.FieldByName("Extension").AsString() == "ST:";
  receiver.separate_payee_folders =
      !options.IsEmpty() && options.FieldByName("Separate_Files").AsBoolean();
  return receiver;
}

reports::ReceivedReportHandlers ReceivedReportHandlersOf(MainWindowState& state,
                                                         reports::ReportViewer& preview) {
  reports::ReceivedReportHandlers handlers;
  return handlers;
}

void ViewReportsClick(MainWindowState& state, reports::FilingPorts& ports) {
  const std::string path = state.PickExistingFile(state.folders().emc);
  if (path.empty()) return;
  std::error_code failed;
  if (std::filesystem::file_size(path, failed) == 0 && !failed) {
    ports.ui.Information("The file you tried to open at " + path +
                         " is EMPTY and cannot be opened.");
    return;
  }
  const reports::ReceiverFiling receiver = ReceiverFilingOf(state);
  reports::PrepareReceivedFiles(reports::PickedFile(receiver, path), receiver, ports);
}

}  // namespace emc::app
