// emctool remittance: "Electronic Remittance" without windows. The start-up
// runs as in the program, with the program's own command line; the
// remittance program found beside this tool (or in --program-folder) is
// started with its arguments and waited for.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/remittance_command.h"
#include "app/session_start.h"
#include "app/startup.h"
#include "base/scripted_ui.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_failure.h"
#include "tools/emctool_host.h"
#include "tools/emctool_session.h"

namespace emc::tools {

const char kRemittanceUsage[] =
    "  remittance RECEIVER PRACTICE [REMITTANCE [CS]] [--yes] [--nsf]\n"
    "             [--program-folder DIR] [--registry FILE] [--speed X] [--record]\n"
    "             [--new-password-file FILE]\n"
    "      Runs \"Electronic Remittance\": starts the remittance program that lies\n"
    "      in the program folder (this tool's folder, or DIR) in any letter case,\n"
    "      RUVA12.EXE with the ERA folder or QZERN.EXE with REMITTANCE, and waits\n"
    "      for it. With both present ANSI is used, or NSF with --nsf. --yes\n"
    "      answers Yes to \"Download New Electronic Remittance Files?\", which\n"
    "      runs the remittance session first (session options as for\n"
    "      receive-reports). Exits 1 when the program could not be started or\n"
    "      the download did not finish, though the program ran.\n";

int RemittanceCommand(const std::vector<std::string>& args) {
  std::vector<std::string> program_arguments;
  std::filesystem::path registry_file = base::IniRegistry::DefaultLocation();
  std::string program_folder;
  bool yes = false;
  bool nsf = false;
  SessionOptions session;
  CLI::App options;
  options.add_option("arguments", program_arguments)->expected(2, 4)->required();
  options.add_option("--registry", registry_file);
  options.add_option("--program-folder", program_folder);
  options.add_flag("--yes", yes);
  options.add_flag("--nsf", nsf);
  DeclareSessionOptions(options, session);
  if (!ParseOptions(options, args, kRemittanceUsage)) return 2;

  HeadlessHost headless(registry_file, std::cout);
  if (!program_folder.empty()) headless.host.program_folder = program_folder;
  try {
    app::MainWindowState state(headless.host, app::CommandLine(program_arguments));
    state.CheckDataVersion();
    if (!state.IsEnabled(app::MainCommand::kElectronicRemittance)) {
      std::printf("Electronic Remittance is disabled: neither %s nor %s lies in %s.\n",
                  std::string(remittance::kAnsiRemittanceProgram).c_str(),
                  std::string(remittance::kNsfRemittanceProgram).c_str(),
                  headless.host.program_folder.c_str());
      return 1;
    }
    if (state.era_program_present() && state.ern_program_present())
      headless.ui.QueueAnswer(nsf ? base::Answer::kNo : base::Answer::kYes);
    headless.ui.QueueAnswer(yes ? base::Answer::kYes : base::Answer::kNo);
    // The download session's own questions (the session log) take --yes too.
    headless.ui.SetAnswerYesToEverything(yes);

    // With a modem the download question's Yes runs the remittance session.
    remittance::RemittanceHooks hooks;
    bool downloaded = true;  // no session, no download that could fail
    if (app::ReceiverHasModem(state)) {
      hooks.download_session = [&] {
        const comm::TransmitResult result =
            RunPrintedSession(state, comm::SessionMode::kRemittance, session);
        downloaded = result.completed;
        return result.end_program;
      };
    }
    const remittance::RemittanceOutcome outcome =
        remittance::ElectronicRemittance(app::RemittanceEnvironmentOf(state), hooks);
    std::printf("Remittance program:");
    for (const std::string& argument : outcome.command) std::printf(" \"%s\"", argument.c_str());
    std::printf("\n%s\n", outcome.started ? "It ran and ended." : "It could not be started.");
    if (!downloaded) std::printf("The remittance files were not all downloaded.\n");
    return outcome.started && downloaded ? 0 : 1;
  } catch (...) {
    return ExitCodeOfFailure("remittance");
  }
}

}  // namespace emc::tools
