#include "app/received_reports.h"

#include <filesystem>
#include <system_error>

#include "practice_db/practice_data.h"
#include "reports/ack_text_report.h"
#include "reports/claim_status_report.h"
#include "reports/functional_ack_report.h"
#include "remittance/remittance_import.h"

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
  const std::filesystem::path emc_folder = state.folders().emc;
  base::Clock& clock = state.host().clock;
  reports::ReceivedReportHandlers handlers;
  handlers.acknowledgement = [emc_folder, &clock, &preview](const std::string& x12,
                                                            const std::string& ack_report) {
    const reports::Acknowledgement read = reports::ReadAcknowledgement(x12, emc_folder);
    reports::WriteAcknowledgementTextReport(read, ack_report);
    preview.ShowModal(reports::PrepareFunctionalAckReport(read, ack_report, clock.Now()));
  };
  handlers.write_claim_status_text = [](const std::string& x12, const std::string& report) {
    reports::WriteClaimStatusReport(x12, report);
  };
  db::Connection& connection = state.practice().AdsConnection();
  base::UserInterface& ui = state.host().ui;
  handlers.import_remittance = [&connection, &ui](const std::string& era_file) {
    remittance::ImportRemittanceTracking(connection, ui, era_file);
  };
  return handlers;
}

void ViewReportsClick(MainWindowState& state, reports::FilingPorts& ports) {
  const std::string path = state.PickExistingFile(kViewReportsCaption, state.folders().emc);
  if (path.empty()) return;
  std::error_code failed;
  if (std::filesystem::file_size(path, failed) == 0 && !failed) {
    ports.ui.Information("The file you tried to open at " + path +
                         " is EMPTY and cannot be opened.");
    return;
  }
  ports.windows.ShowTextFile(path, /*wait=*/false);
}

}  // namespace emc::app
