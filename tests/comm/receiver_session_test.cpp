// The communication layer against the receiver simulator program, over a
// pseudo-terminal, with the real sz, rz and gkermit: dialling, log-on,
// uploads, series of downloads, cancels, broken transfers and hang-ups.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "comm/dialer.h"
#include "comm/file_transfer.h"
#include "comm/hayes_modem.h"
#include "comm/poll_event_loop.h"
#include "comm/serial_line.h"
#include "comm/text_wait.h"
#include "tests/support/line_pair.h"
#include "tests/support/receiver_sim_process.h"
#include "tests/support/sample_claim_file.h"
#include "tests/support/scratch_folder.h"

namespace emc::comm {
namespace {

using namespace std::chrono_literals;
using testing::ReadWholeFile;
using testing::ReceiverSimProcess;
using testing::ScratchFolder;
using testing::TestBytes;
using testing::WriteWholeFile;
namespace fs = std::filesystem;

// Nominal time runs this many times faster on both ends.
constexpr double kSpeed = 10;
const std::string kSpeedOption = "10";
// Time-outs of the receiver's prompts, in units of 9 ticks.
constexpr long long kPromptUnits = 120;

class RecordedText : public LineRecorder {
 public:
  void Sent(std::string_view text) override { sent += text; }
  void Received(std::string_view text) override { received += text; }
  std::string sent, received;
};

// The client end: line, modem and transfer on one loop, as a session holds
// them.
struct Client {
  Client(const ReceiverSimProcess& sim, double speed = kSpeed) : loop(speed) {
    std::string error;
    line = SerialLine::Open(sim.terminal_path(), LineSettings{}, loop, &error);
    if (!line) throw std::runtime_error(error);
    line->set_recorder(&recorded);
    modem = std::make_unique<HayesModem>(*line, loop);
    transfer = std::make_unique<FileTransfer>(*line, loop);
  }

  DialerOutcome Dial(int attempts = 3) {
    Dialer dialer(*modem, loop);
    return dialer.Dial({"5551234", 2, attempts});
  }
  bool Wait(std::string_view text, long long units = kPromptUnits) {
    return WaitForText(*line, loop, text, units * 9);
  }
  int WaitAny(std::string_view texts, long long units = kPromptUnits) {
    return WaitForAnyText(*line, loop, texts, units * 9);
  }
  // Log-on up to the menu; the index of the menu's first answer (1 for
  // "AECN: START", above 1 for a password change), 0 on time-out.
  int LogOn(const std::string& id, const std::string& password) {
    if (!Wait("login")) return 0;
    line->Put(id + "\r");
    if (!Wait("Password")) return 0;
    line->Put(password + "\r", Secrecy::kSecret);
    return WaitAny("AECN: START^EXPIRED^xpired^change your password^required to change");
  }
  int RunTransfer(bool sending) {
    std::optional<int> finished;
    transfer->on_finished = [&finished](int code) { finished = code; };
    if (sending) {
      transfer->StartSending();
    } else {
      transfer->StartReceiving();
    }
    loop.RunUntil([&] { return finished.has_value(); }, std::chrono::hours(1));
    return finished.value_or(-1);
  }

  PollEventLoop loop;
  RecordedText recorded;
  std::unique_ptr<SerialLine> line;
  std::unique_ptr<HayesModem> modem;
  std::unique_ptr<FileTransfer> transfer;
};

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Mailbox files offered oldest first: their times are set apart.
void DropIntoMailbox(const std::string& mailbox, const std::string& name, const std::string& bytes,
                     int order) {
  const fs::path path = fs::path(mailbox) / name;
  WriteWholeFile(path.string(), bytes);
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(10 - order));
}

std::vector<std::string> SimOptions(const ScratchFolder& mailbox,
                                    std::vector<std::string> more = {}) {
  std::vector<std::string> options{"--mailbox", mailbox.str(), "--speed", kSpeedOption,
                                   "--password", "S3cretPw", "--transcript",
                                   mailbox.Sub(".transcript.jsonl")};
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

struct UploadCase {
  Protocol protocol;
  std::size_t size;
};

class UploadTest : public ::testing::TestWithParam<UploadCase> {};

TEST_P(UploadTest, ClaimFileArrivesByteForByte) {
  ScratchFolder mailbox, emc;
  ReceiverSimProcess sim(SimOptions(mailbox, {"--scenario", "no-reports"}));
  Client client(sim);
  const std::string bytes = TestBytes(GetParam().size, 7);
  WriteWholeFile(emc.Sub("RIR1.XMT"), bytes);

  ASSERT_EQ(client.Dial(), DialerOutcome::kConnected);
  ASSERT_EQ(client.LogOn(sim.submitter_id(), sim.password()), 1);
  const bool kermit = GetParam().protocol == Protocol::kKermit;
  client.line->Put(kermit ? "@sndkermit\r" : "@sndzmodem\r");
  ASSERT_GT(client.WaitAny("RECEIVE^ready"), 0);
  client.transfer->set_protocol(GetParam().protocol);
  client.transfer->set_file_mask(emc.Sub("RIR1.XMT"));
  // However quickly the file goes, the last progress shows all of it.
  std::optional<TransferProgress> last;
  client.transfer->on_progress = [&](const TransferProgress& p) { last = p; };
  EXPECT_EQ(client.RunTransfer(/*sending=*/true), 0);
  EXPECT_TRUE(client.Wait("RECEIVED", 35));
  EXPECT_EQ(ReadWholeFile(mailbox.Sub("uploads/RIR1.XMT")), bytes);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->file, "RIR1.XMT");
  EXPECT_EQ(last->bytes, bytes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, UploadTest,
    ::testing::Values(UploadCase{Protocol::kZmodem, 0}, UploadCase{Protocol::kZmodem, 1},
                      UploadCase{Protocol::kZmodem, 1 << 20}, UploadCase{Protocol::kKermit, 0},
                      UploadCase{Protocol::kKermit, 1}, UploadCase{Protocol::kKermit, 1 << 20}),
    [](const auto& info) {
      return std::string(info.param.protocol == Protocol::kZmodem ? "Zmodem" : "Kermit") + "_" +
             std::to_string(info.param.size);
    });

class DownloadSeriesTest : public ::testing::TestWithParam<Protocol> {};

TEST_P(DownloadSeriesTest, FilesInARowLandUnderTheAcceptedNames) {
  ScratchFolder mailbox, emc;
  const std::vector<std::string> reports{TestBytes(300, 1), TestBytes(0), TestBytes(70000, 3)};
  for (std::size_t i = 0; i < reports.size(); ++i) {
    DropIntoMailbox(mailbox.str(), "REPORT" + std::to_string(i) + ".X12", reports[i],
                    static_cast<int>(i));
  }
  ReceiverSimProcess sim(SimOptions(mailbox));
  Client client(sim);
  const bool kermit = GetParam() == Protocol::kKermit;
  client.transfer->set_protocol(GetParam());
  client.transfer->set_destination_folder(emc.str());
  int report_count = 0;
  bool activity = false;
  std::vector<std::string> proposed;
  client.transfer->on_accept_file = [&](std::string& name, bool&) {
    proposed.push_back(name);
    name = activity ? emc.Sub("ACTIVITY.TXT") : "ANSI" + std::to_string(++report_count) + ".RPT";
  };

  ASSERT_EQ(client.Dial(), DialerOutcome::kConnected);
  ASSERT_EQ(client.LogOn(sim.submitter_id(), sim.password()), 1);
  client.line->Put(kermit ? "@rcvkermit\r" : "@rcvzmodem\r");
  int match = client.WaitAny("PAYMENT^REPORT/MAIL^ACTIVITY");
  while (match > 0) {
    activity = match == 3;
    ASSERT_EQ(client.RunTransfer(/*sending=*/false), 0);
    if (activity) break;
    ASSERT_TRUE(client.Wait("SENT"));
    if (!kermit) client.line->Put("GOTREPORT\r");
    match = client.WaitAny("SENDING PAYMENT^REPORT/MAIL^ACTIVITY");
  }
  ASSERT_TRUE(activity);
  EXPECT_EQ(proposed, (std::vector<std::string>{"REPORT0.X12", "REPORT1.X12", "REPORT2.X12",
                                                "ACTIVITY.TXT"}));
  EXPECT_EQ(FileNames(emc.path()),
            (std::vector<std::string>{"ACTIVITY.TXT", "ANSI1.RPT", "ANSI2.RPT", "ANSI3.RPT"}));
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(ReadWholeFile(emc.Sub("ANSI" + std::to_string(i + 1) + ".RPT")), reports[i]);
  }
  EXPECT_TRUE(client.modem->HangUp());
}

INSTANTIATE_TEST_SUITE_P(Protocols, DownloadSeriesTest,
                         ::testing::Values(Protocol::kZmodem, Protocol::kKermit),
                         [](const auto& info) {
                           return info.param == Protocol::kZmodem ? "Zmodem" : "Kermit";
                         });

// Receives the first waiting report of the mailbox; `during` runs with each
// progress report.
int ReceiveFirstReport(Client& client, const ReceiverSimProcess& sim, const std::string& folder,
                       const std::function<void(const TransferProgress&)>& during) {
  if (client.Dial() != DialerOutcome::kConnected) return -1;
  if (client.LogOn(sim.submitter_id(), sim.password()) != 1) return -1;
  client.line->Put("@rcvzmodem\r");
  if (client.WaitAny("PAYMENT^REPORT/MAIL^ACTIVITY") != 2) return -1;
  client.transfer->set_destination_folder(folder);
  client.transfer->on_accept_file = [](std::string& name, bool&) { name = "ANSI1.RPT"; };
  client.transfer->on_progress = during;
  // A report of megabytes comes over the test's pipes in a few milliseconds
  // on a quiet machine: progress is asked for as often as the loop allows,
  // or the whole transfer could end between two reports.
  client.transfer->set_progress_interval(std::chrono::milliseconds(1));
  return client.RunTransfer(/*sending=*/false);
}

TEST(TransferEnds, CancelGivesANonZeroFinishAndNoFile) {
  ScratchFolder mailbox, emc;
  DropIntoMailbox(mailbox.str(), "BIG.835", TestBytes(16 << 20, 5), 0);
  ReceiverSimProcess sim(SimOptions(mailbox));
  Client client(sim);
  int progress_reports = 0;
  const int code = ReceiveFirstReport(client, sim, emc.str(), [&](const TransferProgress& p) {
    ++progress_reports;
    if (p.bytes > 0) client.transfer->Cancel();
  });
  EXPECT_EQ(code, kTransferCancelled);
  EXPECT_GT(progress_reports, 0);
  EXPECT_TRUE(FileNames(emc.path()).empty());  // no partial file, no receiving folder
}

TEST(TransferEnds, TransferThatBreaksOffHalfWayLeavesNoFile) {
  ScratchFolder mailbox, emc;
  DropIntoMailbox(mailbox.str(), "BIG.835", TestBytes(4 << 20, 6), 0);
  ReceiverSimProcess sim(SimOptions(mailbox, {"--scenario", "broken-transfer"}));
  Client client(sim);
  std::string error;
  client.transfer->on_error = [&](int, const std::string& message) { error = message; };
  const int code = ReceiveFirstReport(client, sim, emc.str(), {});
  EXPECT_NE(code, 0);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(FileNames(emc.path()).empty());
  EXPECT_TRUE(client.Wait("TRANSFER FAILED", 35));
}

TEST(UploadAnswer, ClaimFileIsAnsweredByReturnFilesOfferedAsReports) {
  ScratchFolder mailbox, emc;
  WriteWholeFile(emc.Sub("RIR1.XMT"), testing::kSessionClaimFile);
  ReceiverSimProcess sim(SimOptions(mailbox));
  Client client(sim);
  ASSERT_EQ(client.Dial(), DialerOutcome::kConnected);
  ASSERT_EQ(client.LogOn(sim.submitter_id(), sim.password()), 1);
  client.line->Put("@sndzmodem\r");
  ASSERT_GT(client.WaitAny("RECEIVE^ready"), 0);
  client.transfer->set_file_mask(emc.Sub("RIR1.XMT"));
  ASSERT_EQ(client.RunTransfer(/*sending=*/true), 0);
  ASSERT_TRUE(client.Wait("RECEIVED", 35));
  client.line->Put("MAILIT\r");
  ASSERT_EQ(client.WaitAny("PAYMENT^REPORT/MAIL^ACTIVITY", 55), 2);
  client.transfer->set_destination_folder(emc.Sub(""));
  std::string first;
  client.transfer->on_accept_file = [&](std::string& name, bool&) {
    first = name;
    name = "ANSI1.RPT";
  };
  ASSERT_EQ(client.RunTransfer(/*sending=*/false), 0);
  // The acknowledgement comes first and names the upload's group.
  EXPECT_TRUE(first.ends_with(".997")) << first;
  EXPECT_NE(ReadWholeFile(emc.Sub("ANSI1.RPT")).find("AK1*HC*7121"), std::string::npos)
      << ReadWholeFile(emc.Sub("ANSI1.RPT"));
}

TEST(Dialling, BusyThenAnswerCountsAttemptsAndCountDowns) {
  ScratchFolder mailbox;
  ReceiverSimProcess sim(SimOptions(mailbox, {"--busy", "2"}));
  Client client(sim);
  Dialer dialer(*client.modem, client.loop);
  std::vector<int> attempts_left, count_down;
  int busy = 0, retry_ends = 0;
  std::string connect_text;
  dialer.on_retry_start = [&](int left) { attempts_left.push_back(left); };
  dialer.on_retry_count = [&](int seconds) { count_down.push_back(seconds); };
  dialer.on_retry_end = [&] { ++retry_ends; };
  dialer.on_busy = [&] { ++busy; };
  client.modem->on_connect = [&](std::string_view text) { connect_text = text; };
  EXPECT_EQ(dialer.Dial({"5551234", 3, 5}), DialerOutcome::kConnected);
  EXPECT_EQ(attempts_left, (std::vector<int>{5, 4, 3}));
  EXPECT_EQ(busy, 2);
  EXPECT_EQ(count_down, (std::vector<int>{3, 2, 1, 3, 2, 1}));
  EXPECT_EQ(retry_ends, 2);
  EXPECT_EQ(connect_text, "CONNECT 9600");
}

TEST(Dialling, NoDialToneStopsDialling) {
  ScratchFolder mailbox;
  ReceiverSimProcess sim(SimOptions(mailbox, {"--scenario", "no-dialtone"}));
  Client client(sim);
  Dialer dialer(*client.modem, client.loop);
  int dialler_events = 0, modem_events = 0, attempts = 0;
  dialer.on_no_dial_tone = [&] { ++dialler_events; };
  dialer.on_retry_start = [&](int) { ++attempts; };
  client.modem->on_no_dial_tone = [&] { ++modem_events; };
  EXPECT_EQ(dialer.Dial({"5551234", 3, 5}), DialerOutcome::kNoDialTone);
  EXPECT_EQ(dialler_events, 1);
  EXPECT_EQ(modem_events, 1);
  EXPECT_EQ(attempts, 1);
}

TEST(Dialling, NoCarrierEveryTimeRunsOutOfAttempts) {
  ScratchFolder mailbox;
  ReceiverSimProcess sim(SimOptions(mailbox, {"--scenario", "no-carrier"}));
  Client client(sim);
  Dialer dialer(*client.modem, client.loop);
  int too_many = 0, attempts = 0;
  dialer.on_too_many_attempts = [&] { ++too_many; };
  dialer.on_retry_start = [&](int) { ++attempts; };
  EXPECT_EQ(dialer.Dial({"5551234", 1, 2}), DialerOutcome::kTooManyAttempts);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(too_many, 1);
}

TEST(Dialling, SilentPeerTimesOutWithinTheScaledTime) {
  ScratchFolder mailbox;
  ReceiverSimProcess sim(SimOptions(mailbox, {"--scenario", "silent"}));
  Client client(sim, /*speed=*/100);
  ASSERT_EQ(client.Dial(), DialerOutcome::kConnected);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Wait("login", 120));  // 59 seconds nominal
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 500ms);
  EXPECT_LT(waited, 5s);
}

TEST(Dialling, HangUpMidSessionIsNoticedAsCarrierLoss) {
  ScratchFolder mailbox;
  ReceiverSimProcess sim(SimOptions(mailbox, {"--scenario", "hang-up"}));
  Client client(sim);
  bool lost = false;
  client.modem->on_carrier_lost = [&] { lost = true; };
  ASSERT_EQ(client.Dial(), DialerOutcome::kConnected);
  ASSERT_TRUE(client.Wait("login"));
  client.line->Put(sim.submitter_id() + "\r");
  ASSERT_TRUE(client.Wait("Password"));
  client.line->Put(sim.password() + "\r", Secrecy::kSecret);
  EXPECT_TRUE(client.loop.RunUntil([&] { return lost; }, std::chrono::seconds(10)));
  EXPECT_FALSE(client.modem->online());
}

TEST(LogOn, BadLoginNeverReachesTheMenu) {
  ScratchFolder mailbox;
  ReceiverSimProcess sim(SimOptions(mailbox, {"--scenario", "bad-login"}));
  Client client(sim);
  ASSERT_EQ(client.Dial(), DialerOutcome::kConnected);
  EXPECT_EQ(client.LogOn(sim.submitter_id(), sim.password()), 0);
}

TEST(LogOn, ExpiredPasswordIsChangedAndKept) {
  ScratchFolder mailbox;
  ReceiverSimProcess sim(SimOptions(mailbox, {"--scenario", "expired-password"}));
  Client client(sim);
  ASSERT_EQ(client.Dial(), DialerOutcome::kConnected);
  ASSERT_GT(client.LogOn(sim.submitter_id(), sim.password()), 1);
  client.line->Put("N3wPassw0rd\r", Secrecy::kSecret);
  client.loop.Pause(2s);
  client.line->Put("N3wPassw0rd\r", Secrecy::kSecret);
  ASSERT_TRUE(client.Wait("Password changed"));
  EXPECT_TRUE(client.modem->HangUp());

  ASSERT_EQ(client.Dial(), DialerOutcome::kConnected);
  EXPECT_EQ(client.LogOn(sim.submitter_id(), "N3wPassw0rd"), 1);
  EXPECT_TRUE(client.modem->HangUp());
  EXPECT_EQ(sim.Stop(), 0);  // a clean exit on SIGTERM

  // Neither end recorded a password in clear.
  const std::string transcript = ReadWholeFile(mailbox.Sub(".transcript.jsonl"));
  for (const std::string& secret : {sim.password(), std::string("N3wPassw0rd")}) {
    EXPECT_EQ(transcript.find(secret), std::string::npos) << secret;
    EXPECT_EQ(client.recorded.sent.find(secret), std::string::npos) << secret;
  }
  EXPECT_NE(client.recorded.sent.find(std::string(kSecretMask) + "\r"), std::string::npos);
  EXPECT_NE(transcript.find("\"direction\":\"in\""), std::string::npos);
}

}  // namespace
}  // namespace emc::comm
