// emctool send-primary, send-secondary and rebill: the claim commands of the
// main window without windows. The start-up runs as in the program; the
// selection questions take their answers from options; every message is
// printed; --yes answers each question Yes and confirms the claim-file
// dialog with "Send Claims Now". The file to send and its match file are
// left in the receiver's EMC folder and named on the output.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/claim_run.h"
#include "app/command_line.h"
#include "base/scripted_claim_dialogs.h"
#include "practice_db/scripted_selection_questions.h"
#include "base/scripted_ui.h"
#include "app/startup.h"
#include "practice_db/practice_data.h"
#include "remittance/headless_tracker.h"
#include "reports/report_viewer.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_host.h"
#include "tools/emctool_selection_options.h"
#include "verify/verification_report.h"

namespace emc::tools {

const char kSendPrimaryUsage[] =
    "  send-primary RECEIVER PRACTICE [selection answers] [--yes]\n"
    "      Runs \"Send Primary Claims\": selects the primary claims ready to bill,\n"
    "      builds the claim file and prepares it for sending as EMC/RIR1.XMT with\n"
    "      its match file (.TCH) under the receiver's folder.\n";
const char kSendSecondaryUsage[] =
    "  send-secondary RECEIVER PRACTICE [selection answers] [--yes]\n"
    "      Runs \"Send Secondary Claims\" the same way for the secondary payer,\n"
    "      after the remittance tracker's opening (it ends the program when no\n"
    "      claim waits for its secondary bill). Options as for send-primary.\n";
const char kRebillUsage[] =
    "  rebill RECEIVER PRACTICE --days N [--secondary] [selection answers] [--yes]\n"
    "      Runs \"Rebill Claims\" for the claims billed more than N days ago,\n"
    "      primary or --secondary. Options as for send-primary.\n";

namespace {

enum class ClaimCommand { kPrimary, kSecondary, kRebill };

struct ClaimRunArgs {
  std::vector<std::string> program_arguments;  // RECEIVER PRACTICE
  SelectionAnswers answers;
  std::optional<std::string> days;
  bool secondary = false;
  bool yes = false;
  std::filesystem::path registry = base::IniRegistry::DefaultLocation();
};

const char* UsageOf(ClaimCommand command) {
  switch (command) {
    case ClaimCommand::kPrimary: return kSendPrimaryUsage;
    case ClaimCommand::kSecondary: return kSendSecondaryUsage;
    case ClaimCommand::kRebill: return kRebillUsage;
  }
  return "";
}

std::optional<ClaimRunArgs> ParseArgs(ClaimCommand command, const std::vector<std::string>& args) {
  ClaimRunArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    switch (parsed.answers.Take(args, i)) {
      case SelectionAnswers::Taken::kTaken: continue;
      case SelectionAnswers::Taken::kMalformed: return std::nullopt;
      case SelectionAnswers::Taken::kNotASelectionOption: break;
    }
    const std::string& arg = args[i];
    const bool takes_value = arg == "--days" || arg == "--registry";
    if (takes_value && i + 1 == args.size()) return std::nullopt;
    if (arg == "--days" && command == ClaimCommand::kRebill) {
      parsed.days = args[++i];
    } else if (arg == "--registry") {
      parsed.registry = args[++i];
    } else if (arg == "--secondary" && command == ClaimCommand::kRebill) {
      parsed.secondary = true;
    } else if (arg == "--yes") {
      parsed.yes = true;
    } else if (arg.starts_with("--") || parsed.program_arguments.size() == 2) {
      return std::nullopt;
    } else {
      parsed.program_arguments.push_back(arg);
    }
  }
  if (parsed.program_arguments.size() != 2) return std::nullopt;
  if (command == ClaimCommand::kRebill && !parsed.days) return std::nullopt;
  if (command == ClaimCommand::kSecondary) parsed.secondary = true;
  return parsed;
}

int RunClaimCommand(ClaimCommand command, const std::vector<std::string>& args) {
  const std::optional<ClaimRunArgs> parsed = ParseArgs(command, args);
  if (!parsed) {
    std::fprintf(stderr, "usage: emctool\n%s", UsageOf(command));
    return 2;
  }

  HeadlessHost headless(parsed->registry, std::cout);
  base::ScriptedUserInterface& ui = headless.ui;
  base::SystemClock& clock = headless.clock;
  ui.SetAnswerYesToEverything(parsed->yes);
  try {
    app::MainWindowState state(headless.host, app::CommandLine(parsed->program_arguments));
    state.CheckDataVersion();

    db::ScriptedSelectionQuestions questions(ui, clock);
    parsed->answers.AnswerQuestions(questions, parsed->secondary);
    base::ScriptedClaimFileDialog claim_file_dialog;
    claim_file_dialog.SetChoice(parsed->yes ? base::ScriptedClaimFileDialog::Choice::kSendNow
                                            : base::ScriptedClaimFileDialog::Choice::kCancel);
    base::ScriptedRebillDialog rebill_dialog(ui);
    rebill_dialog.SetDaysOld(parsed->days.value_or("0"));
    rebill_dialog.SetSecondary(parsed->secondary);

    // The verification report is "shown" by saying so.
    reports::RecordingReportViewer report_viewer;
    report_viewer.SetEcho(&std::cout);
    report_viewer.SetKeepReports(false);
    app::ClaimRunWindows windows{
        questions, claim_file_dialog, rebill_dialog,
        verify::ShowVerificationReportIn(state.practice(), clock, report_viewer)};
    windows.remittance_tracker = [&] {
      return remittance::RunTrackerWithoutWindow(state.practice(), ui);
    };
    app::ClaimCommands commands(app::ClaimRunEnvironmentOf(state), std::move(windows));
    switch (command) {
      case ClaimCommand::kPrimary: commands.btnSendNowClick(); break;
      case ClaimCommand::kSecondary: commands.btnSecondaryClick(); break;
      case ClaimCommand::kRebill: commands.RebillClaimsClick(); break;
    }

    if (const base::TformANSIMain* dialog = commands.claim_file_dialog();
        dialog && claim_file_dialog.times_shown() > 0) {
      std::printf("%s: %s\n", std::string(base::kClaimFileDialogCaption).c_str(),
                  claim_file_dialog.status_shown().c_str());
    }
    const comm::PreparedClaimsFile& prepared = commands.prepared();
    if (prepared.send_file.empty()) {
      std::printf("No claims file was prepared for sending.\n");
      return 1;
    }
    std::printf("Claims file: %s\n", prepared.send_file.string().c_str());
    std::printf("Match file: %s\n", prepared.match_file.string().c_str());
    return 0;
  } catch (const base::EndProgram& end) {
    return end.exit_code();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "emctool: %s\n", failure.what());
    return 1;
  }
}

}  // namespace

int SendPrimaryCommand(const std::vector<std::string>& args) {
  return RunClaimCommand(ClaimCommand::kPrimary, args);
}

int SendSecondaryCommand(const std::vector<std::string>& args) {
  return RunClaimCommand(ClaimCommand::kSecondary, args);
}

int RebillCommand(const std::vector<std::string>& args) {
  return RunClaimCommand(ClaimCommand::kRebill, args);
}

}  // namespace emc::tools
