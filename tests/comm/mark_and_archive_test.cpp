#include "comm/mark_and_archive.h"

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/claim_practice.h"
#include "tests/support/file_text.h"

namespace emc::comm {
namespace {

namespace fs = std::filesystem;
using testing::ClaimPractice;

class MarkAndArchiveTest : public ::testing::Test {
 protected:
  MarkAndArchiveTest() {
    fs::create_directories(emc_folder);
    sent.emc_folder = emc_folder.string();
    sent.receiver_code = "RIR1";
    sent.claims_file_name = "RIR1.xmt";
  }

  void Write(const std::string& name, const std::string& text) {
    testing::WriteFile(emc_folder / name, text);
  }
  std::string Read(const std::string& name) { return testing::ReadFile(emc_folder / name); }
  bool Exists(const std::string& name) { return fs::exists(emc_folder / name); }

  void SetReceiver(const testing::Fields& fields) {
    practice.Update("qzecr", "PRIMARY", {std::string("RIR1")}, fields);
    practice.dm().tblEMCReceiverX12.FindKey({std::string("RIR1")});
  }

  // A sent claim with one remembered line.
  std::int64_t BilledClaim() {
    const std::int64_t claim = practice.AddClaim();
    practice.dm().BilledEntryList = {practice.AddLine(claim)};
    return claim;
  }
  std::string ClaimStatus(std::int64_t claim, const std::string& field = "Claim Status 1") {
    return practice.Read("qzcla", "PRIMARY", {claim}, field);
  }

  ClaimPractice practice;
  fs::path emc_folder = practice.folder().path() / "RIR1" / "EMC";
  SentClaimsFile sent;
};

TEST_F(MarkAndArchiveTest, ElevenUploadsKeepTheLastTen) {
  for (int upload = 1; upload <= 11; ++upload) {
    Write("RIR1.XMT", "file " + std::to_string(upload));
    MarkAndArchiveSent(practice.dm(), sent);
    EXPECT_FALSE(Exists("RIR1.XMT"));
  }
  EXPECT_EQ(Read("RIR11.OLD"), "file 11");
  EXPECT_EQ(Read("RIR12.OLD"), "file 10");
  EXPECT_EQ(Read("RIR110.OLD"), "file 2");  // the second oldest
  EXPECT_FALSE(Exists("RIR111.OLD"));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(emc_folder)) ++files;
  EXPECT_EQ(files, 10);
}

TEST_F(MarkAndArchiveTest, NamesAreFoundWithoutRegardToCase) {
  Write("rir11.old", "older");
  Write("Rir1.Xmt", "newest");
  MarkAndArchiveSent(practice.dm(), sent);
  EXPECT_EQ(Read("RIR11.OLD"), "newest");
  EXPECT_EQ(Read("RIR12.OLD"), "older");
  EXPECT_FALSE(Exists("rir11.old"));
}

TEST_F(MarkAndArchiveTest, MissingFilesArePassedOver) {
  Write("RIR13.OLD", "three");
  MarkAndArchiveSent(practice.dm(), sent);
  EXPECT_EQ(Read("RIR14.OLD"), "three");
  EXPECT_FALSE(Exists("RIR11.OLD"));
}

TEST_F(MarkAndArchiveTest, PrimaryRunMarksPrimaryClaims) {
  const std::int64_t claim = BilledClaim();
  Write("RIR1.XMT", "sent");
  MarkAndArchiveSent(practice.dm(), sent);
  EXPECT_EQ(ClaimStatus(claim), "2");
  EXPECT_EQ(ClaimStatus(claim, "Claim Status 2"), "");
}

TEST_F(MarkAndArchiveTest, SecondaryRunMarksSecondaryClaims) {
  const std::int64_t claim = BilledClaim();
  sent.billed = db::PolicySlot::kSecond;
  MarkAndArchiveSent(practice.dm(), sent);
  EXPECT_EQ(ClaimStatus(claim), "1");
  EXPECT_EQ(ClaimStatus(claim, "Claim Status 2"), "2");
}

TEST_F(MarkAndArchiveTest, TestModeArchivesWithoutMarks) {
  SetReceiver({{"Transmission Mode", std::string("Test")}});
  const std::int64_t claim = BilledClaim();
  Write("RIR1.XMT", "test file");
  MarkAndArchiveSent(practice.dm(), sent);
  EXPECT_EQ(ClaimStatus(claim), "1");
  EXPECT_EQ(Read("RIR11.OLD"), "test file");
}

TEST_F(MarkAndArchiveTest, TestModeWithMarkTheTestMarks) {
  SetReceiver({{"Transmission Mode", std::string("TEST")}});
  const std::int64_t claim = BilledClaim();
  sent.mark_the_test = true;
  MarkAndArchiveSent(practice.dm(), sent);
  EXPECT_EQ(ClaimStatus(claim), "2");
}

TEST_F(MarkAndArchiveTest, NoDialModesShiftTheArchiveButKeepTheirFile) {
  for (const char* suffix : {"AVAILITY", "NOTRANSFER"}) {
    SetReceiver({{"Dialing Suffix", std::string(suffix)}});
    Write("RIR11.OLD", "one");
    Write("RIR1.XMT", "made");
    MarkAndArchiveSent(practice.dm(), sent);
    EXPECT_EQ(Read("RIR12.OLD"), "one") << suffix;
    EXPECT_FALSE(Exists("RIR11.OLD")) << suffix;
    EXPECT_EQ(Read("RIR1.XMT"), "made") << suffix;
  }
}

TEST_F(MarkAndArchiveTest, FailedMarksStillArchiveTheSentFile) {
  const std::int64_t claim = BilledClaim();
  Write("RIR1.XMT", "sent");
  practice.connection().SetClock([]() -> base::DateTime { throw std::runtime_error("no clock"); });
  EXPECT_THROW(MarkAndArchiveSent(practice.dm(), sent), std::runtime_error);
  practice.connection().SetClock([] { return ClaimPractice::StartTime(); });
  EXPECT_EQ(Read("RIR11.OLD"), "sent");
  EXPECT_EQ(ClaimStatus(claim), "1");
}

TEST(ArchiveNameTest, NumbersAreNotPadded) {
  EXPECT_EQ(ArchiveName("RIR1", 1), "RIR11.OLD");
  EXPECT_EQ(ArchiveName("RIR1", 10), "RIR110.OLD");
}

}  // namespace
}  // namespace emc::comm
