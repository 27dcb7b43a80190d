// emctool file-reports: files received files as a session does. The text
// reports of the last run are retired first, as when a session connects;
// the files given are copied into the receiver's EMC folder as the
// session's "ANSI1.RPT", "ANSI2.RPT", ... (the originals stay as they are)
// and filed: every message box, the count box, the preview of
// each acknowledgement report and every report opened is printed instead
// of shown.

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/received_reports.h"
#include "base/scripted_ui.h"
#include "app/startup.h"
#include "reports/report_filing.h"
#include "reports/report_rotation.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_failure.h"
#include "tools/emctool_host.h"
#include "tools/emctool_printed_filing.h"

namespace emc::tools {

const char kFileReportsUsage[] =
    "  file-reports RECEIVER PRACTICE FILE... [--yes] [--payee-folder DIR]...\n"
    "      [--registry FILE]\n"
    "      Files received files (X12 acknowledgements, claim status responses,\n"
    "      remittance advice, NSF remittance and text files) as a session does:\n"
    "      retires the text reports of the last run (to .RPT1), copies the files\n"
    "      into the receiver's EMC folder as its received files, then prepares,\n"
    "      recognises and files them, printing every box and every report it\n"
    "      would open. Questions stop the run unless --yes\n"
    "      answers them; each --payee-folder answers one question for a\n"
    "      payee's remittance folder, in order.\n";

int FileReportsCommand(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::vector<std::string> payee_folders;
  std::filesystem::path registry_file = base::IniRegistry::DefaultLocation();
  bool yes = false;
  CLI::App options;
  options.add_option("arguments", positional)->expected(3, -1)->required();
  options.add_flag("--yes", yes);
  options.add_option("--registry", registry_file);
  options.add_option("--payee-folder", payee_folders);
  if (!ParseOptions(options, args, kFileReportsUsage)) return 2;

  HeadlessHost headless(registry_file, std::cout);
  headless.ui.SetAnswerYesToEverything(yes);
  for (const std::string& folder : payee_folders) headless.ui.QueueFolder(folder);
  try {
    app::MainWindowState state(headless.host, app::CommandLine({positional[0], positional[1]}));
    state.CheckDataVersion();
    const reports::ReceiverFiling receiver = app::ReceiverFilingOf(state);

    reports::RotateReportFiles(receiver.emc_folder, receiver.code);
    std::vector<std::string> received;
    for (std::size_t i = 2; i < positional.size(); ++i) {
      const std::string name = "ANSI" + std::to_string(received.size() + 1) + ".RPT";
      std::filesystem::copy_file(positional[i], receiver.emc_folder / name,
                                 std::filesystem::copy_options::overwrite_existing);
      received.push_back(name);
    }

    PrintedFiling filing(state);
    reports::FilingPorts ports = filing.Ports();
    const int count = reports::FileDownloadedReports(received, receiver, ports).reports;
    std::cout << "Reports: " << count << std::endl;
    return 0;
  } catch (...) {
    return ExitCodeOfFailure("file-reports");
  }
}

}  // namespace emc::tools
