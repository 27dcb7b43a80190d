#include "gui/session_runner.h"

#include <QApplication>

#include "app/session_start.h"
#include "comm/poll_event_loop.h"
#include "gui/form_password.h"
#include "gui/form_progress.h"

namespace emc::gui {

void RunSessionWindow(app::MainWindowState& state, reports::FilingPorts& filing, QWidget* parent,
                      comm::SessionMode mode, db::PolicySlot billed, std::int64_t journal_run) {
  comm::PollEventLoop loop;
  TformProgress window(loop, parent);
  app::SessionHooks hooks;
  hooks.journal_run = journal_run;
  hooks.ask_new_password = [&window] { return TPasswordDialog::AskNewPassword(&window); };
  app::FileReportsThrough(hooks, state, filing);
  const comm::TransmitResult result =
      app::StartSession(state, loop, window, mode, billed, std::move(hooks));
  if (result.end_program) QApplication::quit();
}

}  // namespace emc::gui
