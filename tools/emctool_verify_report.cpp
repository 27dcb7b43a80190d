// emctool verify-report: the verification report of the claims that a claim
// run would send now, written as PDF or text instead of shown in the
// preview window.
//
// The program's start-up runs as for the claim commands; then the claim
// selection runs with the options' answers, says "Yes" to "Do you want to
// view the Verification report?" and "No" to going on with the
// transmission. The selection runs inside a database transaction that is
// rolled back afterwards: the report shows the claims as the run would send
// them (split to the carriers' line limits, under the coming run number),
// and the practice keeps its claims as they were. The transaction takes the
// write lock only when a claim has to be split: a selection that only reads
// keeps no other workstation waiting, however long the report takes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "practice_db/scripted_selection_questions.h"
#include "base/scripted_ui.h"
#include "app/startup.h"
#include "practice_db/claim_selection.h"
#include "reports/report_viewer.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_days_option.h"
#include "tools/emctool_failure.h"
#include "tools/emctool_host.h"
#include "tools/emctool_report_output.h"
#include "tools/emctool_selection_options.h"
#include "verify/verification_report.h"

namespace emc::tools {

const char kVerifyReportUsage[] =
    "  verify-report RECEIVER PRACTICE [--pdf FILE | --text FILE] [--secondary]\n"
    "      [--rebill DAYS] [selection answers as for send-primary] [--registry FILE]\n"
    "      Writes the verification report of the claims that \"Send Primary Claims\"\n"
    "      (--secondary: \"Send Secondary Claims\"; --rebill: \"Rebill Claims\" of the\n"
    "      claims billed more than DAYS ago) would send now, as PDF or as text (on\n"
    "      the standard output without --pdf or --text). Changes no claim.\n";

namespace {

struct VerifyReportArgs {
  std::vector<std::string> program_arguments;  // RECEIVER PRACTICE
  SelectionAnswers answers;
  std::string pdf;
  std::string text;
  bool secondary = false;
  std::optional<int> rebill_days;
  std::filesystem::path registry = base::IniRegistry::DefaultLocation();
};

// Nothing when the command line is refused, after its usage.
std::optional<VerifyReportArgs> ParseArgs(const std::vector<std::string>& args) {
  VerifyReportArgs parsed;
  std::optional<std::string> rebill_days;
  CLI::App options;
  options.add_option("arguments", parsed.program_arguments)->expected(2)->required();
  parsed.answers.DeclareOptions(options);
  options.add_option("--pdf", parsed.pdf)->excludes(options.add_option("--text", parsed.text));
  options.add_option("--rebill", rebill_days);
  options.add_option("--registry", parsed.registry);
  options.add_flag("--secondary", parsed.secondary);
  if (!ParseOptions(options, args, kVerifyReportUsage)) return std::nullopt;
  if (rebill_days) {
    parsed.rebill_days = ParseRebillDays(*rebill_days);
    if (!parsed.rebill_days) {
      RefuseRebillDays(kVerifyReportUsage);
      return std::nullopt;
    }
  }
  return parsed;
}

// The run the options ask for: --rebill bills again the payer that
// --secondary names.
db::ClaimRunKind RunOf(const VerifyReportArgs& args, std::string receiver_key) {
  const db::PolicySlot billed = args.secondary ? db::PolicySlot::kSecond : db::PolicySlot::kFirst;
  if (args.rebill_days) return db::ClaimRunKind::Rebill(billed, *args.rebill_days, receiver_key);
  return args.secondary ? db::ClaimRunKind::Secondary(receiver_key)
                        : db::ClaimRunKind::Primary(receiver_key);
}

// Runs the claim selection as a claim run would, with the report recorded
// by `viewer`, and undoes what the selection wrote.
void SelectWithReport(app::MainWindowState& state, base::ScriptedUserInterface& ui,
                      base::Clock& clock, const VerifyReportArgs& args,
                      reports::ReportViewer& viewer) {
  db::TdmOrvaneCurrent& practice = state.practice();
  db::ScriptedSelectionQuestions questions(ui, clock);
  args.answers.AnswerQuestions(questions, args.secondary);
  ui.QueueAnswer(base::Answer::kYes);  // view the verification report
  ui.QueueAnswer(base::Answer::kNo);   // and go no further
  const db::SelectionContext context{ui, clock, questions,
                                     verify::ShowVerificationReportIn(practice, clock, viewer)};
  const std::string program_prefix =
      practice.tblEMCReceiverX12.FieldByName("Program File").AsString().substr(0, 7);
  practice.tblCase.SetIndexName("PRIMARY");

  db::Connection& connection = practice.AdsConnection();
  connection.BeginDeferredTransaction();
  try {
    const db::ClaimSelection selection =
        db::SelectClaims(practice, context, RunOf(args, state.receiver_key()), program_prefix);
    base::ShowRunConditions(ui, selection.conditions);
    if (selection.selected) db::OfferVerificationReport(practice, context, selection.report);
  } catch (...) {
    connection.Rollback();
    throw;
  }
  connection.Rollback();
}

}  // namespace

int VerifyReportCommand(const std::vector<std::string>& args) {
  const std::optional<VerifyReportArgs> parsed = ParseArgs(args);
  if (!parsed) return 2;

  // Messages go to the error output, so that a text report on the standard
  // output stays clean.
  HeadlessHost headless(parsed->registry, std::cerr);
  base::ScriptedUserInterface& ui = headless.ui;
  base::SystemClock& clock = headless.clock;
  try {
    app::MainWindowState state(headless.host, app::CommandLine(parsed->program_arguments));
    state.CheckDataVersion();
    reports::RecordingReportViewer viewer;
    SelectWithReport(state, ui, clock, *parsed, viewer);
    if (viewer.shown().empty()) {
      std::fprintf(stderr, "emctool: the claim selection ended before the verification report\n");
      return 1;
    }
    const reports::PreparedReport& report = viewer.shown().back();
    return WriteReportOutput(report, parsed->pdf, parsed->text, "Verification report");
  } catch (...) {
    return ExitCodeOfFailure("verify-report");
  }
}

}  // namespace emc::tools
