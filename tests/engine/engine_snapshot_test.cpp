// Read snapshots: reads that share one read transaction, and key searches
// answered from what the table read before. Nothing read from a snapshot
// may hide the connection's own changes, outlast a change of the cursor's
// index, range or filter, or stand in the way of writes and transactions.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

using Strings = std::vector<std::string>;

class SnapshotTest : public EngineTest {
 protected:
  SnapshotTest() : claims_(connection_) {
    connection_.CreateTable(ClaimsTable());
    OpenByChart(claims_);
    for (const auto& [chart, receiver] : {std::pair{"A", "RIR1"}, {"A", "RIR2"}, {"B", "RIR1"},
                                          {"C", "RIR3"}}) {
      Add(claims_, {{"Chart Number", chart}, {"EMC Receiver 1", receiver}});
    }
  }

  // Opens the claims table on `table`, in chart order.
  static void OpenByChart(Table& table) {
    table.SetTableName("qzcla");
    table.Open();
    table.SetIndexName("IDXCHARTCASE");
  }

  std::string Receiver(Table& table) { return table.FieldByName("EMC Receiver 1").AsString(); }

  // Changes the receiver of the claims of `chart` through another
  // connection, as another workstation would.
  void ChangeElsewhere(const std::string& chart, const std::string& receiver) {
    Connection other;
    Reconnect(other);
    Query update(other);
    update.SetSql("UPDATE qzcla SET \"EMC Receiver 1\" = ? WHERE \"Chart Number\" = ?");
    update.Bind(1, receiver);
    update.Bind(2, chart);
    update.ExecSql();
  }

  Table claims_;
};

TEST_F(SnapshotTest, RepeatedSearchLandsOnTheFirstRecordOfItsKeyAgain) {
  ReadSnapshot snapshot(connection_);
  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  EXPECT_EQ(Receiver(claims_), "RIR1");
  claims_.Next();
  EXPECT_EQ(Receiver(claims_), "RIR2");
  ASSERT_TRUE(claims_.FindKey({std::string("B")}));
  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  EXPECT_EQ(Receiver(claims_), "RIR1");
  // The walk goes on from where the search landed.
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"A", "A", "B", "C"}));
  EXPECT_FALSE(claims_.FindKey({std::string("Z")}));
  EXPECT_FALSE(claims_.FindKey({std::string("Z")}));
  EXPECT_TRUE(claims_.Eof());  // a failed search leaves the cursor where it was
}

TEST_F(SnapshotTest, TheConnectionsOwnChangesShowAtOnce) {
  ReadSnapshot snapshot(connection_);
  Table other_view(connection_);
  OpenByChart(other_view);

  ASSERT_TRUE(claims_.FindKey({std::string("B")}));
  ASSERT_TRUE(other_view.FindKey({std::string("B")}));
  other_view.Edit();
  other_view.FieldByName("EMC Receiver 1").SetString("RIR9");
  other_view.Post();
  ASSERT_TRUE(claims_.FindKey({std::string("B")}));
  EXPECT_EQ(Receiver(claims_), "RIR9");

  EXPECT_FALSE(claims_.FindKey({std::string("D")}));
  Add(other_view, {{"Chart Number", "D"}, {"EMC Receiver 1", "RIR4"}});
  ASSERT_TRUE(claims_.FindKey({std::string("D")}));
  EXPECT_EQ(Receiver(claims_), "RIR4");

  // A rolled-back transaction forgets what was read inside it.
  connection_.BeginTransaction();
  Add(other_view, {{"Chart Number", "E"}});
  ASSERT_TRUE(claims_.FindKey({std::string("E")}));
  connection_.Rollback();
  EXPECT_FALSE(claims_.FindKey({std::string("E")}));
}

TEST_F(SnapshotTest, FirstAndASearchOnTheFirstRecordOfARangeSeeTheConnectionsOwnAppends) {
  ReadSnapshot snapshot(connection_);
  claims_.SetRange({std::string("B")}, {std::string("C")});
  EXPECT_EQ(Receiver(claims_), "RIR1");
  ASSERT_TRUE(claims_.FindKey({std::string("B")}));
  claims_.Next();
  claims_.First();  // stays on the first record, and walks on from there
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"B", "C"}));

  Table other_view(connection_);
  OpenByChart(other_view);
  Add(other_view, {{"Chart Number", "B"}, {"EMC Receiver 1", "RIR0"}});
  Add(other_view, {{"Chart Number", "BA"}, {"EMC Receiver 1", "RIR7"}});
  claims_.First();
  EXPECT_EQ(Walk(claims_, "EMC Receiver 1"), (Strings{"RIR1", "RIR0", "RIR7", "RIR3"}));
  claims_.First();
  other_view.SetRange({std::string("B")}, {std::string("B")});
  other_view.Delete();  // the first record of the range
  ASSERT_TRUE(claims_.FindKey({std::string("B")}));
  EXPECT_EQ(Receiver(claims_), "RIR0");
  claims_.First();
  EXPECT_EQ(Receiver(claims_), "RIR0");
}

TEST_F(SnapshotTest, AWalkFromASearchMeetsEveryRecordOfItsKeyAndThoseAfter) {
  for (int n = 0; n < 10; ++n) Add(claims_, {{"Chart Number", "D"}, {"Case Number", std::to_string(n)}});
  Add(claims_, {{"Chart Number", "E"}});
  ReadSnapshot snapshot(connection_);
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(claims_.FindKey({std::string("A")}));  // all of its records read at once
    EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"A", "A", "B", "C", "D", "D", "D", "D",
                                                      "D", "D", "D", "D", "D", "D", "E"}));
    ASSERT_TRUE(claims_.FindKey({std::string("B")}));
    ASSERT_TRUE(claims_.FindKey({std::string("D")}));  // more than one read
    EXPECT_EQ(Walk(claims_, "Case Number"),
              (Strings{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""}));
    ASSERT_TRUE(claims_.FindKey({std::string("B")}));
    claims_.Next();
    EXPECT_EQ(claims_.FieldByName("Chart Number").AsString(), "C");
  }
  // A range ends the walk at its last record.
  claims_.SetRange({std::string("D")}, {std::string("D")});
  EXPECT_EQ(Walk(claims_, "Case Number"),
            (Strings{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  ASSERT_TRUE(claims_.FindKey({std::string("D")}));
  EXPECT_EQ(Walk(claims_, "Chart Number").size(), 10u);
}

TEST_F(SnapshotTest, AShortRangeReadWholeStillMeetsTheConnectionsOwnAppends) {
  ReadSnapshot snapshot(connection_);
  claims_.SetRange({std::string("A")}, {std::string("B")});
  EXPECT_EQ(Walk(claims_, "EMC Receiver 1"), (Strings{"RIR1", "RIR2", "RIR1"}));
  ASSERT_TRUE(claims_.Eof());

  Table other_view(connection_);
  OpenByChart(other_view);
  Add(other_view, {{"Chart Number", "B"}, {"EMC Receiver 1", "RIR9"}});
  claims_.Next();  // from the last record read, which the new one follows
  ASSERT_FALSE(claims_.Eof());
  EXPECT_EQ(Receiver(claims_), "RIR9");
  claims_.First();
  EXPECT_EQ(Walk(claims_, "EMC Receiver 1"), (Strings{"RIR1", "RIR2", "RIR1", "RIR9"}));
}

TEST_F(SnapshotTest, OutsideASnapshotTheEndOfAWalkIsReadAgain) {
  claims_.SetRange({std::string("A")}, {std::string("B")});
  EXPECT_EQ(Walk(claims_, "EMC Receiver 1"), (Strings{"RIR1", "RIR2", "RIR1"}));
  Connection other;
  Reconnect(other);
  Query insert(other);
  insert.SetSql("INSERT INTO qzcla (\"Chart Number\", \"EMC Receiver 1\") VALUES ('B', 'RIR9')");
  insert.ExecSql();
  claims_.Next();
  ASSERT_FALSE(claims_.Eof());
  EXPECT_EQ(Receiver(claims_), "RIR9");
}

TEST_F(SnapshotTest, ANewRangeOrFilterIsSearchedAfresh) {
  ReadSnapshot snapshot(connection_);
  claims_.SetFilter("[EMC Receiver 1] = 'RIR2'");
  claims_.SetFiltered(true);
  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  EXPECT_EQ(Receiver(claims_), "RIR2");
  EXPECT_FALSE(claims_.FindKey({std::string("B")}));
  claims_.SetFiltered(false);
  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  EXPECT_EQ(Receiver(claims_), "RIR1");
  ASSERT_TRUE(claims_.FindKey({std::string("B")}));
  claims_.SetRange({std::string("C")}, {std::string("C")});
  EXPECT_FALSE(claims_.FindKey({std::string("B")}));
  claims_.CancelRange();
  claims_.SetIndexName("IDXRECEIVER1PROVIDER");
  ASSERT_TRUE(claims_.FindKey({std::string("RIR3")}));
  EXPECT_EQ(claims_.FieldByName("Chart Number").AsString(), "C");
}

TEST_F(SnapshotTest, OtherWorkstationsChangesShowAfterTheSnapshotIsRenewed) {
  ReadSnapshot snapshot(connection_);
  ASSERT_TRUE(claims_.FindKey({std::string("C")}));
  ChangeElsewhere("C", "RIR7");  // a reader never holds up a writer
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  // A search on a new key reads again, and by now from a newer snapshot.
  Table fresh(connection_);
  OpenByChart(fresh);
  ASSERT_TRUE(fresh.FindKey({std::string("C")}));
  EXPECT_EQ(Receiver(fresh), "RIR7");
}

TEST_F(SnapshotTest, AfterTheSnapshotEveryReadIsFresh) {
  {
    ReadSnapshot snapshot(connection_);
    ASSERT_TRUE(claims_.FindKey({std::string("C")}));
    EXPECT_EQ(Receiver(claims_), "RIR3");
  }
  ChangeElsewhere("C", "RIR8");
  ASSERT_TRUE(claims_.FindKey({std::string("C")}));
  EXPECT_EQ(Receiver(claims_), "RIR8");
}

TEST_F(SnapshotTest, TransactionsWritesAndFreeTablesWorkInsideASnapshot) {
  Connection folder;
  folder.SetPath(dir_.str());
  folder.Connect();
  folder.CreateTable({"qzccd", {{"N", FieldType::kInteger, 0}}, {}});

  ReadSnapshot outer(connection_);
  {
    ReadSnapshot inner(connection_);  // scopes nest
    ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  }
  Table custom(connection_);
  custom.SetTableName("qzccd");
  custom.Open();  // attaches its file
  Add(custom, {{"N", "1"}});

  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  connection_.BeginTransaction();
  claims_.Edit();
  claims_.FieldByName("EMC Receiver 1").SetString("RIR5");
  claims_.Post();
  connection_.Commit();

  Connection other;
  Reconnect(other);
  Query read(other);
  read.SetSql("SELECT \"EMC Receiver 1\" AS r FROM qzcla WHERE \"Chart Number\" = 'A' "
              "ORDER BY \"Claim Number\"");
  read.Open();
  EXPECT_EQ(read.FieldByName("r").AsString(), "RIR5");
  Query count(other);
  count.SetSql("SELECT count(*) AS n FROM qzccd");
  count.Open();
  EXPECT_EQ(count.FieldByName("n").AsInteger(), 1);
}

TEST_F(SnapshotTest, ASnapshotOutlivingItsConnectionEndsQuietly) {
  auto snapshot = std::make_unique<ReadSnapshot>(connection_);
  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  connection_.Disconnect();
  Reconnect(connection_);
  ReadSnapshot next(connection_);
  snapshot.reset();  // belongs to the old connection: the new snapshot stays
  Table again(connection_);
  OpenByChart(again);
  ASSERT_TRUE(again.FindKey({std::string("A")}));
  ASSERT_TRUE(again.FindKey({std::string("A")}));
  EXPECT_EQ(Receiver(again), "RIR1");
}

}  // namespace
}  // namespace emc::db::testing
