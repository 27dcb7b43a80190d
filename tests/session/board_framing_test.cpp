// Whole sessions against boards that follow the receiver's dialogue as it is
// agreed (the prompts as listed, matched without regard to case, commands
// ended by a carriage return) but frame it otherwise than the receiver
// simulator: other case, line ends CR, LF, CRLF, LFCR or none, prompts
// split over several reads, banners and menus that mention the prompts'
// words, every prompt shown once and at once, the protocol program started
// right after its announcement.
//
// One pause is left in every script: after a download the board waits a
// moment before it says "SENT". The receiving protocol program reads what
// the line brings in large pieces and may take the text that follows the
// sender's last frame with it when it ends; a board that says "SENT" the
// instant its sender ends can lose that word to it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "comm/poll_event_loop.h"
#include "comm/transmit_emc.h"
#include "tests/support/scripted_board.h"
#include "tests/support/session_bench.h"

namespace emc::comm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using emc::testing::BoardStep;
using emc::testing::Expect;
using emc::testing::Pause;
using emc::testing::ReceiveFile;
using emc::testing::SendFile;
using emc::testing::Show;

constexpr double kSpeed = 40;
constexpr char kPassword[] = "PW7731XQ";
constexpr char kReportText[] = "ISA*00*report*~\r\n";
constexpr char kActivityText[] = "MAILBOX ACTIVITY\r\n";

// The board's pause after a file it sent (see above).
BoardStep AfterDownload() { return Pause(300ms); }

// Where the board's files to send lie.
struct BoardFiles {
  std::string report;    // "mail.997"
  std::string activity;  // "act.log"
};

struct FramingCase {
  const char* name;
  SessionMode mode;
  Protocol protocol;
  std::function<std::vector<BoardStep>(const BoardFiles&)> script;
};

std::vector<BoardStep> UploadWithMenusAndOddLineEnds(const BoardFiles& files) {
  return {
      Show("\n\rWelcome to the claims board.\n\rPlease login with your submitter ID and "
           "password.\n\r"),
      Show("LOGIN:"),
      Expect("SUB001"),
      Show("\nPASSWORD:"),
      Expect(kPassword),
      // The main menu names the words of later prompts before the command
      // that picks from it; none of them answers that command.
      Show("\r\n*** aecn: start ***\r\nCommands: ACTIVITY log, REPORT/MAIL (@rcvzmodem), "
           "PAYMENT (@payzmodem), send claims (@sndzmodem)\r\nready> "),
      Expect("@sndzmodem"),
      // The rest of the announcement holds a "C", which a Zmodem sender
      // must never read.
      Show("Ready to receive your claims by Zmodem (CRC-32)\r"),
      ReceiveFile(),
      Show("claim file received\r"),
      Expect("MAILIT"),
      Show("Your Report/Mail follows\n"),
      SendFile(files.report),
      AfterDownload(),
      Show("sent\n"),
      Expect("GOTREPORT"),
      Show("Sending Activity\r\n"),
      SendFile(files.activity),
  };
}

std::vector<BoardStep> ReportsWithSplitPrompts(const BoardFiles& files) {
  return {
      Show("lo"),
      Pause(30ms),
      Show("gin: "),
      Expect("SUB001"),
      Show("Pass"),
      Pause(30ms),
      Show("word: "),
      Expect(kPassword),
      Show("AECN: ST"),
      Pause(30ms),
      Show("ART\r\nACTIVITY and PAYMENT are on the menu too\r\n> "),
      Expect("@rcvzmodem"),
      Show("REPORT/"),
      Pause(30ms),
      Show("MAIL"),
      SendFile(files.report),
      AfterDownload(),
      Show("SE"),
      Pause(30ms),
      Show("NT"),
      Expect("GOTREPORT"),
      Show("SENDING ACTIV"),
      Pause(30ms),
      Show("ITY"),
      SendFile(files.activity),
  };
}

std::vector<BoardStep> KermitUploadWithCrLf(const BoardFiles& files) {
  return {
      Show("login:\r\n"),
      Expect("SUB001"),
      Show("Password:\r\n"),
      Expect(kPassword),
      Show("AECN: START\r\n"),
      Expect("@sndkermit"),
      Show("RECEIVE\r\n"),
      ReceiveFile(),
      Show("RECEIVED\r\n"),
      Expect("MAILIT"),
      Show("REPORT/MAIL\r\n"),
      SendFile(files.report),
      AfterDownload(),
      // No acknowledgement between Kermit files: the board goes on.
      Show("SENT\r\n"),
      Pause(100ms),
      Show("SENDING ACTIVITY\r\n"),
      SendFile(files.activity),
  };
}

std::vector<BoardStep> RemittanceAfterAPasswordChange(const BoardFiles& files) {
  return {
      Show("\r\nlogin: "),
      Expect("SUB001"),
      Show("\r\nPassword: "),
      Expect(kPassword),
      Show("\r\nYour password has xpired.\r\nNew password: "),
      Expect(kPassword),
      Show("\r\nConfirm: "),
      Expect(kPassword),
      Show("\r\nAECN: START\r\n"),
      Expect("@payzmodem"),
      Show("\r\nsending payment\r\n"),
      SendFile(files.report),
      AfterDownload(),
      Show("\r\nSENT\r\n"),
      Expect("GOTPAYMENT"),
      Show("\r\nSENDING ACTIVITY\r\n"),
      SendFile(files.activity),
  };
}

const FramingCase kCases[] = {
    {"UploadWithMenusAndOddLineEnds", SessionMode::kClaims, Protocol::kZmodem,
     UploadWithMenusAndOddLineEnds},
    {"ReportsWithSplitPrompts", SessionMode::kReports, Protocol::kZmodem, ReportsWithSplitPrompts},
    {"KermitUploadWithCrLf", SessionMode::kClaims, Protocol::kKermit, KermitUploadWithCrLf},
    {"RemittanceAfterAPasswordChange", SessionMode::kRemittance, Protocol::kZmodem,
     RemittanceAfterAPasswordChange},
};

// Keeps the terminal panel's text, to show with a failure.
class TerminalView : public SessionView {
 public:
  void ShowTerminalText(std::string_view text) override { terminal += text; }
  void ShowStatus(std::string_view text) override {
    (terminal += "\n[status: ") += text;
    terminal += "]\n";
  }
  std::string terminal;
};

class BoardFramingTest : public ::testing::TestWithParam<FramingCase>,
                         protected emc::testing::SessionBench {};

TEST_P(BoardFramingTest, TheSessionFollowsTheBoard) {
  const FramingCase& framing = GetParam();
  const fs::path board_folder = practice.folder().path() / "board";
  const fs::path uploads = board_folder / "uploads";
  fs::create_directories(uploads);
  const BoardFiles files{(board_folder / "mail.997").string(), (board_folder / "act.log").string()};
  std::ofstream(files.report, std::ios::binary) << kReportText;
  std::ofstream(files.activity, std::ios::binary) << kActivityText;

  emc::testing::ScriptedBoard board(framing.script(files), framing.protocol, uploads.string());
  UsePort(board.terminal_path(), kPassword,
          framing.protocol == Protocol::kKermit ? "KERMIT" : "Z-Modem");
  const std::int64_t claim = framing.mode == SessionMode::kClaims ? PrepareClaimFile() : 0;
  PollEventLoop loop{kSpeed};
  TerminalView view;
  const TransmitResult result = Transmit(framing.mode, loop, view);

  EXPECT_EQ(board.Problem(), "") << view.terminal;
  EXPECT_TRUE(result.end_program);
  EXPECT_EQ(EmcFileText("ANSI1.RPT"), kReportText);
  EXPECT_EQ(EmcFileText("ACTIVITY.TXT"), kActivityText);
  EXPECT_EQ(filed_count, 1);
  if (framing.mode == SessionMode::kClaims) {
    EXPECT_TRUE(result.claims_sent);
    std::ifstream uploaded(uploads / "RIR1.XMT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(uploaded), {}),
              emc::testing::kSessionClaimFile);
    EXPECT_EQ(ClaimStatus(claim), "2");
  }
  // One report, then the activity file: the session's word for that case.
  EXPECT_THAT(ui.MessageTexts(), ::testing::ElementsAre("No new reports to download."));
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardFramingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace emc::comm
