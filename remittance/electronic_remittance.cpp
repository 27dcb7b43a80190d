#include "remittance/electronic_remittance.h"

namespace emc::remittance {

namespace {

constexpr char kChooseAnsiQuestion[] =
    "Both NSF Remittance and ANSI Remittance are installed.  Would you like to use ANSI "
    "Remittance?";
constexpr char kDownloadQuestion[] = "Download New Electronic Remittance Files?";

// The practice program passes "CS" for the remote database server; the
// remittance programs are told so only for that exact spelling.
std::string ConnectionKind(const std::string& server_argument) {
  return server_argument == "CS" ? "CS" : "NOT";
}

base::Answer Ask(base::UserInterface& ui, const char* question) {
  return ui.ShowMessage(base::MessageKind::kConfirmation, question, base::Buttons::kYesNoCancel);
}

}  // namespace

RemittanceOutcome ElectronicRemittance(const RemittanceEnvironment& env,
                                       const RemittanceHooks& hooks) {
  RemittanceOutcome outcome;
  bool ansi = !env.ansi_program.empty();
  if (ansi && !env.nsf_program.empty()) {
    const base::Answer answer = Ask(env.ui, kChooseAnsiQuestion);
    if (answer == base::Answer::kCancel) return outcome;
    ansi = answer == base::Answer::kYes;
  } else if (!ansi && env.nsf_program.empty()) {
    return outcome;
  }

  const base::Answer download = Ask(env.ui, kDownloadQuestion);
  if (download == base::Answer::kCancel) return outcome;
  if (download == base::Answer::kYes && hooks.download_session) {
    outcome.downloaded = true;
    outcome.end_program = hooks.download_session();
  }

  if (hooks.hide_main_window) hooks.hide_main_window();
  outcome.command = {ansi ? env.ansi_program : env.nsf_program, env.practice_argument,
                     ConnectionKind(env.server_argument),
                     ansi ? env.era_folder : env.remittance_value};
  outcome.started = env.programs.RunAndWait(outcome.command);
  if (hooks.show_main_window) hooks.show_main_window();
  return outcome;
}

}  // namespace emc::remittance
