/*
 * Builds and runs the SQL of a table cursor, returning rows in the order of its index. Each fetch
 * becomes a list of seeks. Each seek becomes a SELECT over the index, with the range bounds and
 * the filter added, and ReadRow puts its rows into a RowBuffer along with each row's rowid and raw
 * key values. Prepared statements come from the connection's cache and are remembered by seek
 * shape in statements_. That memo is emptied by SetIndex, SetRange (when a bound's length
 * changes), SetFilter and SetColumns, and also whenever the connection's cache generation moves.
 * Parameters use fixed numbers, in this order: filter, key, rowid, range start, range end, limit.
 */
#include "engine/sqlite_cursor.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/sqlite_database.h"

namespace emc::db {

namespace {

// Numbered parameters such as "?3" let one statement name the same value in several places, and
// let slot numbers stay fixed whichever of them a given seek uses.
std::string Slot(int n) { return "?" + std::to_string(n); }

// Statement ids in the memo besides the seeks.
constexpr int kCountStatement = -1;
// Seek ids from Statement are never negative, so these two ids cannot collide with a seek's
// statement.
constexpr int kRowidStatement = -2;

}  // namespace

TableCursor::TableCursor(std::shared_ptr<const TableLayout> layout)
    : layout_(std::move(layout)), read_context_("Reading table " + layout_->name) {}

void TableCursor::SetIndex(const IndexLayout* index) {
  ++shape_;
  index_ = index;
  range_start_.clear();
  range_end_.clear();
  Reshaped();
}

void TableCursor::SetRange(std::vector<Value> start, std::vector<Value> end) {
  ++shape_;
  // The SQL and the slot numbers depend only on how many values each bound has, not on the values
  // themselves; these are bound at run time. So bounds of unchanged length keep the remembered
  // statements.
  const bool same_shape = start.size() == range_start_.size() && end.size() == range_end_.size();
  range_start_ = std::move(start);
  range_end_ = std::move(end);
  if (!same_shape) Reshaped();
}

void TableCursor::SetFilter(std::string sql, std::vector<Value> params) {
  ++shape_;
  filter_sql_ = std::move(sql);
  filter_params_ = std::move(params);
  Reshaped();
}

void TableCursor::SetColumns(std::shared_ptr<const ColumnSet> columns) {
  columns_ = std::move(columns);
  Reshaped();
}

void TableCursor::Reshaped() { statements_.clear(); }

// Column 0 is the rowid, columns 1..KeyCount() are the key expressions, and the chosen fields
// follow; ReadRow reads in exactly this order. Example: 2 keys and 3 fields give 6 columns.
std::string TableCursor::SelectList(const ColumnSet* columns) const {
  std::string list = "rowid";
  for (int k = 0; k < KeyCount(); ++k) {
    list += ", " + KeyExpression(layout_->fields[index_->keys[k]]);
  }
  if (columns == nullptr) {
    for (const std::string& column : layout_->quoted_fields) list += ", " + column;
  } else {
    for (int field : columns->fields) list += ", " + layout_->quoted_fields[field];
  }
  return list;
}

// Example: a start of {a, b} with the first key not fixed adds " AND k1 >= ?s AND (k1, k2) >= (?s,
// ?s+1)". A start of one value with the first key fixed adds " AND +k1 >= ?s".
std::string TableCursor::RangeSql(bool first_key_fixed) const {
  std::string sql;
  auto bound = [&](const std::vector<Value>& values, const char* op, int (TableCursor::*slot)(int) const) {
    if (values.empty()) return;
    const std::string first = KeyExpression(layout_->fields[index_->keys[0]]);
    // The first key alone is what SQLite can seek on; the row of keys is
    // the exact bound. Where a seek fixes the first key, a seekable bound on
    // it would lead the planner to seek on the bound and sort: a unary "+"
    // keeps such a bound a mere check.
    if (values.size() == 1) {
      sql += std::string(" AND ") + (first_key_fixed ? "+" : "") + first + op +
             Slot((this->*slot)(0));
      return;
    }
    if (!first_key_fixed) sql += " AND " + first + op + Slot((this->*slot)(0));
    std::string keys, slots;
    for (size_t i = 0; i < values.size(); ++i) {
      if (i > 0) {
        keys += ", ";
        slots += ", ";
      }
      keys += KeyExpression(layout_->fields[index_->keys[i]]);
      slots += Slot((this->*slot)(static_cast<int>(i)));
    }
    sql += " AND (" + keys + ")" + op + "(" + slots + ")";
  };
  bound(range_start_, " >= ", &TableCursor::StartSlot);
  bound(range_end_, " <= ", &TableCursor::EndSlot);
  return sql;
}

std::string TableCursor::SeekSql(const Seek& seek) const {
  std::string sql = "SELECT " + SelectList(columns_.get()) + " FROM " + layout_->qualified;
  // With no index the walk is in rowid order, and NOT INDEXED stops SQLite from choosing an index
  // of its own.
  sql += index_ ? " INDEXED BY " + QuoteIdentifier(index_->sql_name) : " NOT INDEXED";
  sql += " WHERE 1";
  for (int k = 0; k < seek.equal; ++k) {
    sql += " AND " + KeyExpression(layout_->fields[index_->keys[k]]) + " = " + Slot(KeySlot(k));
  }
  // The bound falls on the key right after the fixed ones; kRowidGreater is used only when every
  // key is fixed.
  if (seek.bound == Bound::kGreater || seek.bound == Bound::kLess) {
    sql += " AND " + KeyExpression(layout_->fields[index_->keys[seek.equal]]) +
           (seek.bound == Bound::kGreater ? " > " : " < ") + Slot(KeySlot(seek.equal));
  } else if (seek.bound == Bound::kRowidGreater) {
    sql += " AND rowid > " + Slot(RowidSlot());
  }
  sql += RangeSql(seek.equal > 0);
  if (!filter_sql_.empty()) sql += " AND (" + filter_sql_ + ")";
  const char* direction = seek.descending ? " DESC" : "";
  sql += " ORDER BY ";
  // Keys fixed by the WHERE clause stay out of the ORDER BY: SQLite would
  // sort otherwise (see the header).
  if (seek.bound != Bound::kRowidGreater) {
    // Only the keys that are not fixed are listed; rowid is always last, which makes the order
    // (key, rowid) total.
    for (int k = seek.equal; k < KeyCount(); ++k) {
      sql += KeyExpression(layout_->fields[index_->keys[k]]) + direction + ", ";
    }
  }
  sql += std::string("rowid") + direction + " LIMIT " + Slot(LimitSlot());
  return sql;
}

sqlite3_stmt* TableCursor::Statement(SqliteDatabase& db, const Seek& seek) {
  // When the connection has cleared its cache, the remembered statements are finalized, so they
  // are dropped here.
  if (statements_generation_ != db.cache_generation()) {
    statements_.clear();
    statements_generation_ = db.cache_generation();
  }
  // bound*2+descending is at most 7, so distinct (equal, bound, descending) triples give distinct
  // ids. Example: equal 2, kGreater, ascending gives 2*16+1*2+0 = 34.
  const int id = seek.equal * 16 + static_cast<int>(seek.bound) * 2 + (seek.descending ? 1 : 0);
  auto it = statements_.find(id);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* stmt = db.Cached(SeekSql(seek));
  statements_.emplace(id, stmt);
  return stmt;
}

size_t RowBuffer::Add(size_t fields) {
  field_count_ = fields;
  const size_t row = rows_++;
  // Storage only grows; Clear resets rows_ alone, so values and strings from earlier batches are
  // reused.
  if (places_.size() < rows_) {
    places_.resize(rows_);
    columns_.resize(rows_);
  }
  if (values_.size() < rows_ * fields) values_.resize(rows_ * fields);
  return row;
}

void TableCursor::ReadRow(sqlite3_stmt* stmt, const std::shared_ptr<const ColumnSet>& columns,
                          RowBuffer* out) const {
  const int keys = KeyCount();
  const size_t fields = layout_->fields.size();
  const size_t row = out->Add(fields);
  CursorPlace& place = out->places_[row];
  place.rowid = sqlite3_column_int64(stmt, 0);
  // The key is stored raw, in the form SQLite compares, so a later FetchAfter can bind it back
  // unchanged.
  place.key.resize(keys);
  for (int k = 0; k < keys; ++k) ReadRawValueInto(stmt, 1 + k, &place.key[k]);
  out->columns_[row] = columns;
  const int first = 1 + keys;
  // With a column set, result column i holds field columns->fields[i]. Fields not in the set keep
  // whatever the buffer already held in that row.
  if (columns == nullptr) {
    for (size_t i = 0; i < fields; ++i) {
      ReadFieldValueInto(stmt, first + static_cast<int>(i), layout_->fields[i], &out->value(row, i));
    }
    return;
  }
  for (size_t i = 0; i < columns->fields.size(); ++i) {
    const int field = columns->fields[i];
    ReadFieldValueInto(stmt, first + static_cast<int>(i), layout_->fields[field],
                       &out->value(row, field));
  }
}

void TableCursor::Run(SqliteDatabase& db, const Seek* seeks, size_t seek_count,
                      const std::vector<Value>& key, std::int64_t rowid, int limit,
                      RowBuffer* out) {
  // wanted counts the rows already in out, because FetchAfter appends to the buffer rather than
  // clearing it.
  const size_t wanted = out->size() + static_cast<size_t>(limit);
  for (const Seek* seek_it = seeks; seek_it != seeks + seek_count; ++seek_it) {
    const Seek& seek = *seek_it;
    if (out->size() >= wanted) return;
    StatementUse use(db, Statement(db, seek));
    sqlite3_stmt* stmt = use.get();
    for (size_t i = 0; i < filter_params_.size(); ++i) {
      BindValue(stmt, static_cast<int>(i) + 1, filter_params_[i]);
    }
    for (size_t k = 0; k < key.size(); ++k) BindValue(stmt, KeySlot(static_cast<int>(k)), key[k]);
    const Value rowid_value{rowid};
    // Every slot up to the limit is bound, even when a seek's SQL omits it. The limit is the
    // highest number in each statement, so none of these positions is skipped by BindValue.
    BindValue(stmt, RowidSlot(), rowid_value);
    for (size_t i = 0; i < range_start_.size(); ++i) {
      BindValue(stmt, StartSlot(static_cast<int>(i)), range_start_[i]);
    }
    for (size_t i = 0; i < range_end_.size(); ++i) {
      BindValue(stmt, EndSlot(static_cast<int>(i)), range_end_[i]);
    }
    // Each seek asks only for the rows still missing. Example: limit 50 with 10 rows already in
    // out gives wanted 60; if the first seek returns 30 rows, the next one binds 20.
    const Value limit_value{static_cast<std::int64_t>(wanted - out->size())};
    BindValue(stmt, LimitSlot(), limit_value);
    while (use.Step(read_context_)) ReadRow(stmt, columns_, out);
  }
}

void TableCursor::FetchAfter(SqliteDatabase& db, const CursorPlace& from, int limit,
                             RowBuffer* out, size_t last_of_key) {
  // 0 is treated as KeyCount()+1, which keeps every seek. Example with 2 keys: the rowid seek
  // runs, then the seeks with equal 1 and equal 0. With last_of_key 2, the rowid seek is dropped
  // and the walk starts at equal 1. With no index, only the rowid seek remains.
  const int kept = last_of_key > 0 ? static_cast<int>(last_of_key) : KeyCount() + 1;
  std::vector<Seek> seeks;
  if (KeyCount() < kept) seeks.push_back({KeyCount(), Bound::kRowidGreater, false});
  for (int equal = std::min(KeyCount(), kept) - 1; equal >= 0; --equal) {
    // Past the range's end: the seek would find nothing.
    if (EndsRange(from.key, equal)) continue;
    seeks.push_back({equal, Bound::kGreater, false});
  }
  Run(db, seeks.data(), seeks.size(), from.key, from.rowid, limit, out);
}

bool TableCursor::EndsRange(const std::vector<Value>& key, int equal) const {
  // A range end with too few values cannot decide this seek.
  if (equal >= static_cast<int>(range_end_.size())) return false;
  for (int k = 0; k <= equal; ++k) {
    if (key[k] != range_end_[k]) return false;
  }
  return true;
}

bool TableCursor::FetchFirst(SqliteDatabase& db, int limit, RowBuffer* out) {
  const int fixed = static_cast<int>(range_start_.size());
  // The first seek fixes every start value, so rows equal to the start on those keys come first.
  // Looser kGreater seeks, bound to the same start values, follow. With no range this is a single
  // seek over the whole table.
  std::vector<Seek> seeks{{fixed, Bound::kNone, false}};
  for (int equal = fixed - 1; equal >= 0; --equal) {
    // A range of one key (a claim's lines) ends with the rows of its start.
    if (EndsRange(range_start_, equal)) continue;
    seeks.push_back({equal, Bound::kGreater, false});
  }
  out->Clear();
  Run(db, seeks.data(), seeks.size(), range_start_, 0, limit, out);
  return !out->empty();
}

bool TableCursor::FetchLast(SqliteDatabase& db, RowBuffer* out) {
  const int fixed = static_cast<int>(range_end_.size());
  std::vector<Seek> seeks{{fixed, Bound::kNone, true}};
  // Mirrors FetchFirst, walking down from the range's end with descending seeks and a limit of 1.
  for (int equal = fixed - 1; equal >= 0; --equal) seeks.push_back({equal, Bound::kLess, true});
  out->Clear();
  Run(db, seeks.data(), seeks.size(), range_end_, 0, 1, out);
  return !out->empty();
}

bool TableCursor::FetchKey(SqliteDatabase& db, const std::vector<Value>& key, int limit,
                           RowBuffer* out) {
  out->Clear();
  const Seek seek{static_cast<int>(key.size()), Bound::kNone, false};
  Run(db, &seek, 1, key, 0, limit, out);
  return !out->empty();
}

bool TableCursor::FetchRowid(SqliteDatabase& db, std::int64_t rowid, RowBuffer* out) {
  if (statements_generation_ != db.cache_generation()) {
    statements_.clear();
    statements_generation_ = db.cache_generation();
  }
  // operator[] inserts a null entry on first use, and that entry is then filled with the prepared
  // statement.
  sqlite3_stmt*& stmt = statements_[kRowidStatement];
  if (stmt == nullptr) {
    // This query ignores the index, range, filter and column set, and reads every field.
    stmt = db.Cached("SELECT " + SelectList(nullptr) + " FROM " + layout_->qualified +
                     " WHERE rowid = ?1");
  }
  StatementUse use(db, stmt);
  BindValue(stmt, 1, Value{rowid});
  out->Clear();
  if (!use.Step(read_context_)) return false;
  ReadRow(stmt, nullptr, out);
  return true;
}

std::int64_t TableCursor::Count(SqliteDatabase& db) {
  if (statements_generation_ != db.cache_generation()) {
    statements_.clear();
    statements_generation_ = db.cache_generation();
  }
  sqlite3_stmt*& stmt = statements_[kCountStatement];
  if (stmt == nullptr) {
    std::string sql = "SELECT count(*) FROM " + layout_->qualified;
    // Unlike a seek, the count adds nothing when there is no index, because order does not matter
    // for a count.
    sql += index_ ? " INDEXED BY " + QuoteIdentifier(index_->sql_name) : "";
    sql += " WHERE 1" + RangeSql(false);
    if (!filter_sql_.empty()) sql += " AND (" + filter_sql_ + ")";
    stmt = db.Cached(sql);
  }
  StatementUse use(db, stmt);
  for (size_t i = 0; i < filter_params_.size(); ++i) {
    BindValue(stmt, static_cast<int>(i) + 1, filter_params_[i]);
  }
  for (size_t i = 0; i < range_start_.size(); ++i) {
    BindValue(stmt, StartSlot(static_cast<int>(i)), range_start_[i]);
  }
  for (size_t i = 0; i < range_end_.size(); ++i) {
    BindValue(stmt, EndSlot(static_cast<int>(i)), range_end_[i]);
  }
  // count(*) always yields one row, so the result of Step is not checked.
  use.Step("Counting the rows of table " + layout_->name);
  return sqlite3_column_int64(stmt, 0);
}

}  // namespace emc::db
