// Editing: edit, append, post, cancel, delete, the "Date Modified" stamp,
// conflicts with another connection, unique keys and transactions.

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

using Strings = std::vector<std::string>;

// A fixed time, so the Date Modified stamps can be compared exactly.
const base::DateTime kClock{base::Date{2026, 3, 4}, 5, 6, 7, 890};

class EditTest : public EngineTest {
 protected:
  // Three claims, A, B and C, are posted under the fixed clock, and IDXCHARTCASE orders them by
  // Chart Number.
  EditTest() : claims_(connection_) {
    connection_.CreateTable(ClaimsTable());
    // SetClock replaces the time source used for the Date Modified stamp.
    connection_.SetClock([] { return kClock; });
    claims_.SetTableName("qzcla");
    claims_.SetIndexName("IDXCHARTCASE");
    claims_.Open();
    for (const char* chart : {"A", "B", "C"}) Add(claims_, {{"Chart Number", chart}});
  }

  Field F(const char* name) { return claims_.FieldByName(name); }

  Table claims_;
};

TEST_F(EditTest, AppendPostsAndStandsOnTheNewRecord) {
  claims_.Append();
  EXPECT_EQ(claims_.state(), DataSetState::kInsert);
  EXPECT_TRUE(F("Chart Number").IsNull());
  F("Chart Number").SetString("AA");
  F("Amount").SetFloat(12.34);
  claims_.Post();
  EXPECT_EQ(claims_.state(), DataSetState::kBrowse);
  EXPECT_EQ(F("Chart Number").AsString(), "AA");
  // The auto-increment number follows the three fixture rows, giving 4.
  EXPECT_EQ(F("Claim Number").AsInteger(), 4);  // given by the engine
  EXPECT_EQ(F("Amount").AsString(), "12.34");
  // AA sorts between A and B in the chart index.
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"AA", "B", "C"}));
  EXPECT_EQ(claims_.RecordCount(), 4);
}

TEST_F(EditTest, InsertIsAppend) {
  // Insert places the row where its key sorts, as Append does, so "0" comes before "A".
  claims_.Insert();
  F("Chart Number").SetString("0");
  claims_.Post();
  EXPECT_EQ(All(claims_, "Chart Number"), (Strings{"0", "A", "B", "C"}));
}

TEST_F(EditTest, EditWritesOnlyTheChangedFields) {
  ASSERT_TRUE(claims_.FindKey({std::string("B")}));
  Table other(connection_);
  other.SetTableName("qzcla");
  other.SetIndexName("IDXCHARTCASE");
  other.Open();
  ASSERT_TRUE(other.FindKey({std::string("B")}));

  // Two tables on one connection edit different fields of the same record. The second Post keeps
  // P1, because only changed fields are written.
  claims_.Edit();
  other.Edit();
  claims_.FieldByName("Provider").SetString("P1");
  other.FieldByName("Insurance Carrier 1").SetString("I1");
  claims_.Post();
  other.Post();  // a different field: no conflict, and P1 stays
  ASSERT_TRUE(claims_.FindKey({std::string("B")}));
  EXPECT_EQ(F("Provider").AsString(), "P1");
  EXPECT_EQ(F("Insurance Carrier 1").AsString(), "I1");
}

TEST_F(EditTest, PostRefusesWhenAnotherConnectionChangedTheField) {
  Connection second;
  Reconnect(second);
  Table theirs(second);
  theirs.SetTableName("qzcla");
  theirs.SetIndexName("IDXCHARTCASE");
  theirs.Open();

  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  ASSERT_TRUE(theirs.FindKey({std::string("A")}));
  claims_.Edit();
  theirs.Edit();
  theirs.FieldByName("Provider").SetString("THEIR");
  theirs.Post();
  F("Provider").SetString("MINE");
  // The other connection changed the same field after this Edit read it. Post is refused with a
  // message holding 5073, and the data set stays in edit state.
  EngineError e = ExpectEngineError(kErrRecordChanged, [&] { claims_.Post(); });
  EXPECT_NE(std::string(e.what()).find("5073"), std::string::npos);
  EXPECT_EQ(claims_.state(), DataSetState::kEdit);  // still editing
  claims_.Cancel();
  // Edit reads the record again; then the post goes through.
  claims_.Edit();
  EXPECT_EQ(F("Provider").AsString(), "THEIR");
  F("Provider").SetString("MINE");
  claims_.Post();
  ASSERT_TRUE(theirs.FindKey({std::string("A")}));
  EXPECT_EQ(theirs.FieldByName("Provider").AsString(), "MINE");
}

TEST_F(EditTest, EditOfARecordDeletedMeanwhileIsRecordChanged) {
  Table other(connection_);
  other.SetTableName("qzcla");
  other.SetIndexName("IDXCHARTCASE");
  other.Open();
  ASSERT_TRUE(claims_.FindKey({std::string("C")}));
  ASSERT_TRUE(other.FindKey({std::string("C")}));
  // The record is deleted through another table, so Edit finds it gone when reading it again.
  other.Delete();
  ExpectEngineError(kErrRecordChanged, [&] { claims_.Edit(); });
}

TEST_F(EditTest, CancelRestoresTheRecord) {
  ASSERT_TRUE(claims_.FindKey({std::string("B")}));
  claims_.Edit();
  F("Chart Number").SetString("Z");
  claims_.Cancel();
  EXPECT_EQ(F("Chart Number").AsString(), "B");
  EXPECT_EQ(claims_.state(), DataSetState::kBrowse);
  claims_.Append();
  F("Chart Number").SetString("Q");
  // Cancelling an append returns to the record that was current before it, B, and adds nothing.
  claims_.Cancel();
  EXPECT_EQ(F("Chart Number").AsString(), "B");  // back where it stood
  EXPECT_EQ(claims_.RecordCount(), 3);
}

TEST_F(EditTest, MovingWhileEditingPostsTheChanges) {
  claims_.First();
  claims_.Edit();
  F("Provider").SetString("P9");
  // Moving the cursor posts the pending edit and returns to browse state.
  claims_.Next();
  EXPECT_EQ(claims_.state(), DataSetState::kBrowse);
  EXPECT_EQ(F("Chart Number").AsString(), "B");
  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  EXPECT_EQ(F("Provider").AsString(), "P9");
}

TEST_F(EditTest, WrongStatesAreErrors) {
  // Post and setting a field need edit or insert state, and Edit during an insert is refused. A
  // range that holds no rows leaves no current record for Edit or Delete.
  ExpectEngineError(kErrWrongState, [&] { claims_.Post(); });
  ExpectEngineError(kErrWrongState, [&] { F("Provider").SetString("X"); });
  claims_.Append();
  ExpectEngineError(kErrWrongState, [&] { claims_.Edit(); });
  claims_.Cancel();
  claims_.SetRange({std::string("X")}, {std::string("Y")});
  ExpectEngineError(kErrNoCurrentRecord, [&] { claims_.Edit(); });
  ExpectEngineError(kErrNoCurrentRecord, [&] { claims_.Delete(); });
}

TEST_F(EditTest, DeleteMovesToTheNextRecord) {
  ASSERT_TRUE(claims_.FindKey({std::string("B")}));
  claims_.Delete();
  // After B is deleted the cursor stands on C. Deleting C, the last record, leaves it at Eof.
  EXPECT_EQ(F("Chart Number").AsString(), "C");
  EXPECT_FALSE(claims_.Eof());
  claims_.Delete();  // the last one: the cursor is at the end
  EXPECT_TRUE(claims_.Eof());
  EXPECT_EQ(All(claims_, "Chart Number"), (Strings{"A"}));
  claims_.First();
  claims_.Delete();
  EXPECT_TRUE(claims_.IsEmpty());
  EXPECT_TRUE(claims_.Eof());
}

TEST_F(EditTest, DeleteEverythingInALoop) {
  claims_.First();
  while (!claims_.Eof()) claims_.Delete();
  EXPECT_TRUE(claims_.IsEmpty());
}

TEST_F(EditTest, PostStampsDateModifiedUnlessTold) {
  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  // Append stamped the fixture clock's time.
  EXPECT_EQ(F("Date Modified").AsDateTime(), kClock);  // stamped when appended
  connection_.SetClock([] { return base::DateTime{base::Date{2027, 1, 2}, 3, 4, 5, 6}; });
  claims_.Edit();
  claims_.Post();  // stamps even when nothing else changed
  EXPECT_EQ(F("Date Modified").AsDateTime(), (base::DateTime{base::Date{2027, 1, 2}, 3, 4, 5, 6}));

  // With stamping off, Post keeps the old stamp, the field can be set by hand, and a new record
  // leaves it null.
  claims_.SetStampsDateModified(false);
  connection_.SetClock([] { return base::DateTime{base::Date{2030, 1, 1}}; });
  claims_.Edit();
  F("Provider").SetString("P");
  claims_.Post();
  EXPECT_EQ(F("Date Modified").AsDateTime(), (base::DateTime{base::Date{2027, 1, 2}, 3, 4, 5, 6}));
  claims_.Edit();
  F("Date Modified").SetString("05/06/2001 07:08:09");
  claims_.Post();
  EXPECT_EQ(F("Date Modified").AsString(), "05/06/2001 07:08:09");
  claims_.Append();
  claims_.Post();
  EXPECT_TRUE(F("Date Modified").IsNull());
}

TEST_F(EditTest, TableWithoutDateModifiedPostsPlainly) {
  // This table has no Date Modified field, and Post still succeeds.
  TableDef def{"qznotes", {{"Code", FieldType::kText, 5}, {"Note", FieldType::kMemo, 0}}, {}};
  connection_.CreateTable(def);
  Table notes(connection_);
  notes.SetTableName("qznotes");
  notes.Open();
  Add(notes, {{"Code", "X"}, {"Note", "  two  lines\nhere  "}});
  EXPECT_EQ(notes.FieldByName("Note").AsString(), "  two  lines\nhere  ");  // memo keeps blanks
}

TEST_F(EditTest, UniqueIndexRefusesADuplicateKey) {
  TableDef def{"qzecr",
               {{"Code", FieldType::kText, 5}, {"Name", FieldType::kText, 30}},
               {{"PRIMARY", "CODE", true}, {"IDXNAME", "NAME", false}}};
  connection_.CreateTable(def);
  Table receivers(connection_);
  receivers.SetTableName("QZECR");
  receivers.SetIndexName("PRIMARY");
  receivers.Open();
  Add(receivers, {{"Code", "RIR1"}, {"Name", "Indiana"}});
  receivers.Append();
  // Trailing blanks do not make a new key, so "RIR1   " collides with RIR1.
  receivers.FieldByName("Code").SetString("RIR1   ");
  EngineError e = ExpectEngineError(kErrKeyViolation, [&] { receivers.Post(); });
  EXPECT_NE(std::string(e.what()).find("5070"), std::string::npos);
  // The refused post stays in insert state, so the key can be corrected and posted again.
  EXPECT_EQ(receivers.state(), DataSetState::kInsert);
  receivers.FieldByName("Code").SetString("RIR2");
  receivers.Post();
  EXPECT_EQ(receivers.RecordCount(), 2);
}

TEST_F(EditTest, RollbackUndoesThePostsOfEveryDataSet) {
  Table other(connection_);
  other.SetTableName("qzcla");
  other.Open();
  // The transaction covers both tables on the connection. Rollback undoes two appends and one
  // edit, taking 5 rows back to 3 with Provider empty.
  connection_.BeginTransaction();
  EXPECT_TRUE(connection_.InTransaction());
  Add(claims_, {{"Chart Number", "T1"}});
  Add(other, {{"Chart Number", "T2"}});
  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  claims_.Edit();
  F("Provider").SetString("PX");
  claims_.Post();
  EXPECT_EQ(claims_.RecordCount(), 5);
  connection_.Rollback();
  EXPECT_FALSE(connection_.InTransaction());
  EXPECT_EQ(All(claims_, "Chart Number"), (Strings{"A", "B", "C"}));
  EXPECT_EQ(All(claims_, "Provider"), (Strings{"", "", ""}));

  connection_.BeginTransaction();
  Add(claims_, {{"Chart Number", "T3"}});
  // Commit makes T3 visible to the other table. A second Commit with no open transaction is
  // kErrWrongState.
  connection_.Commit();
  EXPECT_EQ(All(other, "Chart Number"), (Strings{"A", "B", "C", "T3"}));
  ExpectEngineError(kErrWrongState, [&] { connection_.Commit(); });
}

TEST_F(EditTest, AssignCopiesAFieldAcrossDataSets) {
  TableDef def{"qzcopy",
               {{"Chart", FieldType::kText, 3}, {"When", FieldType::kDate, 0}, {"Amount", FieldType::kText, 10}},
               {}};
  connection_.CreateTable(def);
  Table copy(connection_);
  copy.SetTableName("qzcopy");
  copy.Open();
  ASSERT_TRUE(claims_.FindKey({std::string("A")}));
  claims_.Edit();
  F("Chart Number").SetString("ABCDEFG");
  // The date text is read month first, giving 2026-07-04.
  F("Date Created").SetString("7/4/2026");
  F("Amount").SetFloat(99.5);
  claims_.Post();
  copy.Append();
  // Assign converts each value: text is cut to the target's size of 3, a date is copied, and the
  // float becomes the text "99.5".
  copy.FieldByName("Chart").Assign(F("Chart Number"));  // cut to 3
  copy.FieldByName("When").Assign(F("Date Created"));
  copy.FieldByName("Amount").Assign(F("Amount"));  // number into text
  copy.Post();
  EXPECT_EQ(copy.FieldByName("Chart").AsString(), "ABC");
  EXPECT_EQ(copy.FieldByName("When").AsDate(), (base::Date{2026, 7, 4}));
  EXPECT_EQ(copy.FieldByName("Amount").AsString(), "99.5");
}

}  // namespace
}  // namespace emc::db::testing
