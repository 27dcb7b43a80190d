// emcdx12: the electronic-claims program, started by the practice program
// with the receiver key, the practice folder and the other arguments of
// app/command_line.h.

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <filesystem>
#include <utility>

#include "app/claim_run.h"
#include "app/command_line.h"
#include "app/help_topics.h"
#include "app/remittance_command.h"
#include "app/send_later.h"
#include "base/headless_keyboard.h"
#include "base/host.h"
#include "base/ini_registry.h"
#include "base/posix_program_runner.h"
#include "app/received_reports.h"
#include "app/startup.h"
#include "base/system_clock.h"
#include "gui/form_ansi_main.h"
#include "gui/form_later.h"
#include "gui/form_rebill.h"
#include "gui/form_remittance.h"
#include "gui/form_rep_questions.h"
#include "gui/help_window.h"
#include "gui/main_window.h"
#include "gui/qt_user_interface.h"
#include "gui/received_report_windows.h"
#include "gui/report_preview.h"
#include "gui/session_runner.h"
#include "verify/verification_report.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(emc::app::kApplicationTitle);

  emc::gui::QtUserInterface ui;
  emc::base::IniRegistry registry(emc::base::IniRegistry::DefaultLocation());
  emc::base::SystemClock clock;
  emc::base::PosixProgramRunner programs;
  // Qt reads no key state outside its events, so F7/F8 at start-up cannot
  // be seen here; the registry values they clear can be edited instead.
  emc::base::HeadlessKeyboard keyboard;
  emc::base::Host host{ui,       registry, clock, programs, keyboard,
                      QCoreApplication::applicationDirPath().toStdString()};
  try {
    emc::app::MainWindowState state(host, emc::app::CommandLine::FromMain(argc, argv));
    emc::gui::TformX12main window(state);

    // The claim commands and the windows they show. The help opens at the
    // page of the window that asks for it.
    emc::gui::SetHelpFolder(std::filesystem::path(state.help_file()).parent_path().string());
    const auto show_help = [&window](int topic) {
      QWidget* asking = QApplication::activeWindow();
      emc::gui::OpenHelp(topic, asking != nullptr ? asking : &window);
    };
    emc::gui::RepQuestionsDialog questions(state.practice().AdsConnection(), ui, clock, show_help,
                                           &window);
    emc::gui::QtClaimFileDialog claim_file_dialog(&window);
    emc::gui::QtRebillDialog rebill_dialog(ui, &window);
    emc::gui::QtReportViewer report_preview(&window);
    emc::gui::QtReportViewer acknowledgement_preview(&window,
                                                     emc::app::kHelpAcknowledgementReport);
    // Received reports: filing, its windows and the report writers.
    emc::gui::QtReceivedReportWindows received_report_windows(&window);
    emc::reports::FilingPorts filing{
        ui,      registry, clock, programs, received_report_windows,
        emc::app::ReceivedReportHandlersOf(state, acknowledgement_preview)};
    emc::app::ClaimRunWindows windows{
        questions, claim_file_dialog, rebill_dialog,
        emc::verify::ShowVerificationReportIn(state.practice(), clock, report_preview)};
    windows.remittance_tracker = [&] {
      emc::gui::TFormRemittance tracker(state.practice(), ui, show_help, &window);
      return tracker.Execute();
    };
    using emc::comm::SessionMode;
    windows.transmit = [&](emc::db::PolicySlot billed, std::int64_t journal_run) {
      emc::gui::RunSessionWindow(state, filing, &window, SessionMode::kClaims, billed, journal_run);
    };
    windows.send_later = [&] {
      emc::app::TformLater later(clock, ui);
      emc::gui::FormLater form(later, &window);
      form.exec();
      return later.result();
    };
    windows.restore_main_window = [&window] { window.showNormal(); };
    emc::app::ClaimCommands claims(emc::app::ClaimRunEnvironmentOf(state), std::move(windows));
    using emc::app::MainCommand;
    window.SetCommandHandler(MainCommand::kReceiveReports, [&] {
      emc::gui::RunSessionWindow(state, filing, &window, SessionMode::kReports);
    });
    window.SetCommandHandler(MainCommand::kSendPrimaryClaims, [&] { claims.btnSendNowClick(); });
    window.SetCommandHandler(MainCommand::kSendSecondaryClaims, [&] { claims.btnSecondaryClick(); });
    window.SetCommandHandler(MainCommand::kRebillClaims, [&] { claims.RebillClaimsClick(); });
    window.SetCommandHandler(MainCommand::kElectronicRemittance, [&] {
      emc::remittance::RemittanceHooks hooks;
      // The session window asks the application to quit itself when the
      // session ends the program; the quit takes effect once the remittance
      // program has run and this handler has returned.
      hooks.download_session = [&] {
        emc::gui::RunSessionWindow(state, filing, &window, SessionMode::kRemittance);
        return false;
      };
      hooks.hide_main_window = [&window] { window.hide(); };
      hooks.show_main_window = [&window] { window.showNormal(); };
      const emc::remittance::RemittanceOutcome outcome =
          emc::remittance::ElectronicRemittance(emc::app::RemittanceEnvironmentOf(state), hooks);
      if (outcome.end_program) throw emc::base::EndProgram(0);
    });

    window.SetCommandHandler(MainCommand::kViewReports,
                             [&] { emc::app::ViewReportsClick(state, filing); });

    ui.SetParentWindow(&window);
    window.show();
    const int code = QApplication::exec();
    ui.SetParentWindow(nullptr);
    return code;
  } catch (const emc::base::EndProgram& end) {
    return end.exit_code();
  } catch (const std::exception& failure) {
    // The default error report of a failure nothing else handles.
    QMessageBox::critical(nullptr, emc::app::kApplicationTitle, QString::fromUtf8(failure.what()));
    return 1;
  }
}
