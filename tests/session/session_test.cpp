// Whole transmission sessions, headless, against the receiver simulator
// program over a pseudo-terminal with the real sz, rz and gkermit. Most run
// the session's clock and the simulator's many times faster than nominal;
// SessionAtRealTime runs whole sessions at the clock of a real modem.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/scripted_ui.h"
#include "comm/poll_event_loop.h"
#include "comm/transmit_emc.h"
#include "tests/support/claim_practice.h"
#include "tests/support/line_pair.h"
#include "tests/support/receiver_sim_process.h"
#include "tests/support/session_bench.h"

namespace emc::comm {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using emc::testing::ReceiverSimProcess;

constexpr double kSpeed = 40;
constexpr char kPassword[] = "PW7731XQ";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps what the window showed.
class RecordingView : public SessionView {
 public:
  void Opened(TransmissionSession& session) override {
    ++opened;
    current = &session;
    if (record) session.SetRecording(true);
  }
  void Closed() override { current = nullptr; }
  void ShowStatus(std::string_view text) override {
    statuses.emplace_back(text);
    if (std::getenv("SESSION_TRACE")) {
      std::fprintf(stderr, "%8lld %.*s\n",
                   static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch()).count() % 1000000),
                   static_cast<int>(text.size()), text.data());
    }
    // "&Abort" a moment (nominal) after the status, inside the step that
    // follows it.
    if (abort_on_status && text == *abort_on_status && current && loop && !abort_pressed) {
      abort_pressed = true;
      TransmissionSession* session = current;
      loop->StartTimer(abort_after, [session, this] { aborted = session->Abort(); });
    }
  }
  void ShowAttemptsLeft(std::string_view text) override { attempts.emplace_back(text); }
  void ShowTerminalText(std::string_view text) override { terminal += text; }

  bool record = true;
  std::optional<std::string> abort_on_status;
  Duration abort_after = std::chrono::seconds(3);
  bool abort_pressed = false;
  bool aborted = false;
  EventLoop* loop = nullptr;
  TransmissionSession* current = nullptr;
  int opened = 0;
  std::vector<std::string> statuses;
  std::vector<std::string> attempts;
  std::string terminal;
};

// Both ends at one speed.
class SessionTestAt : public ::testing::Test, protected emc::testing::SessionBench {
 protected:
  explicit SessionTestAt(double speed) : speed_(speed), loop(speed) {}

  // Starts the simulator and points COM7 at it.
  void StartReceiver(const std::string& scenario, std::vector<std::string> extra = {}) {
    char speed[32];
    std::snprintf(speed, sizeof speed, "%g", speed_);
    std::vector<std::string> options = {"--scenario", scenario, "--speed", speed,
                                        "--id", "SUB001", "--password", kPassword,
                                        "--mailbox", mailbox.string(),
                                        "--transcript", Transcript().string()};
    options.insert(options.end(), extra.begin(), extra.end());
    sim.emplace(options);
    UsePort(sim->terminal_path(), kPassword);
  }

  // Beside the mailbox: a file in it is a report to the board.
  std::filesystem::path Transcript() const { return mailbox.parent_path() / "transcript.jsonl"; }

  // The texts the board read, as its transcript has them.
  std::vector<std::string> BoardRead() const {
    std::vector<std::string> texts;
    std::ifstream in(Transcript());
    const std::string marker = "\"direction\":\"in\",\"text\":\"";
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find(marker);
      if (at == std::string::npos) continue;
      const std::size_t start = at + marker.size();
      texts.push_back(line.substr(start, line.rfind('"') - start));
    }
    return texts;
  }

  void PutInMailbox(const std::string& name, const std::string& text) {
    std::ofstream(mailbox / name, std::ios::binary) << text;
  }

  TransmitResult Transmit(SessionMode mode) { return SessionBench::Transmit(mode, loop, view); }

  double speed_;
  PollEventLoop loop;
  RecordingView view;
  std::optional<ReceiverSimProcess> sim;
};

class SessionTest : public SessionTestAt {
 protected:
  SessionTest() : SessionTestAt(kSpeed) {}
};

TEST_F(SessionTest, UploadThenReportsFromTheReceiver) {
  StartReceiver("normal");
  const std::int64_t claim = PrepareClaimFile();
  ui.QueueAnswer(base::Answer::kNo);  // the session log is not viewed
  const TransmitResult result = Transmit(SessionMode::kClaims);

  EXPECT_TRUE(result.claims_sent);
  EXPECT_TRUE(result.end_program);
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("Do you want to view the session log file?"));
  EXPECT_EQ(deliveries, 1);
  EXPECT_EQ(rotations, 1);
  // The receiver answered the claim file with its return files.
  EXPECT_EQ(filed_count, 3);  // acknowledgement, claim status, remittance
  EXPECT_EQ(filed_base, (emc_folder / "ANSI").string());
  for (int n = 1; n <= filed_count; ++n) EXPECT_TRUE(Exists("ANSI" + std::to_string(n) + ".RPT"));
  EXPECT_TRUE(Exists("ACTIVITY.TXT"));
  // Marked and archived.
  EXPECT_EQ(ClaimStatus(claim), "2");
  EXPECT_TRUE(Exists("RIR11.OLD"));
  EXPECT_FALSE(Exists("RIR1.XMT"));
  // The log shows the dialogue with the password masked, the name in clear.
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("login"));
  EXPECT_THAT(log, HasSubstr("SUB001"));
  EXPECT_THAT(log, HasSubstr("********"));
  EXPECT_THAT(log, Not(HasSubstr(kPassword)));
  EXPECT_THAT(view.terminal, Not(HasSubstr(kPassword)));
  EXPECT_THAT(view.statuses, ::testing::IsSupersetOf({std::string("Dialing 9,5551234"),
                                                      std::string("Connected"),
                                                      std::string("Logging in"),
                                                      std::string("Navigating Menu"),
                                                      std::string("Transferring"),
                                                      std::string("Awaiting Completion"),
                                                      std::string("Downloading Report"),
                                                      std::string("Logging Off"),
                                                      std::string("Renaming Reports")}));
}

TEST_F(SessionTest, ReportDownloadOfSeveralFiles) {
  StartReceiver("normal");
  PutInMailbox("first.rpt", "report one\r\n");
  PutInMailbox("second.rpt", "report two\r\n");
  PutInMailbox("notice.pdf", "%PDF-1.4 notice");
  PutInMailbox("odd\x01name.txt", "report three\r\n");
  view.record = false;
  const TransmitResult result = Transmit(SessionMode::kReports);

  EXPECT_TRUE(result.end_program);
  EXPECT_FALSE(result.claims_sent);
  EXPECT_EQ(filed_count, 3);
  // A name with a control character is stored as the next report too.
  EXPECT_THAT((std::vector<std::string>{ReadFile(emc_folder / "ANSI1.RPT"),
                                        ReadFile(emc_folder / "ANSI2.RPT"),
                                        ReadFile(emc_folder / "ANSI3.RPT")}),
              ::testing::UnorderedElementsAre("report one\r\n", "report two\r\n",
                                              "report three\r\n"));
  EXPECT_TRUE(Exists("notice.pdf"));
  EXPECT_THAT(ui.MessageTexts(),
              ElementsAre("PDF files have been downloaded and need to be viewed with another "
                          "program.  The files are: " +
                          (emc_folder / "notice.pdf").string()));
  EXPECT_FALSE(Exists("RECORD.LOG"));
}

TEST_F(SessionTest, NothingWaitingEndsWithTheNoReportsMessage) {
  StartReceiver("no-reports");
  view.record = false;
  const TransmitResult result = Transmit(SessionMode::kReports);
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("There are no reports to download."));
  EXPECT_TRUE(result.end_program);
  EXPECT_EQ(filed_count, -1);
}

TEST_F(SessionTest, RemittanceDownloadFetchesThePaymentFiles) {
  StartReceiver("normal");
  PutInMailbox("remit.835", "ISA*00~ST*835*0001~");
  PutInMailbox("status.277", "ISA*00~ST*277*0001~");
  view.record = false;
  Transmit(SessionMode::kRemittance);
  EXPECT_EQ(filed_count, 1);
  EXPECT_EQ(ReadFile(emc_folder / "ANSI1.RPT"), "ISA*00~ST*835*0001~");
  // One file, then the activity file: the session's own word for that case.
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("No new reports to download."));
}

TEST_F(SessionTest, ExpiredPasswordIsKeptOnceTheReceiverGoesOn) {
  StartReceiver("expired-password");
  PutInMailbox("first.rpt", "report one");
  new_password = "NEWPW123";
  view.record = true;
  ui.QueueAnswer(base::Answer::kNo);
  Transmit(SessionMode::kReports);
  EXPECT_EQ(practice.Read("qzecr", "PRIMARY", {std::string("RIR1")}, "Submitter Password 1"),
            "NEWPW123");
  EXPECT_EQ(filed_count, 1);
  EXPECT_THAT(Log(), Not(HasSubstr("NEWPW123")));
  EXPECT_THAT(Log(), Not(HasSubstr(kPassword)));
}

TEST_F(SessionTest, CancelledPasswordDialogSendsTheOldPasswordTwice) {
  StartReceiver("expired-password");
  view.record = false;
  Transmit(SessionMode::kReports);
  EXPECT_EQ(practice.Read("qzecr", "PRIMARY", {std::string("RIR1")}, "Submitter Password 1"),
            kPassword);
}

TEST_F(SessionTest, BadLoginFailsTheLogOnAndOffersARetry) {
  StartReceiver("bad-login");
  const std::int64_t claim = PrepareClaimFile();
  view.record = false;
  ui.QueueAnswer(base::Answer::kCancel);  // "A transmission error has occurred": no retry
  const TransmitResult result = Transmit(SessionMode::kClaims);
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("Log on failed, please try again.",
                                             "A transmission error has occurred"));
  // The retry question offers Abort and Retry.
  EXPECT_EQ(ui.messages()[1].buttons, base::Buttons::kAbortRetry);
  EXPECT_FALSE(result.claims_sent);
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(ClaimStatus(claim), "1");
  EXPECT_TRUE(Exists("RIR1.XMT"));
  EXPECT_FALSE(Exists("RIR11.OLD"));
}

TEST_F(SessionTest, RetryDialsAgainWithANewWindow) {
  StartReceiver("silent");
  PrepareClaimFile();
  view.record = false;
  ui.QueueAnswer(base::Answer::kRetry);
  ui.QueueAnswer(base::Answer::kCancel);
  Transmit(SessionMode::kClaims);
  EXPECT_EQ(view.opened, 2);
  EXPECT_THAT(ui.MessageTexts(),
              ElementsAre("Log on failed, please try again.", "A transmission error has occurred",
                          "Log on failed, please try again.", "A transmission error has occurred"));
}

TEST_F(SessionTest, BusyThenAnswer) {
  StartReceiver("busy", {"--busy", "1"});
  PutInMailbox("first.rpt", "report one");
  view.record = false;
  Transmit(SessionMode::kReports);
  EXPECT_THAT(view.statuses, ::testing::Contains("Busy"));
  EXPECT_THAT(view.statuses, ::testing::Contains(::testing::EndsWith(" secs until next attempt.")));
  EXPECT_EQ(filed_count, 1);
}

TEST_F(SessionTest, TooManyAttempts) {
  StartReceiver("busy", {"--busy", "10"});
  SetReceiver({{"Repeated Dialing Attempts", std::string("2")}});
  view.record = false;
  const TransmitResult result = Transmit(SessionMode::kReports);
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("Maximum attempts exceeded, please try again."));
  EXPECT_THAT(view.statuses, ::testing::Contains("Failed"));
  EXPECT_EQ(view.attempts.front(), "2");
  EXPECT_EQ(view.attempts.back(), "0");
  EXPECT_FALSE(result.end_program);
}

TEST_F(SessionTest, NoDialToneEndsTheProgram) {
  StartReceiver("no-dialtone");
  view.record = false;
  const TransmitResult result = Transmit(SessionMode::kReports);
  EXPECT_THAT(ui.MessageTexts(),
              ElementsAre("The modem is not getting a dial tone.  Check your settings for correct "
                          "COM port.  Also check your modem to make sure it is properly connected "
                          "and the power is on."));
  EXPECT_TRUE(result.end_program);
}

TEST_F(SessionTest, NoCarrierRunsOutOfAttempts) {
  StartReceiver("no-carrier");
  SetReceiver({{"Repeated Dialing Attempts", std::string("1")}});
  view.record = false;
  Transmit(SessionMode::kReports);
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("Maximum attempts exceeded, please try again."));
}

TEST_F(SessionTest, SilentPeerUnderReceiveReports) {
  StartReceiver("silent");
  ui.QueueAnswer(base::Answer::kNo);
  const TransmitResult result = Transmit(SessionMode::kReports);
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("Log on failed, please try again.",
                                             "Do you want to view the session log file?"));
  EXPECT_FALSE(result.end_program);
}

TEST_F(SessionTest, ActivityFileOnlyAfterAnUpload) {
  StartReceiver("activity-only");
  const std::int64_t claim = PrepareClaimFile();
  std::ofstream(emc_folder / "ACTIVITY.TXT") << "older activity";
  view.record = false;
  Transmit(SessionMode::kClaims);
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("Claim file successfully transferred.",
                                             "No new reports to download."));
  EXPECT_EQ(ReadFile(emc_folder / "ACTIVIT1.OLD"), "older activity");
  EXPECT_TRUE(Exists("ACTIVITY.TXT"));
  EXPECT_EQ(ClaimStatus(claim), "2");
}

TEST_F(SessionTest, KermitUploadAndReports) {
  StartReceiver("kermit");
  SetReceiver({{"File Transmit Protocol", std::string("KERMIT")}});
  PrepareClaimFile();
  view.record = true;
  ui.QueueAnswer(base::Answer::kNo);
  const TransmitResult result = Transmit(SessionMode::kClaims);
  EXPECT_TRUE(result.claims_sent);
  EXPECT_THAT(Log(), HasSubstr("@sndkermit"));
  EXPECT_THAT(Log(), Not(HasSubstr("GOTREPORT")));
  EXPECT_EQ(filed_count, 3);
  // The log shows text: where the transfers ran, not their packets.
  EXPECT_THAT(Log(), HasSubstr("[Kermit download: its protocol frames are not shown]"));
  EXPECT_THAT(Log(), Not(HasSubstr("\x01")));
}

TEST_F(SessionTest, BrokenTransferCountsAFailedDownload) {
  StartReceiver("broken-transfer");
  PutInMailbox("first.rpt", emc::testing::TestBytes(4 << 20, 6));
  view.record = false;
  Transmit(SessionMode::kReports);
  const auto messages = ui.MessageTexts();
  ASSERT_FALSE(messages.empty());
  EXPECT_THAT(messages, ::testing::Contains(::testing::StartsWith(
                            "Did not receive the report.  Error Code: ")));
  EXPECT_EQ(messages.back(),
            "There was a problem downloading 1 file(s).  Try \"Receive Reports\" again.");
  EXPECT_EQ(ui.messages().back().kind, base::MessageKind::kPlain);
  EXPECT_FALSE(Exists("ANSI1.RPT"));
}

TEST_F(SessionTest, AbortDuringAWait) {
  StartReceiver("silent");
  PrepareClaimFile();
  view.record = false;
  view.loop = &loop;
  view.abort_on_status = "Logging in";
  ui.QueueAnswer(base::Answer::kCancel);
  const auto started = std::chrono::steady_clock::now();
  Transmit(SessionMode::kClaims);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("A transmission error has occurred"));
  EXPECT_THAT(view.statuses, ::testing::Contains("Now aborting process"));
  EXPECT_THAT(view.statuses, ::testing::Contains("Resetting Modem"));
  EXPECT_TRUE(Exists("RIR1.XMT"));
}

TEST_F(SessionTest, NoTransferMarksTheFileItMadeWithoutDialling) {
  SetReceiver({{"Dialing Suffix", std::string("NOTRANSFER")}});
  const std::int64_t claim = PrepareClaimFile();
  const TransmitResult result = Transmit(SessionMode::kClaims);
  EXPECT_TRUE(result.claims_sent);
  EXPECT_EQ(view.opened, 0);
  EXPECT_THAT(ui.MessageTexts(),
              ElementsAre("Claims successfully created as " + (emc_folder / "RIR1.xmt").string()));
  EXPECT_EQ(ClaimStatus(claim), "2");
}

TEST_F(SessionTest, AvailityDeliversTheFileThisRunWrote) {
  SetReceiver({{"Dialing Suffix", std::string("AVAILITY")}});
  const std::int64_t claim = PrepareClaimFile();
  const TransmitResult result = Transmit(SessionMode::kClaims);
  EXPECT_TRUE(result.claims_sent);
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("Claims successfully created as " +
                                             (emc_folder / "AVAILITY.XMT").string()));
  EXPECT_THAT(ReadFile(emc_folder / "AVAILITY.XMT"), HasSubstr("ISA*00"));
  EXPECT_FALSE(Exists("RIR1.XMT"));
  EXPECT_EQ(ClaimStatus(claim), "2");
}

TEST_F(SessionTest, AvailityWithoutAClaimFileMarksNothing) {
  SetReceiver({{"Dialing Suffix", std::string("AVAILITY")}});
  const std::int64_t claim = practice.AddClaim();
  practice.dm().BilledEntryList = {practice.AddLine(claim)};
  const TransmitResult result = Transmit(SessionMode::kClaims);
  EXPECT_FALSE(result.claims_sent);
  EXPECT_THAT(ui.MessageTexts(),
              ElementsAre(HasSubstr("no claims were marked as sent")));
  EXPECT_EQ(ClaimStatus(claim), "1");
}

TEST_F(SessionTest, MissingModemSettingsHaltTheTransfer) {
  SetReceiver({{"Serial Port", std::string("CO")}, {"Baud Rate", std::string("9600")},
               {"Dialing Suffix", std::string("")}});
  const TransmitResult result = Transmit(SessionMode::kReports);
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("Could not find modem settings, transfer halted."));
  EXPECT_TRUE(result.end_program);
}

TEST_F(SessionTest, APortThatIsNoNumberHaltsWithTheError) {
  SetReceiver({{"Serial Port", std::string("COMX")}, {"Baud Rate", std::string("9600")},
               {"Dialing Suffix", std::string("")}});
  Transmit(SessionMode::kReports);
  EXPECT_THAT(ui.MessageTexts(),
              ElementsAre(::testing::StartsWith(
                  "A transmission error occured, transfer halted.  Error: ")));
}

// While the session pauses before its receiver starts, the board's Kermit
// sender repeats its first packet; the receiver gets only the last of them
// and every file arrives.
class SessionAtFourTimesRealTime : public SessionTestAt {
 protected:
  SessionAtFourTimesRealTime() : SessionTestAt(4) {}
};

TEST_F(SessionAtFourTimesRealTime, KermitDownloadsSurviveARepeatedFirstPacket) {
  StartReceiver("kermit", {"--repeat-first-packet"});
  SetReceiver({{"File Transmit Protocol", std::string("KERMIT")}});
  PutInMailbox("first.rpt", "report one\r\n");
  PutInMailbox("second.rpt", "report two\r\n");
  view.record = false;
  const TransmitResult result = Transmit(SessionMode::kReports);
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(filed_count, 2);
  EXPECT_EQ(ReadFile(emc_folder / "ANSI1.RPT"), "report one\r\n");
  EXPECT_EQ(ReadFile(emc_folder / "ANSI2.RPT"), "report two\r\n");
  EXPECT_TRUE(Exists("ACTIVITY.TXT"));
}

// "&Abort" in each state of a session: nothing reaches the board after it
// but the modem's reset, and the claims stay unbilled unless the receiver
// had the whole file.
struct AbortCase {
  const char* name;
  SessionMode mode;
  const char* status;          // pressed this long after the status shows
  double after_seconds;
  const char* never_sent;      // the board never reads this
  bool claims_marked;
};

class AbortInEveryState : public SessionTestAt, public ::testing::WithParamInterface<AbortCase> {
 protected:
  AbortInEveryState() : SessionTestAt(kSpeed) {}
};

TEST_P(AbortInEveryState, StopsTheScriptAndResetsTheModem) {
  const AbortCase& c = GetParam();
  StartReceiver("normal");
  const std::int64_t claim = PrepareClaimFile();
  // No retry after the abort ("A transmission error has occurred").
  if (c.mode == SessionMode::kClaims && !c.claims_marked) ui.QueueAnswer(base::Answer::kAbort);
  // A report large enough that the download is under way when Abort comes.
  PutInMailbox("large.rpt", emc::testing::TestBytes(2 << 20, 3));
  view.record = false;
  view.loop = &loop;
  view.abort_on_status = c.status;
  view.abort_after = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(c.after_seconds));
  const TransmitResult result = Transmit(c.mode);

  EXPECT_TRUE(view.aborted);
  EXPECT_THAT(view.statuses, ::testing::Contains("Now aborting process"));
  EXPECT_THAT(view.statuses, ::testing::Contains("Resetting Modem"));
  EXPECT_FALSE(result.completed);
  const std::vector<std::string> read = BoardRead();
  EXPECT_THAT(read, Not(::testing::Contains(HasSubstr(c.never_sent))));
  // The modem was reset: the session hung up (what a board in the middle
  // of a transfer takes for line noise).
  EXPECT_THAT(view.terminal, HasSubstr("ATH0"));
  EXPECT_EQ(ClaimStatus(claim), c.claims_marked ? "2" : "1");
  EXPECT_EQ(Exists("RIR1.XMT"), !c.claims_marked);
  EXPECT_EQ(Exists("RIR11.OLD"), c.claims_marked);
}

INSTANTIATE_TEST_SUITE_P(
    States, AbortInEveryState,
    ::testing::Values(
        AbortCase{"Dialling", SessionMode::kClaims, "Dialing 9,5551234", 0.2, "SUB001", false},
        AbortCase{"ConnectPause", SessionMode::kClaims, "Connected", 1, "SUB001", false},
        AbortCase{"LogOn", SessionMode::kClaims, "Logging in", 1, "SUB001", false},
        AbortCase{"Menu", SessionMode::kClaims, "Navigating Menu", 1, "@sndzmodem", false},
        AbortCase{"Upload", SessionMode::kClaims, "Transferring", 0.04, "MAILIT", false},
        AbortCase{"AfterDelivery", SessionMode::kClaims, "Awaiting Completion", 0.04, "MAILIT",
                  true},
        AbortCase{"ReportMenu", SessionMode::kReports, "Waiting For Report", 1, "GOTREPORT",
                  false},
        AbortCase{"Download", SessionMode::kReports, "Downloading Report", 0.04, "GOTREPORT",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// The board drops the line after the log-on: the session hears the NO
// CARRIER at once and fails the log-on, without waiting out its time-out.
TEST_F(SessionTest, ALostCarrierEndsTheSessionAtOnce) {
  StartReceiver("hang-up");
  PrepareClaimFile();
  view.record = false;
  ui.QueueAnswer(base::Answer::kAbort);
  const auto started = std::chrono::steady_clock::now();
  const TransmitResult result = Transmit(SessionMode::kClaims);
  // The wait for "AECN: START" would time out after 59 nominal seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - started, loop.Real(std::chrono::seconds(30)));
  EXPECT_THAT(ui.MessageTexts(), ElementsAre("Log on failed, please try again.",
                                             "A transmission error has occurred"));
  EXPECT_FALSE(result.claims_sent);
}

TEST_F(SessionTest, AnExpiredPasswordWithNobodyToAskStopsTheLogOn) {
  StartReceiver("expired-password");
  env.ask_new_password = nullptr;
  view.record = false;
  const TransmitResult result = Transmit(SessionMode::kReports);
  EXPECT_FALSE(result.completed);
  EXPECT_THAT(ui.MessageTexts(), ElementsAre(HasSubstr("requires a new password")));
  // The log-on password went once; no password was sent as a new one.
  const std::vector<std::string> read = BoardRead();
  EXPECT_EQ(std::count(read.begin(), read.end(), "********"), 1);
  EXPECT_EQ(practice.Read("qzecr", "PRIMARY", {std::string("RIR1")}, "Submitter Password 1"),
            kPassword);
}

TEST_F(SessionTest, WhetherASessionFinishedIsTold) {
  StartReceiver("no-reports");
  view.record = false;
  EXPECT_TRUE(Transmit(SessionMode::kReports).completed);  // nothing waits: all was done
}

TEST_F(SessionTest, AFailedDialAttemptSaysWhyBeforeTheCountDown) {
  StartReceiver("no-carrier");
  SetReceiver({{"Repeated Dialing Attempts", std::string("2")}});
  view.record = false;
  Transmit(SessionMode::kReports);
  const auto reason = std::find(view.statuses.begin(), view.statuses.end(), "No Carrier");
  ASSERT_NE(reason, view.statuses.end());
  ASSERT_NE(reason + 1, view.statuses.end());
  EXPECT_EQ(*(reason + 1), "14 secs until next attempt.");
}

// Whole sessions at the clock of a real modem, as a practice runs them:
// every pause and time-out at its nominal length, the simulator at speed 1.
struct RealTimeCase {
  const char* name;
  SessionMode mode;
  const char* protocol;  // the receiver record's "File Transmit Protocol"
};

class SessionAtRealTime : public SessionTestAt, public ::testing::WithParamInterface<RealTimeCase> {
 protected:
  SessionAtRealTime() : SessionTestAt(1) {}
};

TEST_P(SessionAtRealTime, EveryTransferEndsAsItDid) {
  const RealTimeCase& c = GetParam();
  const bool kermit = std::string(c.protocol) == "KERMIT";
  StartReceiver(kermit ? "kermit" : "normal");
  SetReceiver({{"File Transmit Protocol", std::string(c.protocol)}});
  std::int64_t claim = 0;
  if (c.mode == SessionMode::kClaims) {
    claim = PrepareClaimFile();
  } else {
    PutInMailbox("waiting.835", "ISA*00~ST*835*0001~");
  }
  view.record = false;
  const TransmitResult result = Transmit(c.mode);

  EXPECT_TRUE(result.completed);
  EXPECT_TRUE(result.end_program);
  EXPECT_THAT(ui.MessageTexts(), Not(::testing::Contains(HasSubstr("Error Code"))));
  EXPECT_TRUE(Exists("ACTIVITY.TXT"));
  if (c.mode == SessionMode::kClaims) {
    EXPECT_TRUE(result.claims_sent);
    EXPECT_EQ(filed_count, 3);  // acknowledgement, claim status, remittance
    EXPECT_EQ(ClaimStatus(claim), "2");
    EXPECT_EQ(ReadFile(emc_folder / "RIR11.OLD"), emc::testing::kSessionClaimFile);
  } else {
    EXPECT_EQ(filed_count, 1);
    EXPECT_EQ(ReadFile(emc_folder / "ANSI1.RPT"), "ISA*00~ST*835*0001~");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionAtRealTime,
    ::testing::Values(RealTimeCase{"UploadZmodem", SessionMode::kClaims, "Z-Modem"},
                      RealTimeCase{"UploadKermit", SessionMode::kClaims, "KERMIT"},
                      RealTimeCase{"ReportsZmodem", SessionMode::kReports, "Z-Modem"},
                      RealTimeCase{"ReportsKermit", SessionMode::kReports, "KERMIT"},
                      RealTimeCase{"RemittanceZmodem", SessionMode::kRemittance, "Z-Modem"},
                      RealTimeCase{"RemittanceKermit", SessionMode::kRemittance, "KERMIT"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace emc::comm
