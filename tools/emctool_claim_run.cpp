// emctool send-primary, send-secondary and rebill: the claim commands of the
// main window without windows. The start-up runs as in the program; the
// selection questions take their answers from options; every message is
// printed; --yes answers each question Yes and confirms the claim-file
// dialog with "Send Claims Now", --send-at with "Send Claims Later" and the
// moment to wait for. The file to send and its match file are left in the
// receiver's EMC folder and named on the output.
//
// A file that an earlier run made and did not send is kept as the file to
// send unless --resend (send it) or --discard-unsent (drop it and select its
// claims again) says otherwise: --yes never sends a file a second time.

#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/claim_run.h"
#include "app/send_later.h"
#include "app/command_line.h"
#include "base/scripted_claim_dialogs.h"
#include "practice_db/scripted_selection_questions.h"
#include "base/scripted_ui.h"
#include "base/wall_clock_alarm.h"
#include "app/startup.h"
#include "practice_db/practice_data.h"
#include "remittance/headless_tracker.h"
#include "reports/report_viewer.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_days_option.h"
#include "tools/emctool_failure.h"
#include "tools/emctool_host.h"
#include "tools/emctool_selection_options.h"
#include "tools/emctool_session.h"
#include "verify/verification_report.h"

namespace emc::tools {

const char kSendPrimaryUsage[] =
    "  send-primary RECEIVER PRACTICE [selection answers] [--yes] [--speed X]\n"
    "      [--send-at \"MM/DD/YYYY H:MM AM\"] [--resend | --discard-unsent]\n"
    "      [--registry FILE] [--timings] [--record] [--new-password-file FILE]\n"
    "      Runs \"Send Primary Claims\": selects the primary claims ready to bill,\n"
    "      builds the claim file and prepares it for sending as EMC/RIR1.XMT with\n"
    "      its match file (.TCH) under the receiver's folder. With --yes and a\n"
    "      receiver whose \"Serial Port\" is set, the file is transmitted and the\n"
    "      reports fetched (see receive-reports for the port and the session\n"
    "      options). Exits 1 when the file was not sent, or was sent and the\n"
    "      reports after it were not all received.\n"
    "      --send-at chooses \"Send Claims Later\" and sleeps until that moment\n"
    "      first. A file an earlier run made and did not send is kept; --resend\n"
    "      sends it, --discard-unsent drops it and selects its claims again.\n"
    "      --timings writes on standard error how long each step took.\n"
    "      Selection answers, in place of the selection questions:\n"
    "      [--chart FROM:TO] [--created FROM:TO] [--billing-code FROM:TO]\n"
    "      [--provider P] [--carrier C] (the billed payer's carrier).\n"
    "      Exits 1 when the run failed, when a file to transmit was not sent\n"
    "      (it waits for the next run), or when another run holds the practice.\n";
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
  app::UnsentFileChoice unsent_file = app::UnsentFileChoice::kKeep;
  std::optional<std::string> send_at;  // "Send Claims Later" at this moment
  std::filesystem::path registry = base::IniRegistry::DefaultLocation();
  SessionOptions session;
  bool timings = false;
};

// --timings: the seconds each step of the command took, one line a step on
// standard error ("timing: build 1.234 s, cpu 1.100 s"), for the benchmarks
// and for a person who wants to know where a slow run spends its time. The
// processor time tells more than the wall clock on a busy machine.
class StepTimes {
 public:
  explicit StepTimes(bool on) : on_(on) {}
  // The time since the last step ended (or since the command began).
  void Done(std::string_view step) {
    const Moment now = Now();
    Say(step, now, last_);
    last_ = now;
  }
  // A step inside another, which goes on being timed as a whole.
  template <typename Step>
  void Within(std::string_view step, Step&& run) {
    const Moment began = Now();
    run();
    Say(step, Now(), began);
  }

 private:
  struct Moment {
    std::chrono::steady_clock::time_point wall;
    std::clock_t cpu;
  };
  static Moment Now() { return {std::chrono::steady_clock::now(), std::clock()}; }

  void Say(std::string_view step, const Moment& end, const Moment& begin) const {
    if (!on_) return;
    std::fprintf(stderr, "timing: %.*s %.3f s, cpu %.3f s\n", static_cast<int>(step.size()),
                 step.data(), std::chrono::duration<double>(end.wall - begin.wall).count(),
                 static_cast<double>(end.cpu - begin.cpu) / CLOCKS_PER_SEC);
  }

  bool on_;
  Moment last_ = Now();
};

struct ClaimCommandText {
  const char* name;
  const char* usage;
};

ClaimCommandText TextOf(ClaimCommand command) {
  switch (command) {
    case ClaimCommand::kPrimary: return {"send-primary", kSendPrimaryUsage};
    case ClaimCommand::kSecondary: return {"send-secondary", kSendSecondaryUsage};
    case ClaimCommand::kRebill: return {"rebill", kRebillUsage};
  }
  return {"", ""};
}

// Nothing when the command line is refused, after its usage.
std::optional<ClaimRunArgs> ParseArgs(ClaimCommand command, const std::vector<std::string>& args) {
  ClaimRunArgs parsed;
  CLI::App options;
  options.add_option("arguments", parsed.program_arguments)->expected(2)->required();
  parsed.answers.DeclareOptions(options);
  if (command == ClaimCommand::kRebill) {
    options.add_option("--days", parsed.days)->required();
    options.add_flag("--secondary", parsed.secondary);
  }
  options.add_option("--registry", parsed.registry);
  DeclareSessionOptions(options, parsed.session);
  // A send time that cannot be read stops the command before any work.
  options.add_option("--send-at", parsed.send_at)->check([](const std::string& text) {
    return app::ParseSendTime(text) ? std::string() : std::string("not a send time");
  });
  options.add_flag("--yes", parsed.yes);
  options.add_flag("--timings", parsed.timings);
  bool resend = false;
  bool discard_unsent = false;
  options.add_flag("--discard-unsent", discard_unsent)
      ->excludes(options.add_flag("--resend", resend));
  const char* usage = TextOf(command).usage;
  if (!ParseOptions(options, args, usage)) return std::nullopt;
  if (parsed.days && !ParseRebillDays(*parsed.days)) {
    RefuseRebillDays(usage);
    return std::nullopt;
  }
  if (resend) parsed.unsent_file = app::UnsentFileChoice::kSend;
  if (discard_unsent) parsed.unsent_file = app::UnsentFileChoice::kDiscard;
  if (command == ClaimCommand::kSecondary) parsed.secondary = true;
  return parsed;
}

// --send-at asks for "Send Claims Later"; a claim-file dialog that does not
// offer it (a receiver that must send at once) ends the run rather than
// sending now.
class LaterOrNothing : public base::ClaimFileDialogView {
 public:
  explicit LaterOrNothing(base::ScriptedClaimFileDialog& dialog) : dialog_(dialog) {
    dialog_.SetChoice(base::ScriptedClaimFileDialog::Choice::kSendLater);
  }
  base::DialogResult ShowClaimFileDialog(base::TformANSIMain& dialog) override {
    const base::DialogResult result = dialog_.ShowClaimFileDialog(dialog);
    if (dialog.ClaimFileCreated && !dialog_.send_later_was_enabled()) {
      std::printf("\"%s\" is not offered for this receiver; nothing is sent.\n",
                  std::string(base::kSendLaterCaption).c_str());
      return base::DialogResult::kCancel;
    }
    return result;
  }

 private:
  base::ScriptedClaimFileDialog& dialog_;
};

int RunClaimCommand(ClaimCommand command, const std::vector<std::string>& args) {
  const std::optional<ClaimRunArgs> parsed = ParseArgs(command, args);
  if (!parsed) return 2;

  StepTimes times(parsed->timings);
  HeadlessHost headless(parsed->registry, std::cout);
  base::ScriptedUserInterface& ui = headless.ui;
  base::SystemClock& clock = headless.clock;
  ui.SetAnswerYesToEverything(parsed->yes);
  try {
    app::MainWindowState state(headless.host, app::CommandLine(parsed->program_arguments));
    state.CheckDataVersion();
    times.Done("start-up");

    db::ScriptedSelectionQuestions questions(ui, clock);
    parsed->answers.AnswerQuestions(questions, parsed->secondary);
    base::ScriptedClaimFileDialog claim_file_dialog;
    claim_file_dialog.SetChoice(parsed->yes ? base::ScriptedClaimFileDialog::Choice::kSendNow
                                            : base::ScriptedClaimFileDialog::Choice::kCancel);
    LaterOrNothing later_dialog(claim_file_dialog);
    base::ScriptedRebillDialog rebill_dialog(ui);
    rebill_dialog.SetDaysOld(parsed->days.value_or("0"));
    rebill_dialog.SetSecondary(parsed->secondary);

    // The verification report is "shown" by saying so.
    reports::RecordingReportViewer report_viewer;
    report_viewer.SetEcho(&std::cout);
    report_viewer.SetKeepReports(false);
    base::ClaimFileDialogView& dialog_view =
        parsed->send_at ? static_cast<base::ClaimFileDialogView&>(later_dialog) : claim_file_dialog;
    app::ClaimRunWindows windows{
        questions, dialog_view, rebill_dialog,
        [&times, show = verify::ShowVerificationReportIn(state.practice(), clock, report_viewer)](
            const db::VerificationReportRequest& request) {
          times.Within("verification-report", [&] { show(request); });
        }};
    windows.step_done = [&times](std::string_view step) { times.Done(step); };
    windows.unsent_file = [choice = parsed->unsent_file](const db::JournalRun&) { return choice; };
    windows.remittance_tracker = [&] {
      return remittance::RunTrackerWithoutWindow(state.practice(), ui);
    };
    // With a modem (or "AVAILITY") the prepared file is transmitted. A
    // "NOTRANSFER" file is delivered by the claim run itself, which keeps
    // the run journal and fails the command when its marks fail.
    const bool never_dials =
        state.practice().tblEMCReceiverX12.FieldByName("Dialing Suffix").AsString() ==
        "NOTRANSFER";
    // A file that was to be sent and was not is a failed command, though
    // the file waits for the next run.
    bool transmission_tried = false;
    comm::TransmitResult transmitted;
    if (parsed->yes && app::ReceiverHasModem(state) && !never_dials) {
      windows.transmit = [&](db::PolicySlot billed, std::int64_t journal_run) {
        transmission_tried = true;
        transmitted = RunPrintedSession(state, comm::SessionMode::kClaims, parsed->session,
                                        billed, journal_run);
      };
    }
    base::WallClockAlarm alarm;
    if (parsed->send_at) {
      windows.send_later = [&] {
        std::printf("Sending later, at %s\n",
                    app::SendTimeText(*app::ParseSendTime(*parsed->send_at)).c_str());
        std::fflush(stdout);
        app::TformLater later(clock, ui);
        return app::SendLaterWithoutWindow(later, *parsed->send_at, alarm);
      };
    }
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
    if (commands.failed()) return 1;
    const comm::PreparedClaimsFile& prepared = commands.prepared();
    if (prepared.send_file.empty()) {
      std::printf("No claims file was prepared for sending.\n");
      return 1;
    }
    std::error_code ignored;
    if (std::filesystem::exists(prepared.send_file, ignored)) {
      std::printf("Claims file: %s\n", prepared.send_file.string().c_str());
    } else {
      std::printf("Claims file sent: %s\n", prepared.send_file.string().c_str());
    }
    std::printf("Match file: %s\n", prepared.match_file.string().c_str());
    if (transmission_tried && !transmitted.claims_sent) {
      std::printf("The claims file was not sent; it waits for the next run.\n");
      return 1;
    }
    if (transmission_tried && !transmitted.completed) {
      std::printf("The claims file was sent, but not every report after it was received; "
                  "receive-reports fetches them.\n");
      return 1;
    }
    return 0;
  } catch (...) {
    return ExitCodeOfFailure(TextOf(command).name);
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
