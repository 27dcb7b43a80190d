// emctool's session commands against the receiver simulator, as a person
// runs them without windows, when both programs have been built beside the
// tests: the sent-file archive across sessions, exit codes, the expired
// password and the session log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/receiver_sim_process.h"
#include "tests/support/received_x12.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/tool_process.h"

namespace emc::tools {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

// The demo practice's receiver logs on with these.
constexpr char kDemoId[] = "S0093271";
constexpr char kDemoPassword[] = "RB4471QX";
constexpr char kSpeed[] = "40";

class SessionCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = testing::EmctoolPath();
    if (tool_.empty()) GTEST_SKIP() << "emctool is not built";
    practice_ = folder_.Sub("practice");
    ASSERT_EQ(Run({"init-practice", practice_, "--demo-claims", "5"}).exit_code, 0);
    fs::create_directories(mailbox_);
  }

  // The simulator, with the demo receiver's COM1 pointed at it.
  void StartBoard(const std::string& scenario) {
    sim_.reset();
    sim_.emplace(std::vector<std::string>{"--scenario", scenario, "--speed", kSpeed, "--id",
                                          kDemoId, "--password", kDemoPassword, "--mailbox",
                                          mailbox_.string()});
    WriteWholeFile(registry_.string(),
                   "[Software\\Orvane\\EMC\\Ports]\nCOM1=" + sim_->terminal_path() + "\n");
  }

  testing::ToolResult Run(std::vector<std::string> arguments) {
    return testing::RunTool(tool_, arguments, {}, folder_.path() / "out.txt");
  }

  // A session command on the demo practice, at the simulator's speed.
  testing::ToolResult Session(const std::string& command, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{command, "RIR1",       practice_,  "--yes",
                                       "--registry", registry_.string(), "--speed", kSpeed};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return Run(arguments);
  }

  fs::path Emc() const { return fs::path(practice_) / "RIR1" / "EMC"; }

  // A stand-in remittance program that runs and ends well, for `remittance`.
  std::vector<std::string> RemittanceProgram() {
    const fs::path programs = folder_.path() / "programs";
    fs::create_directories(programs);
    WriteWholeFile((programs / "RUVA12.EXE").string(), "#!/bin/sh\nexit 0\n");
    fs::permissions(programs / "RUVA12.EXE", fs::perms::owner_all);
    return {"--program-folder", programs.string()};
  }

  // The newest file the board received.
  std::string LastUpload() const {
    std::optional<fs::directory_entry> newest;
    for (const auto& entry : fs::directory_iterator(mailbox_ / "uploads")) {
      if (!newest || entry.last_write_time() > newest->last_write_time()) newest = entry;
    }
    return newest ? ReadWholeFile(newest->path()) : std::string();
  }

  std::string tool_;
  testing::ScratchFolder folder_;
  std::string practice_;
  fs::path mailbox_ = folder_.path() / "mailbox";
  fs::path registry_ = folder_.path() / "registry.ini";
  std::optional<testing::ReceiverSimProcess> sim_;
};

// Send, receive reports, send again: the archive holds the two claim files
// as sent, and the reports retired on the way lie under names of their own.
TEST_F(SessionCommandsTest, TheSentFileArchiveHoldsOnlySentClaimFiles) {
  StartBoard("normal");
  const testing::ToolResult first = Session("send-primary");
  ASSERT_EQ(first.exit_code, 0) << first.output;
  const std::string first_file = LastUpload();
  ASSERT_FALSE(first_file.empty());
  const std::string status_report = ReadWholeFile(Emc() / "RIR11.RPT");
  ASSERT_FALSE(status_report.empty());

  WriteWholeFile((mailbox_ / "notice.txt").string(), "A notice from the receiver\r\n");
  const testing::ToolResult reports = Session("receive-reports");
  ASSERT_EQ(reports.exit_code, 0) << reports.output;
  const std::string notice_report = ReadWholeFile(Emc() / "RIR11.RPT");
  EXPECT_NE(notice_report.find("A notice from the receiver"), std::string::npos);

  // The demo receiver is in test mode: its claims stay ready to bill, and
  // the next run sends them again in a new file.
  const testing::ToolResult second = Session("send-primary");
  ASSERT_EQ(second.exit_code, 0) << second.output;
  const std::string second_file = LastUpload();
  ASSERT_NE(second_file, first_file);

  EXPECT_EQ(ReadWholeFile(Emc() / "RIR11.OLD"), second_file);
  EXPECT_EQ(ReadWholeFile(Emc() / "RIR12.OLD"), first_file);
  EXPECT_FALSE(fs::exists(Emc() / "RIR13.OLD"));
  EXPECT_FALSE(fs::exists(Emc() / "RIR11.OLD2"));
  EXPECT_EQ(ReadWholeFile(Emc() / "RIR11.RPT1"), notice_report);
  EXPECT_EQ(ReadWholeFile(Emc() / "RIR11.RPT2"), status_report);
}

struct ExitCase {
  const char* name;
  const char* scenario;
  const char* command;
  // A remittance file of this size waits in the mailbox (0: none); a broken
  // transfer breaks only a file large enough to break half-way.
  std::size_t waiting_bytes;
  int exit_code;
};

class SessionExitCodes : public SessionCommandsTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SessionExitCodes, OneOnlyWhenTheSessionDidAllItWasFor) {
  const ExitCase& c = GetParam();
  StartBoard(c.scenario);
  if (c.waiting_bytes > 0) {
    std::string file = "ISA*00~ST*835*0001~";
    file.resize(c.waiting_bytes, 'X');
    WriteWholeFile((mailbox_ / "paid.835").string(), file);
  }
  const testing::ToolResult result = Session(
      c.command, std::string(c.command) == "remittance" ? RemittanceProgram()
                                                         : std::vector<std::string>{});
  EXPECT_EQ(result.exit_code, c.exit_code) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, SessionExitCodes,
    ::testing::Values(ExitCase{"ReportsReceived", "normal", "receive-reports", 20, 0},
                      ExitCase{"NothingWaits", "no-reports", "receive-reports", 0, 0},
                      ExitCase{"ReportsBadLogOn", "bad-login", "receive-reports", 20, 1},
                      ExitCase{"ReportsSilentBoard", "silent", "receive-reports", 20, 1},
                      ExitCase{"ReportsHangUp", "hang-up", "receive-reports", 20, 1},
                      ExitCase{"ReportsBrokenDownload", "broken-transfer", "receive-reports",
                               1 << 20, 1},
                      ExitCase{"RemittanceReceived", "normal", "remittance", 20, 0},
                      ExitCase{"RemittanceBadLogOn", "bad-login", "remittance", 20, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionCommandsTest, AnExpiredPasswordNeedsANewOneGivenBeforehand) {
  StartBoard("expired-password");
  const testing::ToolResult refused = Session("receive-reports");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.output.find("requires a new password"), std::string::npos) << refused.output;

  WriteWholeFile(folder_.Sub("new-password"), "NEWPW123\n");
  const testing::ToolResult changed =
      Session("receive-reports", {"--new-password-file", folder_.Sub("new-password")});
  EXPECT_EQ(changed.exit_code, 0) << changed.output;
  EXPECT_EQ(changed.output.find("NEWPW123"), std::string::npos);
}

TEST_F(SessionCommandsTest, RecordKeepsTheSessionLogWithoutProtocolFrames) {
  StartBoard("normal");
  WriteWholeFile((mailbox_ / "notice.txt").string(), "A notice\r\n");
  const testing::ToolResult result = Session("receive-reports", {"--record"});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  const std::string log = ReadWholeFile(Emc() / "RECORD.LOG");
  EXPECT_NE(log.find("login"), std::string::npos);
  EXPECT_NE(log.find("its protocol frames are not shown"), std::string::npos);
  EXPECT_EQ(log.find(kDemoPassword), std::string::npos);
  EXPECT_EQ(log.find('\x18'), std::string::npos);  // no Zmodem header
  // Asked with --yes, the log is opened in the program's own viewer.
  EXPECT_NE(result.output.find("RECORD.LOG"), std::string::npos) << result.output;

  // The remittance command's session asks the same, answered by --yes.
  WriteWholeFile((mailbox_ / "paid.835").string(), "ISA*00~ST*835*0001~");
  std::vector<std::string> options = RemittanceProgram();
  options.push_back("--record");
  const testing::ToolResult remittance = Session("remittance", options);
  EXPECT_EQ(remittance.exit_code, 0) << remittance.output;
}

}  // namespace
}  // namespace emc::tools
