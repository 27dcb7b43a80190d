// The claim files of the demo practice, made by the claim commands as the
// main window runs them, pass the structural check of an 837 professional
// claim file: a few hundred claims of every shape the demo knows, each
// file read as a receiver's translator reads it, and the primary, secondary
// and rebill files of demos of other seeds and sizes. The secondary file
// balances, and both carry the loops the demo's crossovers, providers and
// facilities call for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "practice_db/demo_practice.h"
#include "practice_db/practice_data.h"
#include "tests/support/file_text.h"
#include "tests/support/claim_practice.h"
#include "tests/support/demo_practice_files.h"
#include "x12_837/claim_file_check.h"

namespace emc::x12 {
namespace {

using ::testing::IsEmpty;

constexpr int kDemoClaims = 300;

std::string Joined(const std::vector<std::string>& findings) {
  std::string text;
  for (std::size_t n = 0; n < findings.size() && n < 40; ++n) text += findings[n] + "\n";
  if (findings.size() > 40) text += "... " + std::to_string(findings.size() - 40) + " more\n";
  return text;
}

// How many segments of `file` begin with `segment_start`.
int Count(const std::string& file, const std::string& segment_start) {
  int count = 0;
  for (std::size_t at = file.find(segment_start); at != std::string::npos;
       at = file.find(segment_start, at + 1)) {
    if (at == 0 || file[at - 1] == '~' || file[at - 1] == '\n') ++count;
  }
  return count;
}

using testing::ClaimCommand;
using testing::DemoPracticeFiles;

class DemoClaimFileTest : public DemoPracticeFiles, public ::testing::Test {
 protected:
  DemoClaimFileTest() : DemoPracticeFiles(kDemoClaims, 1) {}
};

TEST_F(DemoClaimFileTest, PrimaryClaimFileIsSound) {
  ASSERT_EQ(summary_.primary_claims, kDemoClaims);
  const std::filesystem::path sent = SendClaims(ClaimCommand::kPrimary);
  ASSERT_FALSE(sent.empty()) << Joined(ui_.MessageTexts());
  const std::vector<std::string> findings = Check837File(sent);
  EXPECT_THAT(findings, IsEmpty()) << Joined(findings);
  const std::string file = testing::ReadFile(sent);
  EXPECT_GT(Count(file, "SBR*S*"), 0);  // crossover claims
  EXPECT_EQ(Count(file, "AMT*D*"), 0);
  for (const char* loop : {"NM1*DN*", "NM1*DQ*", "NM1*QB*", "NM1*LI*", "NM1*FA*", "NM1*77*",
                           "NM1*TL*", "PS1*"}) {
    EXPECT_GT(Count(file, loop), 0) << loop;
  }
}

TEST_F(DemoClaimFileTest, SecondaryClaimFileIsSoundAndBalances) {
  ASSERT_GT(summary_.secondary_claims, 0);
  const std::filesystem::path sent = SendClaims(ClaimCommand::kSecondary);
  ASSERT_FALSE(sent.empty()) << Joined(ui_.MessageTexts());
  const std::vector<std::string> findings = Check837File(sent);
  EXPECT_THAT(findings, IsEmpty()) << Joined(findings);
  const std::string file = testing::ReadFile(sent);
  EXPECT_THAT(Check837(file), IsEmpty()) << Joined(Check837(file));
  // Every claim reports the first payer; received remittances give their
  // dates, made ones none; the lines carry the adjustments.
  const int claims = Count(file, "CLM*");
  EXPECT_GT(claims, 0);
  EXPECT_EQ(Count(file, "SBR*P*"), claims);
  EXPECT_EQ(Count(file, "AMT*D*"), claims);
  EXPECT_GT(Count(file, "DTP*573*"), 0);
  EXPECT_GT(Count(file, "CAS*PR*"), 0);
  EXPECT_GT(Count(file, "CAS*CO*"), 0);
  EXPECT_EQ(Count(file, "SVD*"), Count(file, "LX*"));
}

TEST_F(DemoClaimFileTest, RebillClaimFileIsSoundAndHoldsTheUnpaidClaimsOnly) {
  ASSERT_GT(summary_.rebill_claims, 0);
  const std::filesystem::path sent = SendClaims(ClaimCommand::kRebill);
  ASSERT_FALSE(sent.empty()) << Joined(ui_.MessageTexts());
  const std::vector<std::string> findings = Check837File(sent);
  EXPECT_THAT(findings, IsEmpty()) << Joined(findings);
  // The secondary claims were billed to their first payer too, which paid
  // them: they are not billed again. A claim to rebill with more lines than
  // its carrier takes went out as two.
  db::Query unpaid(*connection_);
  unpaid.SetSql(
      "SELECT COUNT(*) AS Unpaid FROM qzcla WHERE [Claim Status 1] = '2' AND "
      "COALESCE([Claim Status 2], '') <> '1'");
  unpaid.Open();
  const std::int64_t unpaid_claims = unpaid.FieldByName("Unpaid").AsInteger();
  EXPECT_GE(unpaid_claims, summary_.rebill_claims);
  EXPECT_EQ(Count(testing::ReadFile(sent), "CLM*"), unpaid_claims);
}

struct DemoOfSeed {
  int claims;
  std::uint64_t seed;
  ClaimCommand command;
};

class DemoOfSeedClaimFileTest : public DemoPracticeFiles,
                                public ::testing::TestWithParam<DemoOfSeed> {
 protected:
  DemoOfSeedClaimFileTest() : DemoPracticeFiles(GetParam().claims, GetParam().seed) {}
};

TEST_P(DemoOfSeedClaimFileTest, ClaimFileIsSound) {
  const std::filesystem::path sent = SendClaims(GetParam().command);
  ASSERT_FALSE(sent.empty()) << Joined(ui_.MessageTexts());
  const std::vector<std::string> findings = Check837File(sent);
  EXPECT_THAT(findings, IsEmpty()) << Joined(findings);
  EXPECT_GT(Count(testing::ReadFile(sent), "CLM*"), 0);
}

std::vector<DemoOfSeed> DemosOfSeeds() {
  std::vector<DemoOfSeed> demos;
  for (const auto& [claims, seed] : {std::pair{20, 2}, {90, 7}, {200, 19}}) {
    for (ClaimCommand command :
         {ClaimCommand::kPrimary, ClaimCommand::kSecondary, ClaimCommand::kRebill}) {
      demos.push_back({claims, static_cast<std::uint64_t>(seed), command});
    }
  }
  return demos;
}

INSTANTIATE_TEST_SUITE_P(
    SeedsAndSizes, DemoOfSeedClaimFileTest, ::testing::ValuesIn(DemosOfSeeds()),
    [](const ::testing::TestParamInfo<DemoOfSeed>& info) {
      const char* command = info.param.command == ClaimCommand::kPrimary     ? "Primary"
                            : info.param.command == ClaimCommand::kSecondary ? "Secondary"
                                                                             : "Rebill";
      return std::string(command) + std::to_string(info.param.claims) + "Seed" +
             std::to_string(info.param.seed);
    });

}  // namespace
}  // namespace emc::x12
