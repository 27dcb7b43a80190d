// Master/detail: a detail data set follows its master's current record.

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture with three claims and five detail lines. The tests expect the claims, walked on PRIMARY,
// to carry claim numbers 1, 2 and 3 in that order; claim 3 has no lines.
class MasterDetailTest : public EngineTest {
 protected:
  MasterDetailTest() : claims_(connection_), lines_(connection_) {
    connection_.CreateTable(ClaimsTable());
    // IDXCLAIM orders lines by claim number and then entry number, so the lines of one claim come
    // back in the order they were added: 99201 before 36415 for claim 1.
    connection_.CreateTable({"qztrn",
                             {{"Entry Number", FieldType::kAutoInc, 0},
                              {"Claim Number", FieldType::kInteger, 0},
                              {"Procedure Code", FieldType::kText, 5}},
                             {{"IDXCLAIM", "CLAIM NUMBER;ENTRY NUMBER", false},
                              {"IDXENTRYNUMBER", "ENTRY NUMBER", true}}});
    claims_.SetTableName("qzcla");
    claims_.SetIndexName("PRIMARY");
    claims_.Open();
    lines_.SetTableName("qztrn");
    // Written in mixed case here, while the other tests name IDXCLAIM in capitals; both spellings
    // open the same index in these tests.
    lines_.SetIndexName("idxClaim");
    lines_.Open();
    for (int claim = 1; claim <= 3; ++claim) Add(claims_, {{"Chart Number", "C" + std::to_string(claim)}});
    // Lines of claims 1 and 2 are added in turns, so the detail has to pick its lines by key and
    // not by the order they were added.
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"2", "99213"}, {"1", "99201"}, {"2", "85025"}, {"1", "36415"}, {"2", "81002"}};
    for (const auto& [claim, code] : lines) {
      Add(lines_, {{"Claim Number", claim}, {"Procedure Code", code}});
    }
  }

  Table claims_;
  Table lines_;
};

TEST_F(MasterDetailTest, DetailFollowsTheMastersCursor) {
  // Both tables are already open, so the link takes effect on whatever the master moves to next.
  lines_.SetMaster(&claims_, "Claim Number");
  claims_.First();
  EXPECT_EQ(All(lines_, "Procedure Code"), (Strings{"99201", "36415"}));
  claims_.Next();
  // Moving the master puts the detail back on the first line of claim 2, so a walk from where it
  // stands meets all three lines.
  EXPECT_EQ(Walk(lines_, "Procedure Code"), (Strings{"99213", "85025", "81002"}));
  claims_.Next();
  // Claim 3 has no lines: the detail is both empty and at its end.
  EXPECT_TRUE(lines_.IsEmpty());
  EXPECT_TRUE(lines_.Eof());
  ASSERT_TRUE(claims_.FindKey({std::int64_t{1}}));
  EXPECT_EQ(lines_.RecordCount(), 2);
  claims_.Last();
  EXPECT_EQ(lines_.RecordCount(), 0);

  // A walk over the master with a walk over the detail inside.
  Strings report;
  // Each master record restarts the inner walk within that claim's lines; C3 adds nothing to the
  // report.
  for (claims_.First(); !claims_.Eof(); claims_.Next()) {
    for (lines_.First(); !lines_.Eof(); lines_.Next()) {
      report.push_back(claims_.FieldByName("Chart Number").AsString() + ":" +
                       lines_.FieldByName("Procedure Code").AsString());
    }
  }
  EXPECT_EQ(report, (Strings{"C1:99201", "C1:36415", "C2:99213", "C2:85025", "C2:81002"}));
}

TEST_F(MasterDetailTest, UnlinkingShowsEveryRecordAgain) {
  lines_.SetMaster(&claims_, "Claim Number");
  claims_.First();
  EXPECT_EQ(lines_.RecordCount(), 2);
  // A null master removes the link and its restriction, so all five lines show again.
  lines_.SetMaster(nullptr, "");
  EXPECT_EQ(lines_.RecordCount(), 5);
  claims_.Next();
  EXPECT_EQ(lines_.RecordCount(), 5);
}

TEST_F(MasterDetailTest, DetailOpenedLaterTakesTheMastersRecord) {
  Table late(connection_);
  late.SetTableName("qztrn");
  late.SetIndexName("IDXCLAIM");
  // The link is set before the detail opens, and the master is moved before that as well; Open
  // then restricts the detail to claim 2, which has three lines.
  late.SetMaster(&claims_, "Claim Number");
  ASSERT_TRUE(claims_.FindKey({std::int64_t{2}}));
  late.Open();
  EXPECT_EQ(late.RecordCount(), 3);
}

TEST_F(MasterDetailTest, DestroyingEitherSideUnlinks) {
  {
    Table detail(connection_);
    detail.SetTableName("qztrn");
    detail.SetIndexName("IDXCLAIM");
    detail.Open();
    // The detail leaves scope while it is still linked.
    detail.SetMaster(&claims_, "Claim Number");
  }
  // Moving the master after its detail is gone must not reach the destroyed table.
  claims_.Next();  // no detail to notify any more
  auto master = std::make_unique<Table>(connection_);
  master->SetTableName("qzcla");
  master->Open();
  lines_.SetMaster(master.get(), "Claim Number");
  // The master is destroyed while lines_ still follows it; CancelRange then lifts the restriction
  // the link left, and all five lines show.
  master.reset();
  lines_.CancelRange();
  EXPECT_EQ(lines_.RecordCount(), 5);
}

TEST_F(MasterDetailTest, UnknownMasterFieldIsAnError) {
  ExpectEngineError(kErrUnknownField, [&] { lines_.SetMaster(&claims_, "No Such Field"); });
}

}  // namespace
}  // namespace emc::db::testing
