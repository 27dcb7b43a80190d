// One whole session through the session window, offscreen: the claim file
// goes up to the receiver simulator over a pseudo-terminal and its reports
// come back, while the test reads what the window's own widgets show at
// every step.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "comm/poll_event_loop.h"
#include "comm/transmission_session.h"
#include "gui/form_progress.h"
#include "tests/support/line_pair.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/receiver_sim_process.h"
#include "tests/support/session_bench.h"

namespace emc::gui {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kSpeed = 40;
constexpr char kPassword[] = "PW7731XQ";
// Large enough that the protocol status (refreshed four times a second)
// shows it while it comes.
constexpr std::size_t kBigReportSize = 16 << 20;

// The session window, read back through its widgets after every change the
// session makes: what a person would have seen.
class WatchedProgress : public TformProgress {
 public:
  using TformProgress::TformProgress;

  void Opened(comm::TransmissionSession& session) override {
    TformProgress::Opened(session);
    shown_modal = isVisible() && isModal();
    DetailsButton()->click();  // "&Show Details": the terminal panel
    RecordBox()->setChecked(true);
  }
  void ShowStatus(std::string_view text) override {
    TformProgress::ShowStatus(text);
    const std::string shown = StatusLine()->text().toStdString();
    if (statuses.empty() || statuses.back() != shown) statuses.push_back(shown);
  }
  void ShowAttemptsLeft(std::string_view text) override {
    TformProgress::ShowAttemptsLeft(text);
    attempts.push_back(AttemptsLeft()->text().toStdString());
  }
  void ShowTransfer(const comm::TransferProgress& progress) override {
    TformProgress::ShowTransfer(progress);
    std::string shown;
    for (const QLabel* label : ProtocolStatus()->findChildren<QLabel*>()) {
      shown += label->text().toStdString() + "|";
    }
    protocol_status.push_back(shown);
    protocol_status_visible = protocol_status_visible || ProtocolStatus()->isVisible();
  }
  void ShowResetting(bool resetting) override {
    TformProgress::ShowResetting(resetting);
    if (!resetting) return;
    // A close request while the modem resets is refused and aborts nothing.
    close_refused_while_resetting = close_refused_while_resetting && !close() && isVisible();
    abort_disabled_while_resetting = abort_disabled_while_resetting && !AbortButton()->isEnabled();
  }

  bool shown_modal = false;
  std::vector<std::string> statuses;
  std::vector<std::string> attempts;
  std::vector<std::string> protocol_status;
  bool protocol_status_visible = false;
  bool close_refused_while_resetting = true;
  bool abort_disabled_while_resetting = true;
};

class SessionWindowRunTest : public ::testing::Test, protected emc::testing::SessionBench {
 protected:
  QApplication& application = emc::testing::TestApplication();
  comm::PollEventLoop loop{kSpeed};
  WatchedProgress window{loop};
};

TEST_F(SessionWindowRunTest, UploadThenReportsAsTheWindowShowsThem) {
  emc::testing::ReceiverSimProcess sim({"--scenario", "normal", "--speed", "40", "--id", "SUB001",
                                        "--password", kPassword, "--mailbox", mailbox.string()});
  UsePort(sim.terminal_path(), kPassword);
  const std::string big_report = emc::testing::TestBytes(kBigReportSize, 3);
  std::ofstream(mailbox / "big.rpt", std::ios::binary) << big_report;
  const std::int64_t claim = PrepareClaimFile();
  ui.QueueAnswer(base::Answer::kNo);  // the session log is not viewed

  const comm::TransmitResult result = Transmit(comm::SessionMode::kClaims, loop, window);

  EXPECT_TRUE(window.shown_modal);
  EXPECT_EQ(window.windowTitle(), "Progress Indicator");
  EXPECT_THAT(window.statuses,
              ElementsAre("Dialing 9,5551234", "Connected", "Logging in", "Navigating Menu",
                          "Transferring", "Awaiting Completion", "Downloading Report",
                          "Logging Off", "Resetting Modem", "Ready", "Renaming Reports"));
  // "Attempts Left:" starts at the record's count, then counts the dial.
  const auto labels = window.findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                          [](const QLabel* label) { return label->text() == "Attempts Left:"; }));
  EXPECT_THAT(window.attempts, ElementsAre("3", "2"));
  // The terminal panel got the log-on dialogue, the password masked.
  const std::string terminal = window.Terminal()->toPlainText().toStdString();
  EXPECT_FALSE(window.DetailPanel()->isHidden());
  EXPECT_THAT(terminal, HasSubstr("login: SUB001"));
  EXPECT_THAT(terminal, HasSubstr("Password: ********"));
  EXPECT_THAT(terminal, HasSubstr("@sndzmodem"));
  EXPECT_THAT(terminal, HasSubstr("MAILIT"));
  EXPECT_THAT(terminal, Not(HasSubstr(kPassword)));
  // The protocol status named the big report while it came.
  EXPECT_TRUE(window.protocol_status_visible);
  EXPECT_THAT(window.protocol_status, Contains(HasSubstr("File: big.rpt|")));
  EXPECT_TRUE(window.close_refused_while_resetting);
  EXPECT_TRUE(window.abort_disabled_while_resetting);
  // The session closed the window itself, as a success.
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_TRUE(result.claims_sent);
  EXPECT_TRUE(result.end_program);
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("Do you want to view the session log file?"));

  // The claim file reached the receiver; its reports and the big one came back.
  std::ifstream uploaded(mailbox / "uploads" / "RIR1.XMT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(uploaded), {}),
            emc::testing::kSessionClaimFile);
  EXPECT_EQ(filed_count, 4);
  std::vector<std::string> reports;
  for (int n = 1; n <= filed_count; ++n) {
    reports.push_back(EmcFileText("ANSI" + std::to_string(n) + ".RPT"));
  }
  EXPECT_THAT(reports, Contains(big_report));
  EXPECT_TRUE(Exists("ACTIVITY.TXT"));
  EXPECT_EQ(ClaimStatus(claim), "2");
  EXPECT_THAT(Log(), HasSubstr("********"));
  EXPECT_THAT(Log(), Not(HasSubstr(kPassword)));
}

// Closing the window mid-session (its title bar, Escape) asks first; Yes
// aborts the session. A retry then starts with the details as the person
// left them and the protocol status at zero.
class ClosedProgress : public TformProgress {
 public:
  using TformProgress::TformProgress;

  void Opened(comm::TransmissionSession& session) override {
    ++opened;
    TformProgress::Opened(session);
    if (opened == 1) {
      DetailsButton()->click();
      ShowTransfer(comm::TransferProgress{4096, "RIR1.XMT", 512});
    } else {
      details_shown_on_retry = !DetailPanel()->isHidden();
      bytes_on_retry = ProtocolStatus()->findChildren<QLabel*>().at(1)->text().toStdString();
    }
  }
  void ShowStatus(std::string_view text) override {
    TformProgress::ShowStatus(text);
    if (text != "Logging in") return;
    if (opened == 1) {
      close();  // the title bar's close
    } else {
      reject();  // Escape
    }
    for (QMessageBox* box : findChildren<QMessageBox*>()) {
      if (!box->isVisible()) continue;
      question = box->text().toStdString();
      box->button(QMessageBox::Yes)->click();
    }
  }

  int opened = 0;
  std::string question;
  bool details_shown_on_retry = false;
  std::string bytes_on_retry;
};

TEST_F(SessionWindowRunTest, ClosingAsksAndAbortsAndARetryStartsAfresh) {
  emc::testing::ReceiverSimProcess sim({"--scenario", "silent", "--speed", "40", "--id", "SUB001",
                                        "--password", kPassword, "--mailbox", mailbox.string()});
  UsePort(sim.terminal_path(), kPassword);
  PrepareClaimFile();
  ClosedProgress closed{loop};
  ui.QueueAnswer(base::Answer::kRetry);
  ui.QueueAnswer(base::Answer::kAbort);
  const comm::TransmitResult result = Transmit(comm::SessionMode::kClaims, loop, closed);
  EXPECT_EQ(closed.opened, 2);
  EXPECT_EQ(closed.question, "Do you want to abort this session?");
  EXPECT_EQ(closed.StatusLine()->text().toStdString(), "Ready");
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("A transmission error has occurred",
                                             "A transmission error has occurred"));
  EXPECT_TRUE(closed.details_shown_on_retry);
  EXPECT_EQ(closed.bytes_on_retry, "Bytes: 0");
  EXPECT_FALSE(result.claims_sent);
}

}  // namespace
}  // namespace emc::gui
