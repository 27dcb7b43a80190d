// A data set over one table: its own cursor, a named index, key search,
// range, xBase filter, editing and a master/detail link.
//
// Several Table objects on one table file are fully independent. A cursor
// is "live": a walk over an index meets records that were appended during
// the walk and sort after the cursor.
//
// Text fields behave as fixed-length character fields: a value is stored
// without its trailing blanks, comes back without them, and a comparison
// ignores them. An empty text reads as "". In key order, filters and ranges
// an empty field is the smallest value of its kind.
//
// Nothing a filter text, a key value or a field value contains ever becomes
// SQL text: filters are parsed and turned into SQL with bound values. The
// SQL made is plain enough (ORDER BY over the key fields, comparisons with
// bound values) for any SQL database to run.

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_connection.h"
#include "engine/engine_dataset.h"
#include "engine/engine_fields.h"

namespace emc::db {

class Table : public DataSet {
 public:
  explicit Table(Connection& connection);
  ~Table() override;

  // Table file name, e.g. "qzcla.adt" or "QZBCO"; letter case and the
  // ".adt" extension do not matter. Only while closed.
  void SetTableName(std::string name);
  const std::string& table_name() const;

  // Opening a table that does not exist is kErrTableNotFound. A connection
  // has at most ten free tables open at once (kErrSql beyond that); free
  // tables no data set has open make room for others by themselves.
  void Open() override;
  void Close() override;

  // The current index, by name without regard to case; "" is the table's
  // natural order (the order records were appended). Changing the index
  // keeps the range's key fields meaningless, so it cancels the range; the
  // filter stays. Unknown name: kErrUnknownIndex.
  void SetIndexName(std::string_view index_name);
  const std::string& index_name() const;
  // The key fields of the current index.
  std::vector<std::string> IndexFields() const;

  // Moving the cursor while editing posts the record first when a field was
  // set (and cancels the edit otherwise), as the platform does. After Last
  // the cursor stands on the last record and Eof() is false; a Next there
  // sets Eof() and leaves the cursor on that record.
  void First() override;
  void Next() override;
  void Last();
  bool IsEmpty() override;
  std::int64_t RecordCount();  // under range and filter

  // Key search on the current index with the first values.size() key
  // fields (one or two in practice). True when a record has exactly that
  // key (text compared without trailing blanks); the cursor stands on the
  // first such record in index order. False leaves the cursor where it was.
  // The range and filter apply. Inside a ReadSnapshot, a search that repeats
  // the table's last one (same key, the cursor not moved since, nothing
  // changed through the connection) gives the same answer without reading.
  bool FindKey(const std::vector<Value>& key);
  // Whether the current record has the first key values `key`, compared as
  // FindKey compares them; false at the end. For a walk over the records
  // of one key after FindKey.
  bool AtKey(const std::vector<Value>& key);

  // Restricts the data set to the records whose leading key fields lie from
  // `start` to `end`, both included, and moves to the first of them.
  void SetRange(const std::vector<Value>& start, const std::vector<Value>& end);
  void CancelRange();

  // The xBase filter text: conditions over field names (which may contain
  // blanks, "#" and "/"; [bracketed] names too), operators = <> < <= > >=
  // (also == != #), AND OR NOT (also .AND. .OR. .NOT. !), parentheses,
  // "..." and '...' literals, numbers, .T. and .F., CtoD("m/d/yyyy"), and a
  // logical field alone. While filtering is on, an empty literal ("" or '')
  // is null, and so is CtoD("") as a whole; "= null" holds for empty
  // fields, "<> null" for the others. A text literal compared with a date
  // field reads as a date (or date-time). The full rules are in
  // engine/filter_sql.h. Changing the filter, or switching it on or
  // off, moves to the first record.
  // The text is checked when filtering is switched on (or when it is set
  // while filtering is on): an unknown field or a malformed text is
  // kErrBadFilter naming the field or the place, and leaves the previous
  // filter in force.
  void SetFilter(std::string text);
  const std::string& filter() const;
  // Appends `condition`, joined by " AND " when the text is not empty.
  void AddFilterCondition(std::string_view condition);
  void SetFiltered(bool on);
  bool filtered() const;

  // Editing. Edit re-reads the current record (kErrRecordChanged when another
  // user deleted it). Post writes only the fields set since Edit; when
  // another connection changed one of them since Edit, Post is
  // kErrRecordChanged, writes nothing, and the record stays in Edit. Append
  // and Insert start a new empty record (the same thing: records are ordered
  // by index). A unique index that refuses the record is kErrKeyViolation.
  // After Post the cursor stands on the posted record. Close cancels an edit.
  void Edit();
  void Append();
  void Insert();
  void Post();
  void Cancel();
  void Delete();  // the cursor moves to the next record

  // Whether Post stamps a "Date Modified" field with the connection's clock
  // (also over a value the program set). On by default.
  void SetStampsDateModified(bool on);

  // Stands on the record that `other` (a data set on the same table) stands on.
  void GotoCurrent(const Table& other);

  // Master/detail: this data set follows `master`: whenever the master's
  // cursor moves, this data set is ranged on its current index's first key
  // field equal to the master's `master_field`. Pass nullptr to unlink.
  void SetMaster(Table* master, std::string master_field);

  Connection& connection();

 protected:
  std::string DisplayName() const override;
  const Value& Get(int index) override;   // notes which fields the program reads
  void Set(int index, Value v) override;  // notes which fields an edit changes

 private:
  struct Impl;
  void MasterMoved();
  std::unique_ptr<Impl> impl_;
};

}  // namespace emc::db
