// Table cursors: indexes, key search, ranges, several data sets on one
// table, and the live walk.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

using Strings = std::vector<std::string>;

// Each test gets a fresh claims table, opened through claims_ with no index, so records come back
// in append order until a test sets an index, range or filter.
class TableTest : public EngineTest {
 protected:
  // CreateTable must run before Open, since opening a name that matches no table raises
  // kErrTableNotFound.
  TableTest() : claims_(connection_) {
    connection_.CreateTable(ClaimsTable());
    claims_.SetTableName("qzcla.adt");
    claims_.Open();
  }

  // Claims by chart, case, receiver, provider and carrier.
  void AddClaims(const std::vector<std::array<std::string, 5>>& rows) {
    // Each row is appended and posted on its own through Add, which writes every value as text;
    // Claim Number is never set, so the auto-increment fills it.
    for (const auto& r : rows) {
      Add(claims_, {{"Chart Number", r[0]},
                    {"Case Number", r[1]},
                    {"EMC Receiver 1", r[2]},
                    {"Provider", r[3]},
                    {"Insurance Carrier 1", r[4]}});
    }
  }

  Table claims_;
};

// Eof is already true before any move, and a field reads as empty text, not as an error.
TEST_F(TableTest, EmptyTableIsEmptyAndAtEof) {
  EXPECT_TRUE(claims_.IsEmpty());
  EXPECT_TRUE(claims_.Eof());
  EXPECT_EQ(claims_.RecordCount(), 0);
  EXPECT_EQ(claims_.FieldByName("Chart Number").AsString(), "");
}

// Append order gives charts C, A, B, and Claim Number counts 1, 2, 3 along that same order.
TEST_F(TableTest, NaturalOrderIsAppendOrderAndAutoIncrementCounts) {
  AddClaims({{"C", "1", "", "", ""}, {"A", "2", "", "", ""}, {"B", "3", "", "", ""}});
  EXPECT_EQ(All(claims_, "Chart Number"), (Strings{"C", "A", "B"}));
  EXPECT_EQ(All(claims_, "Claim Number"), (Strings{"1", "2", "3"}));
  EXPECT_EQ(claims_.RecordCount(), 3);
}

// Records sort by chart, then by case; the empty chart comes before "A", and within chart A the
// empty case comes before 3 and 9.
TEST_F(TableTest, IndexOrdersRecordsAndEmptyKeysComeFirst) {
  AddClaims({{"B", "2", "", "", ""},
             {"A", "9", "", "", ""},
             {"", "1", "", "", ""},
             {"A", "", "", "", ""},
             {"A", "3", "", "", ""}});
  claims_.SetIndexName("IDXCHARTCASE");
  claims_.First();
  Strings seen;
  for (; !claims_.Eof(); claims_.Next()) {
    seen.push_back(claims_.FieldByName("Chart Number").AsString() + "/" +
                   claims_.FieldByName("Case Number").AsString());
  }
  EXPECT_EQ(seen, (Strings{"/1", "A/", "A/3", "A/9", "B/2"}));
}

// IndexFields reports the fields as the table declares them, not in the upper case of the index
// definition; an empty name leaves no index, and on an open table an unknown name raises
// kErrUnknownIndex at once.
TEST_F(TableTest, IndexNamesMatchWhateverTheirLetterCase) {
  for (const char* name : {"idxReceiver1Provider", "IDXRECEIVER1PROVIDER", "IdxReceiver1provider"}) {
    claims_.SetIndexName(name);
    EXPECT_EQ(claims_.IndexFields(), (Strings{"EMC Receiver 1", "Provider", "Insurance Carrier 1"}));
  }
  claims_.SetIndexName("Primary");
  EXPECT_EQ(claims_.IndexFields(), (Strings{"Claim Number"}));
  claims_.SetIndexName("");
  EXPECT_TRUE(claims_.IndexFields().empty());
  ExpectEngineError(kErrUnknownIndex, [&] { claims_.SetIndexName("IDXNOSUCH"); });
}

// Before Open an unknown index name is accepted; Open checks it, throws and leaves the table
// inactive.
TEST_F(TableTest, UnknownIndexAtOpenIsAnError) {
  Table other(connection_);
  other.SetTableName("qzcla");
  other.SetIndexName("idxMissing");
  ExpectEngineError(kErrUnknownIndex, [&] { other.Open(); });
  EXPECT_FALSE(other.active());
}

TEST_F(TableTest, TableNameIgnoresCaseAndExtension) {
  for (const char* name : {"QZCLA", "qzcla", "QzCla.ADT"}) {
    Table t(connection_);
    t.SetTableName(name);
    t.Open();
    EXPECT_TRUE(t.active()) << name;
    EXPECT_TRUE(connection_.TableExists(name)) << name;
  }
  Table missing(connection_);
  missing.SetTableName("qznope.adt");
  ExpectEngineError(kErrTableNotFound, [&] { missing.Open(); });
  EXPECT_FALSE(connection_.TableExists("qznope"));
}

TEST_F(TableTest, KeySearchWithOneAndTwoValues) {
  AddClaims({{"B", "2", "R1", "P1", "I1"},
             {"A", "7", "R1", "P1", "I1"},
             {"A", "3", "R1", "P1", "I1"},
             {"AB", "1", "R1", "P1", "I1"}});
  claims_.SetIndexName("idxChartCase");
  struct Case {
    std::vector<Value> key;
    bool found;
    std::string chart_case;  // where the cursor stands after the search
  };
  // The rows run in order on one cursor, so each failed search expects the record where the last
  // successful one left it, AB/1; reordering the rows changes that. "A" alone stops on A/3, the
  // first A record, and both the text "7" and the double 2.0 match the integer case number.
  const std::vector<Case> cases = {
      {{std::string("A")}, true, "A/3"},           // first of the key in index order
      {{std::string("A       ")}, true, "A/3"},    // trailing blanks do not count
      {{std::string("A"), std::int64_t{7}}, true, "A/7"},
      {{std::string("A"), std::string("7")}, true, "A/7"},  // text for a number field
      {{std::string("AB")}, true, "AB/1"},
      {{std::string("A"), std::int64_t{5}}, false, "AB/1"},  // cursor stays
      {{std::string("C")}, false, "AB/1"},
      {{std::string("B"), 2.0}, true, "B/2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(claims_.FindKey(c.key), c.found) << c.chart_case;
    EXPECT_EQ(claims_.FieldByName("Chart Number").AsString() + "/" +
                  claims_.FieldByName("Case Number").AsString(),
              c.chart_case);
  }
  // The walk goes on from the found record.
  ASSERT_TRUE(claims_.FindKey({std::string("A"), std::int64_t{7}}));
  // The walk carries on from A/7, so A/3, which sorts before it, is not met again.
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"A", "AB", "B"}));
}

// AtKey compares the current record with a key without moving, so AtKey with Next reads exactly
// the records of one key: A/3 and A/7, stopping at AB because "AB" does not match "A". The cursor
// is then on AB/1.
TEST_F(TableTest, AtKeyTellsWhereTheRecordsOfASearchedKeyEnd) {
  AddClaims({{"A", "3", "R1", "P1", "I1"},
             {"A", "7", "R2", "P1", "I1"},
             {"AB", "1", "R3", "P1", "I1"}});
  claims_.SetIndexName("idxChartCase");
  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  Strings receivers;
  for (; claims_.AtKey({std::string("A ")}); claims_.Next()) {  // compared as FindKey compares
    receivers.push_back(claims_.FieldByName("EMC Receiver 1").AsString());
  }
  EXPECT_EQ(receivers, (Strings{"R1", "R2"}));
  EXPECT_TRUE(claims_.AtKey({std::string("AB"), std::int64_t{1}}));
  EXPECT_FALSE(claims_.AtKey({std::string("AB"), std::int64_t{2}}));
  // Next from the last record sets Eof while the record stays readable, and AtKey then answers
  // false whatever the record holds.
  claims_.Next();
  ASSERT_TRUE(claims_.Eof());
  EXPECT_FALSE(claims_.AtKey({std::string("AB")}));  // past the last record
}

// Without an index FindKey raises kErrUnknownIndex; with IDXCHARTCASE, text that is no integer for
// the case raises kErrTypeMismatch, and three values for two index fields raise kErrWrongState.
TEST_F(TableTest, KeySearchErrors) {
  AddClaims({{"A", "1", "", "", ""}});
  ExpectEngineError(kErrUnknownIndex, [&] { claims_.FindKey({std::string("A")}); });
  claims_.SetIndexName("IDXCHARTCASE");
  ExpectEngineError(kErrTypeMismatch, [&] { claims_.FindKey({std::string("A"), std::string("x")}); });
  ExpectEngineError(kErrWrongState, [&] {
    claims_.FindKey({std::string("A"), std::int64_t{1}, std::int64_t{2}});
  });
}

// The padded bounds compare as "A" and "B", and both ends count, so BA, which sorts after B, falls
// outside, as do "" and "0", which sort before A.
TEST_F(TableTest, FixedLengthTextRangeTakesShortAndLongerCodes) {
  AddClaims({{"A", "1", "", "", ""},
             {"AB", "1", "", "", ""},
             {"B", "1", "", "", ""},
             {"BA", "1", "", "", ""},
             {"", "1", "", "", ""},
             {"0", "1", "", "", ""}});
  claims_.SetIndexName("IDXCHARTCASE");
  claims_.SetRange({std::string("A       ")}, {std::string("B       ")});
  // Walk does not call First, so SetRange leaves the cursor on the first record in range.
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"A", "AB", "B"}));
  EXPECT_EQ(claims_.RecordCount(), 3);
  claims_.CancelRange();
  EXPECT_EQ(claims_.RecordCount(), 6);
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"", "0", "A", "AB", "B", "BA"}));
}

// Index order is E (R0), D (R1 P1 I1), B (R1 P1 I2), A (R1 P2), C (R2). R1 alone takes D, B, A; R1
// with P1 takes D, B; from R1/P1/I2 up to R2 takes B, A, C, because the one-value high bound takes
// every R2 record.
TEST_F(TableTest, RangeOnLeadingFieldsOfALongerIndex) {
  AddClaims({{"A", "1", "R1", "P2", "I1"},
             {"B", "2", "R1", "P1", "I2"},
             {"C", "3", "R2", "P1", "I1"},
             {"D", "4", "R1", "P1", "I1"},
             {"E", "5", "R0", "P1", "I1"}});
  claims_.SetIndexName("IDXRECEIVER1PROVIDER");
  claims_.SetRange({std::string("R1")}, {std::string("R1")});
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"D", "B", "A"}));
  claims_.SetRange({std::string("R1"), std::string("P1")}, {std::string("R1"), std::string("P1")});
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"D", "B"}));
  claims_.SetRange({std::string("R1"), std::string("P1"), std::string("I2")},
                   {std::string("R2")});
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"B", "A", "C"}));
  claims_.Last();
  EXPECT_EQ(claims_.FieldByName("Chart Number").AsString(), "C");
  EXPECT_FALSE(claims_.Eof());
  claims_.Next();
  EXPECT_TRUE(claims_.Eof());
  EXPECT_EQ(claims_.FieldByName("Chart Number").AsString(), "C");  // stays on the last
  // A key search keeps to the range.
  EXPECT_FALSE(claims_.FindKey({std::string("R0")}));
  EXPECT_TRUE(claims_.FindKey({std::string("R1"), std::string("P2")}));
  // An empty range.
  claims_.SetRange({std::string("R5")}, {std::string("R9")});
  EXPECT_TRUE(claims_.Eof());
  EXPECT_TRUE(claims_.IsEmpty());
  // Changing the index cancels the range.
  claims_.SetIndexName("IDXCHARTCASE");
  EXPECT_EQ(All(claims_, "Chart Number"), (Strings{"A", "B", "C", "D", "E"}));
}

// Each cursor on the file keeps its own index, range, filter and position: by_receiver walks the
// R1 range, B then C, while by_chart, filtered to provider P1, walks A then B.
TEST_F(TableTest, SeveralDataSetsOnOneTableAreIndependent) {
  AddClaims({{"A", "1", "R2", "P1", "I1"}, {"B", "2", "R1", "P1", "I1"}, {"C", "3", "R1", "P2", "I1"}});
  Table by_receiver(connection_), by_chart(connection_);
  by_receiver.SetTableName("qzcla");
  by_receiver.SetIndexName("IDXRECEIVER1PROVIDER");
  by_receiver.Open();
  by_chart.SetTableName("QZCLA.ADT");
  by_chart.SetIndexName("IDXCHARTCASE");
  by_chart.Open();
  by_receiver.SetRange({std::string("R1")}, {std::string("R1")});
  by_chart.SetFilter("Provider = \"P1\"");
  by_chart.SetFiltered(true);

  // Neither cursor was moved with First: setting a range, or switching filtering on, puts it on
  // its first record.
  EXPECT_EQ(by_receiver.FieldByName("Chart Number").AsString(), "B");
  EXPECT_EQ(by_chart.FieldByName("Chart Number").AsString(), "A");
  by_receiver.Next();
  EXPECT_EQ(by_receiver.FieldByName("Chart Number").AsString(), "C");
  EXPECT_EQ(by_chart.FieldByName("Chart Number").AsString(), "A");
  by_chart.Next();
  EXPECT_EQ(by_chart.FieldByName("Chart Number").AsString(), "B");
  by_chart.Next();
  EXPECT_TRUE(by_chart.Eof());
  EXPECT_FALSE(by_receiver.Eof());
  EXPECT_EQ(All(claims_, "Chart Number"), (Strings{"A", "B", "C"}));  // no index, no filter

  // GotoCurrent stands on the other's record under its own index.
  by_receiver.First();  // B
  // claims_ keeps its own append order, so from B it goes on to C and then to Eof.
  claims_.GotoCurrent(by_receiver);
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"B", "C"}));
}

// When seen reaches 5, 10, 15, 20 and 25, another cursor appends a NEW record with the walked key,
// which comes after every existing record of that key and so lies ahead of the cursor, and an OLD
// one with R0, which sorts before it; the 40 originals plus the 5 NEW records make 45.
TEST_F(TableTest, WalkMeetsRecordsAppendedBehindTheCursor) {
  // A claim split appends claims with the same receiver, provider and
  // carrier while the claims are walked; the walk must meet them.
  for (int i = 0; i < 40; ++i) {
    AddClaims({{"C" + std::to_string(i), std::to_string(i), "R1", "P1", "I1"}});
  }
  Table walk(connection_), appender(connection_);
  walk.SetTableName("qzcla");
  walk.SetIndexName("IDXRECEIVER1PROVIDER");
  walk.Open();
  appender.SetTableName("qzcla");
  appender.Open();
  int seen = 0, appended = 0;
  for (walk.First(); !walk.Eof(); walk.Next()) {
    ++seen;
    if (seen % 5 == 0 && appended < 5) {
      Add(appender, {{"Chart Number", "NEW" + std::to_string(appended)},
                     {"EMC Receiver 1", "R1"}, {"Provider", "P1"}, {"Insurance Carrier 1", "I1"}});
      // And one that sorts before the cursor: not met.
      Add(appender, {{"Chart Number", "OLD" + std::to_string(appended)},
                     {"EMC Receiver 1", "R0"}});
      ++appended;
    }
  }
  EXPECT_EQ(seen, 45);
}

// Next moves walk to C101, possibly fetching later records; remover then deletes C105. The walk
// from C101 must still skip it: the 29 records from C101 on, less C105, make 28.
TEST_F(TableTest, WalkSkipsRecordsDeletedAheadByAnotherDataSet) {
  for (int i = 0; i < 30; ++i) AddClaims({{"C" + std::to_string(100 + i), "1", "", "", ""}});
  Table walk(connection_), remover(connection_);
  walk.SetTableName("qzcla");
  walk.SetIndexName("IDXCHARTCASE");
  walk.Open();
  remover.SetTableName("qzcla");
  remover.SetIndexName("IDXCHARTCASE");
  remover.Open();
  walk.Next();  // reads ahead
  ASSERT_TRUE(remover.FindKey({std::string("C105")}));
  remover.Delete();
  Strings seen = Walk(walk, "Chart Number");
  EXPECT_EQ(seen.size(), 28u);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "C105"), 0);
}

// i % 3 and i % 2 give six receiver and provider pairs of about 167 records each, so most steps go
// between equal keys; unique claim numbers show that no record is skipped or repeated, and sorted
// keys show that index order holds.
TEST_F(TableTest, LongWalkInIndexOrderSeesEveryRecordOnce) {
  // Many equal keys: the walk resumes by rowid within a key.
  connection_.BeginTransaction();
  for (int i = 0; i < 1000; ++i) {
    AddClaims({{"C" + std::to_string(i % 7), std::to_string(i), "R" + std::to_string(i % 3),
                "P" + std::to_string(i % 2), "I"}});
  }
  connection_.Commit();
  claims_.SetIndexName("IDXRECEIVER1PROVIDER");
  Strings keys;
  std::set<std::string> claim_numbers;
  for (claims_.First(); !claims_.Eof(); claims_.Next()) {
    keys.push_back(claims_.FieldByName("EMC Receiver 1").AsString() +
                   claims_.FieldByName("Provider").AsString());
    claim_numbers.insert(claims_.FieldByName("Claim Number").AsString());
  }
  EXPECT_EQ(keys.size(), 1000u);
  EXPECT_EQ(claim_numbers.size(), 1000u);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

// After Close, moves and value reads raise kErrNotActive, but FieldByName still resolves names: a
// known name succeeds until AsString, while an unknown one raises kErrUnknownField.
TEST_F(TableTest, ClosedTableRefusesCursorWork) {
  claims_.Close();
  ExpectEngineError(kErrNotActive, [&] { claims_.First(); });
  ExpectEngineError(kErrNotActive, [&] { claims_.FieldByName("Chart Number").AsString(); });
  ExpectEngineError(kErrUnknownField, [&] { claims_.FieldByName("No Such Field"); });
}

// Open then raises kErrNotActive because the connection itself is no longer connected.
TEST_F(TableTest, DisconnectClosesTheTables) {
  connection_.Disconnect();
  EXPECT_FALSE(claims_.active());
  ExpectEngineError(kErrNotActive, [&] { claims_.Open(); });
}

}  // namespace
}  // namespace emc::db::testing
