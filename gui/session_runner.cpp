#include "gui/session_runner.h"

#include <QApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLineEdit>
#include <QUrl>

#include "app/session_start.h"
#include "comm/poll_event_loop.h"
#include "gui/form_progress.h"

namespace emc::gui {

void RunSessionWindow(app::MainWindowState& state, reports::FilingPorts& filing, QWidget* parent,
                      comm::SessionMode mode, db::PolicySlot billed, std::int64_t journal_run) {
  comm::PollEventLoop loop;
  TformProgress window(loop, parent);
  app::SessionHooks hooks;
  hooks.journal_run = journal_run;
  hooks.ask_new_password = [parent]() -> std::optional<std::string> {
    bool ok = false;
    const QString password = QInputDialog::getText(parent, "Password Dialog", "Enter new password:",
                                                   QLineEdit::Password, QString(), &ok);
    if (!ok) return std::nullopt;
    return password.toStdString();
  };
  hooks.view_file_and_wait = [](const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  };
  app::FileReportsThrough(hooks, state, filing);
  const comm::TransmitResult result =
      app::StartSession(state, loop, window, mode, billed, std::move(hooks));
  if (result.end_program) QApplication::quit();
}

}  // namespace emc::gui
