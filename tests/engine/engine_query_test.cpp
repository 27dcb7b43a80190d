// Queries: SQL with bound parameters, rows read like a table's, statements
// without rows, and the tables they reach.

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

using Strings = std::vector<std::string>;

// Claims are added in the order B, A, C, which is not chart order, so an ORDER BY has a visible
// effect. Only A and B have status 1, and only B has a creation date.
class QueryTest : public EngineTest {
 protected:
  QueryTest() {
    connection_.CreateTable(ClaimsTable());
    Table claims(connection_);
    claims.SetTableName("qzcla");
    claims.Open();
    Add(claims, {{"Chart Number", "B"}, {"Claim Status 1", "1"}, {"Amount", "12.5"}, {"Date Created", "1/2/2026"}});
    Add(claims, {{"Chart Number", "A"}, {"Claim Status 1", "1"}, {"Amount", "7"}});
    Add(claims, {{"Chart Number", "C"}, {"Claim Status 1", "2"}, {"Amount", "1"}});
  }

  // Starts again from First each time, so the same open query can be read column by column.
  static Strings Column(Query& query, const std::string& field) {
    Strings seen;
    for (query.First(); !query.Eof(); query.Next()) seen.push_back(query.FieldByName(field).AsString());
    return seen;
  }
};

TEST_F(QueryTest, BoundParametersAndBracketedNames) {
  Query query(connection_);
  // Names with spaces are quoted both with brackets and with double quotes. Status '1' together
  // with Amount > 0.5 selects A and B, and C is dropped by its status.
  query.SetSql(
      "SELECT [Chart Number], [Amount], \"Date Created\" FROM qzcla "
      "WHERE [Claim Status 1] = ? AND Amount > ? ORDER BY [Chart Number]");
  // Parameters are numbered from 1, and each carries its C++ type: a string here, a double next.
  query.Bind(1, std::string("1"));
  query.Bind(2, 0.5);
  query.Open();
  EXPECT_TRUE(query.active());
  EXPECT_FALSE(query.IsEmpty());
  // Field names are found regardless of case. Right after Open the query stands on the first row,
  // A.
  EXPECT_EQ(query.FieldByName("chart number").AsString(), "A");
  EXPECT_EQ(Column(query, "Chart Number"), (Strings{"A", "B"}));
  EXPECT_EQ(Column(query, "Amount"), (Strings{"7", "12.5"}));
  // A has no creation date and reads as empty. B's date, stored from 1/2/2026, reads back padded
  // to 01/02/2026.
  EXPECT_EQ(Column(query, "Date Created"), (Strings{"", "01/02/2026"}));
  // The result columns keep the types declared in the table: Amount is money and Date Created is a
  // date.
  EXPECT_EQ(query.fields()[1].type, FieldType::kMoney);
  EXPECT_EQ(query.fields()[2].type, FieldType::kDate);
  query.Close();
  EXPECT_FALSE(query.active());
}

TEST_F(QueryTest, AValueHoldingSqlIsOnlyData) {
  Query query(connection_);
  query.SetSql("SELECT count(*) AS n FROM qzcla WHERE [Chart Number] = ?");
  // Quote characters inside a bound value are matched as text, so neither string matches any chart
  // number and the count stays 0.
  query.Bind(1, std::string("x\" OR 1=1 --"));
  query.Open();
  EXPECT_EQ(query.FieldByName("n").AsInteger(), 0);
  query.Close();
  query.Bind(1, std::string("x' OR '1'='1"));
  query.Open();
  EXPECT_EQ(query.FieldByName("n").AsInteger(), 0);
}

TEST_F(QueryTest, EmptyResultAndExpressions) {
  Query query(connection_);
  // An aggregate over no rows still returns one row, whose null sum reads as 0.0.
  query.SetSql("SELECT sum(Amount) AS total, max([Chart Number]) AS top FROM qzcla WHERE 0");
  query.Open();
  EXPECT_FALSE(query.IsEmpty());  // one row of nulls
  EXPECT_EQ(query.FieldByName("total").AsFloat(), 0.0);
  // Calling Open again with new SQL replaces the result. An empty result still describes its
  // columns, as HasField shows.
  query.SetSql("SELECT * FROM qzcla WHERE [Claim Status 1] = '9'");
  query.Open();
  EXPECT_TRUE(query.IsEmpty());
  EXPECT_TRUE(query.Eof());
  EXPECT_TRUE(query.HasField("Claim Number"));
}

TEST_F(QueryTest, ExecSqlChangesRowsThatOpenTablesThenSee) {
  Table claims(connection_);
  claims.SetTableName("qzcla");
  claims.SetIndexName("IDXCHARTCASE");
  claims.Open();
  // On IDXCHARTCASE the cursor moves from A to B.
  claims.Next();  // reads ahead
  Query update(connection_);
  update.SetSql("UPDATE qzcla SET [Chart Number] = ? WHERE [Chart Number] = ?");
  update.Bind(1, std::string("Z"));
  update.Bind(2, std::string("C"));
  update.ExecSql();
  // "C" is no more; "Z" now sorts after the cursor and is met.
  EXPECT_EQ(Walk(claims, "Chart Number"), (Strings{"B", "Z"}));
  claims.First();
  EXPECT_EQ(Walk(claims, "Chart Number"), (Strings{"A", "B", "Z"}));
  // The DELETE has no parameters, so the two earlier bindings are cleared before it runs.
  update.ClearBindings();
  update.SetSql("DELETE FROM qzcla");
  update.ExecSql();
  EXPECT_TRUE(claims.IsEmpty());
}

TEST_F(QueryTest, CalculatedFieldsOnQueryRows) {
  Query query(connection_);
  query.SetSql("SELECT [Chart Number], Amount FROM qzcla ORDER BY Amount");
  // The callback runs for each row and reads that row's Amount. In the order 1, 7, 12.5 it gives
  // 2, 14 and 25.
  query.AddCalculatedField({"Doubled", FieldType::kFloat, 0}, [](DataSet& row) {
    return Value{row.FieldByName("Amount").AsFloat() * 2};
  });
  EXPECT_EQ(Column(query, "Doubled"), (Strings{"2", "14", "25"}));
}

TEST_F(QueryTest, Errors) {
  Query query(connection_);
  query.SetSql("SELECT * FROM qznothere");
  EngineError e = ExpectEngineError(kErrTableNotFound, [&] { query.Open(); });
  // The message of a missing-table error includes the number 7041.
  EXPECT_NE(std::string(e.what()).find("7041"), std::string::npos);
  query.SetSql("SELEC nonsense");
  ExpectEngineError(kErrSql, [&] { query.Open(); });
  query.SetSql("SELECT [No Such Column] FROM qzcla");
  ExpectEngineError(kErrSql, [&] { query.Open(); });
  // The failed Open leaves the query inactive, so moving it raises an error.
  ExpectEngineError(kErrNotActive, [&] { query.Next(); });
}

TEST_F(QueryTest, HiddenTablesAreOutOfReach) {
  Query query(connection_);
  // Every kind of statement on __users is refused with an SQL error, the main-qualified name
  // included. The table is also hidden from TableExists and from Table.
  for (const char* sql : {"SELECT * FROM __users", "UPDATE __users SET hash = ''",
                          "DELETE FROM __users", "DROP TABLE __users",
                          "SELECT name FROM main.__users"}) {
    query.SetSql(sql);
    ExpectEngineError(kErrSql, [&] { query.ExecSql(); });
  }
  EXPECT_FALSE(connection_.TableExists("__users"));
  Table users(connection_);
  users.SetTableName("__users");
  ExpectEngineError(kErrTableNotFound, [&] { users.Open(); });
  // The administrator still logs on: nothing was changed.
  Connection again;
  Reconnect(again);
  EXPECT_TRUE(again.connected());
}

}  // namespace
}  // namespace emc::db::testing
