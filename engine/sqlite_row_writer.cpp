/*
 * Builds and runs the single-row SQL for a table described by a TableLayout. InsertRow and
 * UpdateRow put the statement text together from the quoted names of the given fields, take it
 * from the connection's statement cache and bind the values by numbered slot; DeleteRow uses one
 * fixed statement per table. Every run goes through StatementUse, so each statement is reset and
 * its bindings dropped by the time the function returns.
 */
#include "engine/sqlite_row_writer.h"

#include <sqlite3.h>

#include "engine/sqlite_database.h"

namespace emc::db {

namespace {

// Numbered SQL parameter text: 3 gives "?3".
std::string Slot(size_t n) { return "?" + std::to_string(n); }

}  // namespace

std::int64_t InsertRow(SqliteDatabase& db, const TableLayout& layout,
                       const std::vector<ColumnValue>& set) {
  std::string sql = "INSERT INTO " + layout.qualified;
  if (set.empty()) {
    sql += " DEFAULT VALUES";
  } else {
    std::string columns, slots;
    for (size_t i = 0; i < set.size(); ++i) {
      if (i > 0) {
        columns += ", ";
        slots += ", ";
      }
      columns += layout.quoted_fields[set[i].field];
      slots += Slot(i + 1);
    }
    sql += " (" + columns + ") VALUES (" + slots + ")";
  }
  // The text differs with the set of fields written, so each combination of fields becomes its own
  // cached statement.
  StatementUse insert(db, db.Cached(sql));
  for (size_t i = 0; i < set.size(); ++i) {
    BindFieldValue(insert.get(), static_cast<int>(i + 1), layout.fields[set[i].field].type,
                   set[i].value);
  }
  insert.Step("Appending to table " + layout.name);
  return sqlite3_last_insert_rowid(db.handle());
}

bool UpdateRow(SqliteDatabase& db, const TableLayout& layout, std::int64_t rowid,
               const std::vector<ColumnValue>& set, const std::vector<ColumnValue>& expected) {
  std::string sql = "UPDATE " + layout.qualified + " SET ";
  // Slots run on through SET, then the rowid, then the checks: two fields set and one expected
  // give ?1 and ?2 for SET, ?3 for the rowid and ?4 for the check.
  size_t slot = 0;
  for (size_t i = 0; i < set.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += layout.quoted_fields[set[i].field] + " = " + Slot(++slot);
  }
  sql += " WHERE rowid = " + Slot(++slot);
  for (const ColumnValue& c : expected) {
    const std::string& column = layout.quoted_fields[c.field];
    const FieldType type = layout.fields[c.field].type;
    // Text was read without trailing blanks and with "" as null; compare it
    // the same way, so that a row written by plain SQL can be edited too.
    if (type == FieldType::kText) {
      sql += " AND ifnull(rtrim(" + column + ", ' '), '') = ifnull(" + Slot(++slot) + ", '')";
    } else if (type == FieldType::kMemo || type == FieldType::kBlob) {
      sql += " AND ifnull(" + column + ", '') = ifnull(" + Slot(++slot) + ", '')";
    } else {
      // IS, unlike =, is true when both sides are NULL, so an empty expected value matches an
      // empty column.
      sql += " AND " + column + " IS " + Slot(++slot);
    }
  }
  StatementUse update(db, db.Cached(sql));
  int position = 0;
  for (const ColumnValue& c : set) {
    BindFieldValue(update.get(), ++position, layout.fields[c.field].type, c.value);
  }
  BindValue(update.get(), ++position, Value{rowid});
  for (const ColumnValue& c : expected) {
    BindFieldValue(update.get(), ++position, layout.fields[c.field].type, c.value);
  }
  update.Step("Writing to table " + layout.name);
  // Zero changes means the rowid matched no row or some expected value differed.
  return sqlite3_changes64(db.handle()) > 0;
}

void DeleteRow(SqliteDatabase& db, const TableLayout& layout, std::int64_t rowid) {
  StatementUse erase(db, db.Cached("DELETE FROM " + layout.qualified + " WHERE rowid = ?1"));
  BindValue(erase.get(), 1, Value{rowid});
  erase.Step("Deleting from table " + layout.name);
}

}  // namespace emc::db
