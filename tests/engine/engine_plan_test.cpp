// The statements of a cursor walk, search and range on their index: SQLite's
// query plan for each shows no sort and no scan where a seek is asked for.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <set>

#include "engine/sqlite_connection.h"
#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

int CollectSql(unsigned /*type*/, void* context, void* stmt, void* /*sql*/) {
  auto* seen = static_cast<std::set<std::string>*>(context);
  seen->insert(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
  return 0;
}

std::string Plan(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr),
            SQLITE_OK)
      << sql;
  std::string plan;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    plan += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
    plan += "\n";
  }
  sqlite3_finalize(stmt);
  return plan;
}

class PlanTest : public EngineTest {};

TEST_F(PlanTest, WalksSearchesAndRangesSeekOnTheirIndex) {
  connection_.CreateTable(ClaimsTable());
  Table claims(connection_);
  claims.SetTableName("qzcla");
  claims.SetIndexName("IDXRECEIVER1PROVIDER");
  claims.Open();
  for (int i = 0; i < 300; ++i) {
    Add(claims, {{"Chart Number", "C" + std::to_string(i)},
                 {"EMC Receiver 1", "R" + std::to_string(i % 3)},
                 {"Provider", "P" + std::to_string(i % 4)},
                 {"Insurance Carrier 1", "I" + std::to_string(i % 5)},
                 {"Claim Status 1", i % 2 ? "1" : "2"}});
  }
  sqlite3* db = connection_.impl().Db().handle();
  Query analyze(connection_);
  analyze.SetSql("ANALYZE");
  analyze.ExecSql();

  std::set<std::string> statements;
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &CollectSql, &statements);
  claims.SetFilter("Insurance 1 Paid = .F.");  // a filter on no key field
  claims.SetFiltered(true);
  for (claims.First(); !claims.Eof(); claims.Next()) {
  }
  claims.FindKey({std::string("R1")});
  claims.FindKey({std::string("R1"), std::string("P2"), std::string("I3")});
  claims.SetRange({std::string("R1")}, {std::string("R2")});
  for (; !claims.Eof(); claims.Next()) {
  }
  claims.Last();
  claims.SetRange({std::string("R1"), std::string("P1")}, {std::string("R1"), std::string("P3")});
  for (; !claims.Eof(); claims.Next()) {
  }
  claims.Last();
  sqlite3_trace_v2(db, 0, nullptr, nullptr);

  int seeks = 0;
  for (const std::string& sql : statements) {
    if (sql.find("\"qzcla$IDXRECEIVER1PROVIDER\"") == std::string::npos) continue;
    const std::string plan = Plan(db, sql);
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << plan;
    EXPECT_NE(plan.find("USING INDEX qzcla$IDXRECEIVER1PROVIDER"), std::string::npos)
        << sql << "\n" << plan;
    // Every statement that continues from a place, looks up a key or keeps
    // to a range seeks instead of scanning.
    if (sql.find("'') > ?") != std::string::npos || sql.find("'') = ?") != std::string::npos ||
        sql.find("'') >= ?") != std::string::npos || sql.find("rowid > ?") != std::string::npos) {
      EXPECT_NE(plan.find("SEARCH"), std::string::npos) << sql << "\n" << plan;
      ++seeks;
    }
  }
  EXPECT_GE(seeks, 6);
}

}  // namespace
}  // namespace emc::db::testing
