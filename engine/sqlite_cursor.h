// The SQL side of a table's cursor: rows in the order of an index, after or
// around a position, restricted by a key range and a filter.
//
// A position is a row's key (the values of the index's key expressions) and
// its rowid; rows are ordered by (key, rowid), so every row has exactly one
// place and a walk resumes after the last row it returned even when rows were
// added or removed since. SQLite's planner walks an expression index only
// when the ORDER BY leaves out the keys that the WHERE clause fixes, and does
// not seek on a row-value comparison of expressions, so "after (k1, k2, r)"
// is asked as a sequence of seeks that each continue where the last ended:
//   k1 = ?  AND k2 = ?  AND rowid > ?    ORDER BY rowid
//   k1 = ?  AND k2 > ?                   ORDER BY k2, rowid
//   k1 > ?                               ORDER BY k1, k2, rowid
// Each statement names its index (INDEXED BY), so no filter can make SQLite
// sort or scan the whole table. A range adds its bounds to every statement;
// its first key field also bounds the seek, so a walk stops at the range's
// end.

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_fields.h"
#include "engine/sqlite_schema.h"

struct sqlite3_stmt;

namespace emc::db {

class SqliteDatabase;

// The stored fields a cursor reads, by position: a walk over a wide table
// that uses a few of its fields leaves the others in the file.
struct ColumnSet {
  std::vector<int> fields;      // in position order
  std::vector<bool> includes;   // by position, for every stored field
};

// A record's place in the order of an index: its key (the values of the
// index's key expressions, as SQLite gives them) and its rowid.
struct CursorPlace {
  std::int64_t rowid = 0;
  std::vector<Value> key;
};

// Rows read from a table with their places. The storage of the values
// (strings above all) is reused from one batch to the next: a walk swaps
// each row into its record and the record's old values come back here.
class RowBuffer {
 public:
  size_t size() const { return rows_; }
  bool empty() const { return rows_ == 0; }
  void Clear() { rows_ = 0; }
  const CursorPlace& place(size_t row) const { return places_[row]; }
  // The fields row `row` holds; nullptr when it holds all of them.
  const std::shared_ptr<const ColumnSet>& columns(size_t row) const { return columns_[row]; }
  Value& value(size_t row, size_t field) { return values_[row * field_count_ + field]; }

 private:
  friend class TableCursor;
  // Makes room for one more row of `fields` values and returns its index.
  size_t Add(size_t fields);

  size_t field_count_ = 0;
  size_t rows_ = 0;
  std::vector<CursorPlace> places_;
  std::vector<std::shared_ptr<const ColumnSet>> columns_;
  std::vector<Value> values_;
};

class TableCursor {
 public:
  explicit TableCursor(std::shared_ptr<const TableLayout> layout);

  // The index to walk; nullptr walks in rowid order (the order of appending).
  void SetIndex(const IndexLayout* index);
  const IndexLayout* index() const { return index_; }
  // Bounds in key form (KeyValue), each over the first values of the key;
  // both empty for no range.
  void SetRange(std::vector<Value> start, std::vector<Value> end);
  // A condition from filter_sql.h with ?1..?N; "" for none.
  void SetFilter(std::string sql, std::vector<Value> params);
  // The fields the fetches read (nullptr: all of them); the others of a
  // row fetched come back as they were in the buffer. FetchRowid reads all.
  void SetColumns(std::shared_ptr<const ColumnSet> columns);
  // Grows with every call of the three above: rows read before may not be
  // the rows the cursor would read now.
  std::uint64_t shape() const { return shape_; }

  // Appends up to `limit` rows that follow `from` to `out`. A caller that
  // knows `from` to be the last row whose first `last_of_key` key values
  // are its own passes that count (0 when it knows nothing), and the seeks
  // that keep those values are left out.
  void FetchAfter(SqliteDatabase& db, const CursorPlace& from, int limit, RowBuffer* out,
                  size_t last_of_key = 0);
  // Clears `out` and puts there the first `limit` rows (from the range's
  // start); false when there is none.
  bool FetchFirst(SqliteDatabase& db, int limit, RowBuffer* out);
  // Each of these clears `out` and puts at most one row there: the last
  // row (up to the range's end), and the row with `rowid` whatever the
  // range and filter. They return false when there is none.
  bool FetchLast(SqliteDatabase& db, RowBuffer* out);
  bool FetchRowid(SqliteDatabase& db, std::int64_t rowid, RowBuffer* out);
  // Clears `out` and puts there the first `limit` rows (in index order)
  // whose leading key values equal `key`; false when there is none.
  bool FetchKey(SqliteDatabase& db, const std::vector<Value>& key, int limit, RowBuffer* out);
  std::int64_t Count(SqliteDatabase& db);

 private:
  // One seek: `equal` leading keys fixed, then an optional bound on the
  // next key (or on the rowid, when all keys are fixed).
  enum class Bound { kNone, kGreater, kLess, kRowidGreater };
  struct Seek {
    int equal = 0;
    Bound bound = Bound::kNone;
    bool descending = false;
  };

  // Runs seeks in order until `limit` rows are found; the key slots are
  // bound to `key`, the rowid slot to `rowid`.
  void Run(SqliteDatabase& db, const Seek* seeks, size_t seek_count,
           const std::vector<Value>& key, std::int64_t rowid, int limit, RowBuffer* out);
  sqlite3_stmt* Statement(SqliteDatabase& db, const Seek& seek);
  // Whether rows whose first `equal` key values are those of `key` and
  // whose next key value is greater lie past the range's end: `key` holds
  // the end's values in all of those keys.
  bool EndsRange(const std::vector<Value>& key, int equal) const;
  std::string SeekSql(const Seek& seek) const;
  std::string SelectList(const ColumnSet* columns) const;
  std::string RangeSql(bool first_key_fixed) const;
  void ReadRow(sqlite3_stmt* stmt, const std::shared_ptr<const ColumnSet>& columns,
               RowBuffer* out) const;
  void Reshaped();  // the SQL of every seek changes

  std::shared_ptr<const TableLayout> layout_;
  std::string read_context_;  // "Reading table x", for errors
  const IndexLayout* index_ = nullptr;
  std::vector<Value> range_start_, range_end_;
  std::string filter_sql_;
  std::vector<Value> filter_params_;
  std::shared_ptr<const ColumnSet> columns_;
  std::uint64_t shape_ = 0;

  // Parameter numbers: the filter's first, then the key, rowid, range
  // bounds and limit.
  int KeySlot(int i) const { return static_cast<int>(filter_params_.size()) + 1 + i; }
  int RowidSlot() const { return KeySlot(KeyCount()); }
  int StartSlot(int i) const { return RowidSlot() + 1 + i; }
  int EndSlot(int i) const { return StartSlot(static_cast<int>(range_start_.size())) + i; }
  int LimitSlot() const { return EndSlot(static_cast<int>(range_end_.size())); }
  int KeyCount() const { return index_ ? static_cast<int>(index_->keys.size()) : 0; }

  // Statements of this cursor's current shape, from the connection's cache.
  std::map<int, sqlite3_stmt*> statements_;
  std::uint64_t statements_generation_ = 0;
};

}  // namespace emc::db
