/*
 * Checks WriteBatch, which groups units of writes into transactions on one connection. At the end
 * of a unit it commits when the unit count is reached or the batch is older than the age limit.
 * Commit commits whatever remains, and leaving scope without Commit rolls back only the open
 * batch. A transaction the caller already opened is never committed by the batch.
 */
#include "practice_db/write_batch.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

using Strings = std::vector<std::string>;
using std::chrono::milliseconds;

class WriteBatchTest : public EngineTest {
 protected:
  // claims_ uses the base fixture's connection_. The table is created before it is opened.
  WriteBatchTest() : claims_(connection_) {
    connection_.CreateTable(ClaimsTable());
    claims_.SetTableName("qzcla");
    claims_.SetIndexName("IDXCHARTCASE");
    claims_.Open();
  }

  // One unit of the batch: a claim of that chart.
  void Unit(WriteBatch& batch, const std::string& chart) {
    batch.BeginUnit();
    Add(claims_, {{"Chart Number", chart}});
    batch.EndUnit();
  }

  Table claims_;
};

TEST_F(WriteBatchTest, CommitsWhenABatchIsFullAndAtTheEnd) {
  // A count of 2 and a long age limit, so only the count triggers commits.
  WriteBatch batch(connection_, 2, milliseconds(60'000));
  Unit(batch, "A");
  EXPECT_TRUE(connection_.InTransaction()) << "one unit of two";
  Unit(batch, "B");
  EXPECT_FALSE(connection_.InTransaction()) << "two units of two";
  Unit(batch, "C");
  EXPECT_TRUE(connection_.InTransaction());
  batch.Commit();
  EXPECT_FALSE(connection_.InTransaction());
  EXPECT_EQ(All(claims_, "Chart Number"), (Strings{"A", "B", "C"}));
}

TEST_F(WriteBatchTest, CommitsABatchThatIsOldAtTheEndOfAUnit) {
  // An age limit of 0 makes the first EndUnit commit.
  WriteBatch batch(connection_, 100, milliseconds(0));
  Unit(batch, "A");
  EXPECT_FALSE(connection_.InTransaction());
}

// A and B are committed by the count. C is still open at scope exit and is rolled back.
TEST_F(WriteBatchTest, LeftWithoutCommitRollsBackOnlyTheOpenBatch) {
  {
    WriteBatch batch(connection_, 2, milliseconds(60'000));
    Unit(batch, "A");
    Unit(batch, "B");
    Unit(batch, "C");
  }
  EXPECT_FALSE(connection_.InTransaction());
  EXPECT_EQ(All(claims_, "Chart Number"), (Strings{"A", "B"}));
}

// Even with a count of 1 and an age of 0, the batch commits nothing inside the caller's
// transaction, so the caller's rollback removes A.
TEST_F(WriteBatchTest, InsideTheCallersTransactionCommitsNothing) {
  connection_.BeginTransaction();
  {
    WriteBatch batch(connection_, 1, milliseconds(0));
    Unit(batch, "A");
    EXPECT_TRUE(connection_.InTransaction());
    batch.Commit();
    EXPECT_TRUE(connection_.InTransaction());
  }
  connection_.Rollback();
  EXPECT_EQ(All(claims_, "Chart Number"), Strings{});
}

}  // namespace
}  // namespace emc::db::testing
