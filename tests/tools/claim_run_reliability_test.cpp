// What a claim run promises when things go wrong, tried with real processes
// of emctool on a demo practice: two runs at once, a run killed at each of
// its moments, a held or stale lease, a locked database and a full disk, a
// file that was made and not sent. Whatever happens, no claim is marked
// twice, the marks match the file, the run counter belongs to runs that
// wrote their files, and a failure exits non-zero with the real error.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "practice_db/demo_practice.h"
#include "engine/engine.h"
#include "practice_db/new_practice.h"
#include "practice_db/run_lease.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/tool_process.h"

namespace emc::tools {
namespace {

namespace fs = std::filesystem;
using Environment = std::vector<std::pair<std::string, std::string>>;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// The practice database read and written as plain SQLite, beside the
// program: the test must not take the program's own paths to check it.
class RawPractice {
 public:
  explicit RawPractice(const std::string& folder) {
    const std::string file = folder + "/qzddf.add";
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << file;
    }
    sqlite3_busy_timeout(db_, 10000);
  }
  ~RawPractice() { sqlite3_close(db_); }
  RawPractice(const RawPractice&) = delete;
  RawPractice& operator=(const RawPractice&) = delete;

  std::string One(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
      return "";
    }
    std::string value;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return value;
  }
  int Number(const std::string& sql) { return std::stoi("0" + One(sql)); }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << error << " in " << sql;
      sqlite3_free(error);
    }
  }

 private:
  sqlite3* db_ = nullptr;
};

class ClaimRunReliabilityTest : public ::testing::Test {
 protected:
  static constexpr int kClaims = 250;

  void SetUp() override {
    tool_ = testing::EmctoolPath();
    if (tool_.empty()) GTEST_SKIP() << "emctool is not built";
    practice_ = folder_.Sub("practice");
  }

  // A demo practice whose receiver writes its marks (no test mode) and
  // delivers the file by making it ("NOTRANSFER"). `suffix` "" gives a
  // dialling receiver instead.
  void MakePractice(const std::string& suffix = "NOTRANSFER", int claims = kClaims,
                    const std::function<void(db::Connection&)>& also = {}) {
    auto connection = db::CreatePractice(practice_, db::SecuritySettings{});
    db::FillDemoPractice(*connection, db::DemoPracticeOptions{claims, 1});
    db::Query receiver(*connection);
    receiver.SetSql(
        "UPDATE qzecr SET [Dialing Suffix] = ?, [Transmission Mode] = 'PROD' WHERE Code = 'RIR1'");
    receiver.Bind(1, db::Value{suffix});
    receiver.ExecSql();
    if (also) also(*connection);
    connection->Disconnect();
    // The demo's secondary claims were billed to their first payer before.
    RawPractice db(practice_);
    billed_before_ = db.Number("SELECT COUNT(*) FROM qzcla WHERE [Claim Status 1] = '2'");
  }

  fs::path Emc() const { return fs::path(practice_) / "RIR1" / "EMC"; }

  std::vector<std::string> SendArguments(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> arguments{"send-primary", "RIR1", practice_, "--yes", "--registry",
                                       folder_.Sub("registry.ini")};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  }

  testing::ToolResult Send(const Environment& environment = {},
                           const std::vector<std::string>& extra = {}) {
    return testing::RunTool(tool_, SendArguments(extra), environment,
                            folder_.path() / ("out" + std::to_string(++runs_) + ".txt"));
  }

  std::unique_ptr<testing::ToolProcess> Start(const Environment& environment) {
    return StartTool(SendArguments(), environment);
  }

  std::vector<std::string> StartUpArguments() const {
    return {"startup", "RIR1", practice_, "--registry", folder_.Sub("registry.ini")};
  }

  std::unique_ptr<testing::ToolProcess> StartTool(const std::vector<std::string>& arguments,
                                                  const Environment& environment = {}) {
    return std::make_unique<testing::ToolProcess>(
        tool_, arguments, environment,
        folder_.path() / ("out" + std::to_string(++runs_) + ".txt"));
  }

  // The program's first start, which takes the new practice's dictionary
  // over.
  void StartUp() {
    ASSERT_EQ(StartTool(StartUpArguments())->Wait().exit_code, 0);
  }

  // The files of the EMC folder, by name.
  std::vector<std::string> EmcFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(Emc(), error)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // No claim marked twice, no claim without lines, every marked claim in
  // the file to send and every claim of that file marked.
  void ExpectConsistent() {
    RawPractice db(practice_);
    EXPECT_EQ(db.Number("SELECT MAX([Primary Submission Count]) FROM qzcla"), 1);
    EXPECT_EQ(db.Number("SELECT COUNT(*) FROM qzcla c WHERE NOT EXISTS "
                        "(SELECT 1 FROM qztrn t WHERE t.[Claim Number] = c.[Claim Number])"),
              0)
        << "a claim copy without lines";
    const int marked =
        db.Number("SELECT COUNT(*) FROM qzcla WHERE [Claim Status 1] = '2'") - billed_before_;
    EXPECT_GT(marked, 0);
    EXPECT_EQ(Count(ReadFile(Emc() / "RIR1.XMT"), "~CLM*"), marked);
    for (const std::string& name : EmcFiles()) {
      EXPECT_TRUE(name == "RIR1.XMT" || std::regex_match(name, std::regex("[0-9]+\\.TCH")))
          << "left over: " << name;
    }
  }

  std::string tool_;
  std::string practice_;
  testing::ScratchFolder folder_;
  int runs_ = 0;
  int billed_before_ = 0;
};

class KilledRunTest : public ClaimRunReliabilityTest,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(KilledRunTest, LeavesThePracticeConsistentAndTheNextRunFinishes) {
  MakePractice();
  {
    // Claims of more than two lines are split, so the run has splits to
    // be killed in.
    RawPractice db(practice_);
    db.Exec("UPDATE qzins SET [EMC Max Transactions] = 2");
  }
  const testing::ToolResult killed = Send({{"EMC_KILL_AT", GetParam()}});
  ASSERT_EQ(killed.signal, SIGKILL) << killed.output;

  const testing::ToolResult next = Send();
  EXPECT_EQ(next.signal, 0) << next.output;
  ExpectConsistent();
  RawPractice db(practice_);
  // One file was made, whatever the moment of the kill: the run number of
  // a run that made no file was given back, and a file that was made was
  // finished instead of made again.
  EXPECT_EQ(db.Number("SELECT [Filename ID] FROM qzecr WHERE Code = 'RIR1'"), 2) << next.output;
  EXPECT_EQ(EmcFiles(), (std::vector<std::string>{"2.TCH", "RIR1.XMT"}));
  EXPECT_EQ(db.Number("SELECT COUNT(*) FROM qzcla WHERE [Claim Status 1] = '1' AND "
                      "[Primary Billing Method] = 'E'"),
            0)
      << "every claim ready to bill went into the one file";
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledRunTest,
                         ::testing::Values("split", "build", "file", "marking"));

// Whether the two runs meet on a practice in use, or on a new one whose
// dictionary both want to take over at their first start.
class TwoRunsTest : public ClaimRunReliabilityTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoRunsTest, AtOnceMakeOneFileAndTellTheOtherWhy) {
  const bool practice_is_new = GetParam();
  // A race is won by milliseconds: a new practice is raced for several times.
  const int rounds = practice_is_new ? 4 : 1;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    practice_ = folder_.Sub("practice" + std::to_string(round));
    MakePractice("NOTRANSFER", practice_is_new ? 20 : kClaims);
    if (!practice_is_new) StartUp();
    auto first = Start({});
    auto second = Start({});
    const testing::ToolResult a = first->Wait();
    const testing::ToolResult b = second->Wait();

    EXPECT_EQ((a.exit_code == 0) + (b.exit_code == 0), 1) << a.output << "\n----\n" << b.output;
    const testing::ToolResult& loser = a.exit_code == 0 ? b : a;
    EXPECT_TRUE(loser.output.find("Another claim run is in progress for this practice") !=
                    std::string::npos ||
                loser.output.find("No transactions were found") != std::string::npos)
        << loser.output;
    EXPECT_EQ(loser.output.find("Claims file:"), std::string::npos) << loser.output;
    ExpectConsistent();
  }
}

INSTANTIATE_TEST_SUITE_P(Practices, TwoRunsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "New" : "InUse";
                         });

TEST_F(ClaimRunReliabilityTest, TwoFirstStartsAtOnceBothSignOnAndLeaveTheDictionaryUsable) {
  for (int round = 1; round <= 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    practice_ = folder_.Sub("practice" + std::to_string(round));
    MakePractice("NOTRANSFER", 5);
    auto first = StartTool(StartUpArguments());
    auto second = StartTool(StartUpArguments());
    const testing::ToolResult a = first->Wait();
    const testing::ToolResult b = second->Wait();
    EXPECT_EQ(a.exit_code, 0) << a.output;
    EXPECT_EQ(b.exit_code, 0) << b.output;
    // The password table keeps the passwords the dictionary has: a later
    // start signs on with them.
    const testing::ToolResult later = StartTool(StartUpArguments())->Wait();
    EXPECT_EQ(later.exit_code, 0) << later.output;
  }
}

TEST_F(ClaimRunReliabilityTest, AHeldLeaseNamesItsHolderAndChangesNothing) {
  // This test process holds the lease, as a run on this workstation would.
  const db::LeaseHolder me = db::ThisProcessAsHolder(base::DateTime{});
  MakePractice("NOTRANSFER", kClaims, [&](db::Connection& connection) {
    ASSERT_TRUE(db::TakeRunLease(connection, me).taken);
  });

  const testing::ToolResult refused = Send();
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.output.find("Another claim run is in progress for this practice: " +
                                me.Describe()),
            std::string::npos)
      << refused.output;
  RawPractice db(practice_);
  EXPECT_EQ(db.Number("SELECT [Filename ID] FROM qzecr WHERE Code = 'RIR1'"), 1);
  EXPECT_EQ(db.Number("SELECT COUNT(*) FROM qzcla WHERE [Claim Status 1] = '2'"), billed_before_);
  EXPECT_FALSE(fs::exists(Emc() / "RIR1.XMT"));
}

TEST_F(ClaimRunReliabilityTest, TheLeaseOfAKilledRunIsTakenOverWithAMessage) {
  MakePractice();
  const testing::ToolResult killed = Send({{"EMC_KILL_AT", "build"}});
  ASSERT_EQ(killed.signal, SIGKILL);

  const testing::ToolResult next = Send();
  EXPECT_EQ(next.exit_code, 0) << next.output;
  EXPECT_NE(next.output.find("ended without finishing. This run takes its place."),
            std::string::npos)
      << next.output;
  ExpectConsistent();
}

TEST_F(ClaimRunReliabilityTest, TheLeaseOfARunKilledOnAnotherWorkstationIsReleasedByHand) {
  MakePractice();
  const testing::ToolResult killed = Send({{"EMC_KILL_AT", "build"}});
  ASSERT_EQ(killed.signal, SIGKILL);
  RawPractice db(practice_);
  db.Exec("UPDATE qzemclck SET Host = 'desk-2'");

  const testing::ToolResult refused = Send();
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.output.find("Another claim run is in progress for this practice: "),
            std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find(" on workstation desk-2 (program process "), std::string::npos) << refused.output;

  const std::vector<std::string> release{"release-run", "RIR1", practice_, "--registry",
                                         folder_.Sub("registry.ini")};
  const testing::ToolResult asked = StartTool(release)->Wait();
  EXPECT_EQ(asked.exit_code, 1);
  EXPECT_NE(asked.output.find("holds this practice.\nRelease it only when that run has ended on "
                              "desk-2"),
            std::string::npos)
      << asked.output;
  EXPECT_EQ(db.One("SELECT Host FROM qzemclck"), "desk-2") << "released without --yes";

  std::vector<std::string> release_yes = release;
  release_yes.push_back("--yes");
  const testing::ToolResult released = StartTool(release_yes)->Wait();
  EXPECT_EQ(released.exit_code, 0) << released.output;
  EXPECT_NE(released.output.find("was released.\nClaim run 2 (SELECTED) was left unfinished"),
            std::string::npos)
      << released.output;

  const testing::ToolResult next = Send();
  EXPECT_EQ(next.exit_code, 0) << next.output;
  ExpectConsistent();
  EXPECT_EQ(db.Number("SELECT [Filename ID] FROM qzecr WHERE Code = 'RIR1'"), 2) << next.output;

  const testing::ToolResult nothing_held = StartTool(release_yes)->Wait();
  EXPECT_EQ(nothing_held.exit_code, 0);
  EXPECT_NE(nothing_held.output.find("No claim run holds this practice."), std::string::npos)
      << nothing_held.output;
}

TEST_F(ClaimRunReliabilityTest, ARunThatStillWorksOnThisWorkstationIsNeverReleasedByHand) {
  // This test process holds the lease, as a run on this workstation would.
  const db::LeaseHolder me = db::ThisProcessAsHolder(base::DateTime{});
  MakePractice("NOTRANSFER", 5, [&](db::Connection& connection) {
    ASSERT_TRUE(db::TakeRunLease(connection, me).taken);
  });
  const testing::ToolResult refused = StartTool({"release-run", "RIR1", practice_, "--yes",
                                                 "--registry", folder_.Sub("registry.ini")})
                                          ->Wait();
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.output.find(me.Describe() + " is still running on this workstation. Its "
                                                "lease was not released."),
            std::string::npos)
      << refused.output;
  RawPractice db(practice_);
  EXPECT_EQ(db.Number("SELECT [Process ID] FROM qzemclck"), me.process_id);
}

TEST_F(ClaimRunReliabilityTest, ALockedDatabaseWhenMarkingFailsWithTheLockError) {
  MakePractice();
  auto run = Start({{"EMC_STOP_AT", "file"}});
  ASSERT_TRUE(run->WaitUntilStopped());
  {
    RawPractice db(practice_);
    db.Exec("BEGIN IMMEDIATE");
    run->Continue();
    const testing::ToolResult failed = run->Wait();
    db.Exec("ROLLBACK");
    EXPECT_EQ(failed.exit_code, 1) << failed.output;
    EXPECT_NE(failed.output.find("database is locked"), std::string::npos) << failed.output;
    EXPECT_NE(failed.output.find("lines are still to be marked as billed"), std::string::npos)
        << failed.output;
    EXPECT_EQ(failed.output.find("Claims file:"), std::string::npos) << failed.output;
    EXPECT_EQ(db.Number("SELECT COUNT(*) FROM qzcla WHERE [Claim Status 1] = '2'"),
              billed_before_);
  }

  const testing::ToolResult next = Send();
  EXPECT_NE(next.output.find("are not marked as billed yet"), std::string::npos) << next.output;
  ExpectConsistent();
  RawPractice db(practice_);
  EXPECT_EQ(db.Number("SELECT [Filename ID] FROM qzecr WHERE Code = 'RIR1'"), 2);
}

TEST_F(ClaimRunReliabilityTest, AFullDiskWhenMarkingFailsWithTheDiskError) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const fs::path small = folder_.path() / "small";
  fs::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=48m") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
  }
  struct Unmount {
    fs::path path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{small};
  practice_ = (small / "practice").string();
  MakePractice("NOTRANSFER", 400);

  auto run = Start({{"EMC_STOP_AT", "file"}});
  ASSERT_TRUE(run->WaitUntilStopped());
  // Fill the file system to the last block.
  const fs::path filler = small / "filler";
  {
    std::FILE* out = std::fopen(filler.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string block(65536, 'x');
    while (std::fwrite(block.data(), 1, block.size(), out) == block.size()) {
    }
    std::fclose(out);
  }
  run->Continue();
  const testing::ToolResult failed = run->Wait();
  EXPECT_EQ(failed.exit_code, 1) << failed.output;
  EXPECT_NE(failed.output.find("disk is full"), std::string::npos) << failed.output;
  EXPECT_EQ(failed.output.find("no transaction is active"), std::string::npos) << failed.output;
  EXPECT_EQ(failed.output.find("Claims file:"), std::string::npos) << failed.output;

  fs::remove(filler);
  const testing::ToolResult next = Send();
  EXPECT_NE(next.output.find("are not marked as billed yet"), std::string::npos) << next.output;
  ExpectConsistent();
}

TEST_F(ClaimRunReliabilityTest, AFileThatWasNotSentIsNeverMadeTwice) {
  MakePractice("");
  // The receiver dials a modem this machine does not have: the file waits.
  const std::string not_sent = "The claims file was not sent; it waits for the next run.";
  const testing::ToolResult made = Send();
  ASSERT_EQ(made.exit_code, 1) << made.output;
  EXPECT_NE(made.output.find(not_sent), std::string::npos) << made.output;
  const std::string file = ReadFile(Emc() / "RIR1.XMT");

  // --yes keeps the file that waits; no claim goes into a second one.
  const testing::ToolResult kept = Send();
  EXPECT_EQ(kept.exit_code, 0) << kept.output;
  EXPECT_NE(kept.output.find("is kept for sending. No claims were selected."), std::string::npos)
      << kept.output;
  EXPECT_EQ(ReadFile(Emc() / "RIR1.XMT"), file);
  EXPECT_EQ(EmcFiles(), (std::vector<std::string>{"2.TCH", "RIR1.XMT"}));

  // Sending it again is a choice of its own.
  const testing::ToolResult resent = Send({}, {"--resend"});
  EXPECT_EQ(resent.exit_code, 1) << resent.output;
  EXPECT_NE(resent.output.find(not_sent), std::string::npos) << resent.output;
  EXPECT_NE(resent.output.find("Claims file: " + (Emc() / "RIR1.XMT").string()),
            std::string::npos);
  EXPECT_EQ(ReadFile(Emc() / "RIR1.XMT"), file);

  // Dropping it lets its claims go into a new file.
  const testing::ToolResult remade = Send({}, {"--discard-unsent"});
  EXPECT_EQ(remade.exit_code, 1) << remade.output;
  EXPECT_EQ(EmcFiles(), (std::vector<std::string>{"2.TCH", "3.TCH", "RIR1.XMT"}));
  EXPECT_EQ(Count(ReadFile(Emc() / "RIR1.XMT"), "~CLM*"), Count(file, "~CLM*"));
}

TEST_F(ClaimRunReliabilityTest, LeftoversOfAnEarlierRunAreRemoved) {
  MakePractice();
  fs::create_directories(Emc());
  for (const char* name : {"ANSI.XMT", "ANSI1.TMP", "ansi3.tmp", "RIR1.XMT.a1B2c3", "7.TCH.zz99Qq"}) {
    std::ofstream(Emc() / name) << "left";
  }
  const testing::ToolResult run = Send();
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(EmcFiles(), (std::vector<std::string>{"2.TCH", "RIR1.XMT"}));
}

TEST_F(ClaimRunReliabilityTest, ARunCounterOutOfRangeIsRefused) {
  MakePractice();
  for (const char* counter : {"-5", "1000000000"}) {
    {
      RawPractice db(practice_);
      db.Exec(std::string("UPDATE qzecr SET [Filename ID] = ") + counter + " WHERE Code = 'RIR1'");
    }
    const testing::ToolResult refused = Send();
    EXPECT_EQ(refused.exit_code, 1) << refused.output;
    EXPECT_NE(refused.output.find(std::string("The receiver's \"Filename ID\" is ") + counter +
                                  ", outside 1 to 999999999."),
              std::string::npos)
        << refused.output;
    RawPractice db(practice_);
    EXPECT_EQ(db.One("SELECT [Filename ID] FROM qzecr WHERE Code = 'RIR1'"), counter);
    EXPECT_FALSE(fs::exists(Emc() / "RIR1.XMT"));
  }
}

TEST_F(ClaimRunReliabilityTest, AVerificationReportThatSplitsNothingTakesNoWriteLock) {
  MakePractice();
  StartUp();
  RawPractice db(practice_);
  // No claim needs a split (the only write a trial selection makes).
  db.Exec("UPDATE qzins SET [EMC Max Transactions] = 0");
  db.Exec("BEGIN IMMEDIATE");  // another workstation writing
  const testing::ToolResult report = testing::RunTool(
      tool_,
      {"verify-report", "RIR1", practice_, "--text", folder_.Sub("report.txt"), "--registry",
       folder_.Sub("registry.ini")},
      {}, folder_.path() / "report-out.txt");
  db.Exec("ROLLBACK");
  EXPECT_EQ(report.exit_code, 0) << report.output;
  EXPECT_NE(ReadFile(folder_.Sub("report.txt")).find("Batch Total:"), std::string::npos);
}

// The permission bits of `path` beyond `allowed`.
unsigned ExtraBits(const fs::path& path, unsigned allowed) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 07777;
  return info.st_mode & 0777 & ~allowed;
}

TEST_F(ClaimRunReliabilityTest, FilesWithPatientDataAreNoMoreOpenThanTheirFolder) {
  const mode_t saved = ::umask(022);
  fs::create_directories(practice_);
  ::chmod(practice_.c_str(), 0750);
  MakePractice();
  const testing::ToolResult run = Send();
  ::umask(saved);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(ExtraBits(practice_ + "/qzddf.add", 0640), 0u);
  EXPECT_EQ(ExtraBits(Emc(), 0750), 0u);
  EXPECT_EQ(ExtraBits(Emc() / "RIR1.XMT", 0640), 0u);
  EXPECT_EQ(ExtraBits(Emc() / "2.TCH", 0640), 0u);

  // A private practice folder keeps its dictionary private.
  const std::string private_practice = folder_.Sub("private");
  fs::create_directories(private_practice);
  ::chmod(private_practice.c_str(), 0700);
  db::CreatePractice(private_practice, db::SecuritySettings{})->Disconnect();
  EXPECT_EQ(ExtraBits(private_practice + "/qzddf.add", 0600), 0u);
}

}  // namespace
}  // namespace emc::tools
