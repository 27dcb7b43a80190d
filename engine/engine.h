// The table engine that the practice tables live in.
//
// A practice keeps its tables in a data dictionary, the file "qzddf.add" in
// the practice folder. Here a dictionary is one SQLite database. A free table
// is a file "<name>.adt" (any letter case) in a folder; it is a SQLite
// database holding one table of that name. A connection to a dictionary
// reaches the dictionary's tables first and the free tables of the
// dictionary's folder after them; a connection to a folder reaches only that
// folder's free tables.
//
// What the program's own code asks of the engine:
//   - Connection: path, server type, user and password, connect/disconnect,
//     transactions.
//   - Table: a data set over one table with its own cursor, named index
//     (names match whatever their letter case), key search, range, xBase
//     filter, edit/append/post, typed field access, calculated fields, and a
//     master/detail link. Several Table objects on one table file are fully
//     independent. A cursor is "live": a walk over an index meets records
//     that were appended during the walk and sort after the cursor.
//   - Query: SQL text with bound parameters; Open for rows, ExecSql without.
//   - Dictionary: users in groups with salted, slow password hashes.
//
// Text fields behave as fixed-length character fields: a value is stored
// without its trailing blanks, comes back without them, and a comparison
// ignores them. An empty text reads as "". In key order, filters and ranges
// an empty field is the smallest value of its kind.
//
// Failures throw EngineError. The engine mirrors a platform whose failures
// propagate to the program's default error report, so the data-set calls
// throw rather than return a status; callers that must react to a failure
// catch EngineError and look at its codes.
//
// Nothing a filter text, a key value or a field value contains ever becomes
// SQL text: filters are parsed and turned into SQL with bound values.

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/datetime.h"

namespace emc::db {

// ---------------------------------------------------------------------------
// Errors

// Engine error codes. Every EngineError carries one of these, an SQL error
// code (0 when no SQL statement was involved; else the SQL-level code) and a
// message text that contains the engine code.
enum EngineCode : int {
  kErrBusy = 5035,           // another workstation holds the database past the busy timeout
  kErrRecordChanged = 5073,  // the record changed on disk between Edit and Post
  kErrNoCurrentRecord = 5026,
  kErrNotActive = 5027,      // the data set is closed, or the connection is not connected
  kErrWrongState = 5028,     // Post/Cancel without Edit/Append, Edit during Append, ...
  kErrUnknownField = 5066,
  kErrUnknownIndex = 5067,
  kErrBadFilter = 5068,
  kErrTypeMismatch = 5069,   // a value that the field's type cannot take
  kErrKeyViolation = 5070,   // a unique index refused the record
  kErrTableNotFound = 7041,
  kErrLoginFailed = 7078,    // unknown user or wrong password
  kErrUserExists = 7079,
  kErrUserNotFound = 7080,   // a dictionary user that does not exist
  kErrSql = 7200,            // an SQL statement failed; sql_code says why
};

// SQL error codes that callers test for.
enum SqlCode : int {
  kSqlNoRights = 7013,       // the folder or file may not be written
};

class EngineError : public std::runtime_error {
 public:
  // The message text is made as "Error <engine_code>: <text>" (and
  // " (SQL <sql_code>)" when sql_code is not 0).
  EngineError(int engine_code, int sql_code, std::string_view text);

  int engine_code() const { return engine_code_; }
  int sql_code() const { return sql_code_; }

 private:
  int engine_code_;
  int sql_code_;
};

// ---------------------------------------------------------------------------
// Fields and values

enum class FieldType {
  kText,      // fixed-length character field of `size` characters
  kInteger,   // 32-bit signed
  kSmallInt,  // 16-bit signed
  kAutoInc,   // 32-bit, assigned by the engine on append
  kLogical,
  kDate,
  kDateTime,
  kFloat,     // 64-bit
  kMoney,
  kBcd,       // exact decimal
  kMemo,      // text of any length
  kBlob,      // bytes of any length
};

struct FieldDef {
  std::string name;  // stored exactly as written: blanks, "#" and "/" included
  FieldType type = FieldType::kText;
  int size = 0;      // characters, for kText; 0 otherwise
};

struct IndexDef {
  std::string name;     // e.g. "IDXRECEIVER1PROVIDER"; matched without regard to case
  std::string key;      // field names joined by ";", e.g. "EMC RECEIVER 1;PROVIDER"
  bool unique = false;
};

struct TableDef {
  std::string name;     // e.g. "qzcla"; a trailing ".adt" is dropped
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;
};

// A field's value. std::monostate is null (an empty field). Memo and blob
// values are strings.
using Value = std::variant<std::monostate, std::int64_t, double, std::string,
                           bool, base::Date, base::DateTime>;

// ---------------------------------------------------------------------------
// Connection

enum ServerType : int {
  kServerNone = 0,
  kServerLocal = 1,
  kServerRemote = 2,
};

// Process-wide settings made once at start (the practice program hides
// deleted records; this engine never shows them, so only the server type is
// kept as the default for new connections).
void SetDefaultServerType(int server_types);
int DefaultServerType();

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The path of a dictionary file (its name contains ".add") or a folder of
  // free tables. Setting the path of a connected connection disconnects it.
  // A "\" in the path is read as "/" when the files are opened.
  void SetPath(std::string path);
  const std::string& path() const;
  // The folder of the path: the path itself for a folder, else the folder
  // that holds the dictionary file.
  std::string Folder() const;
  bool IsDictionary() const;

  void SetServerTypes(int server_types);  // kServerLocal | kServerRemote
  int server_types() const;               // kServerNone until set
  void SetUserName(std::string user);
  const std::string& user_name() const;
  void SetPassword(std::string password);

  // A dictionary connection checks the user and password against the
  // dictionary's users (kErrLoginFailed when they do not match). A missing
  // dictionary file or folder is kErrTableNotFound.
  void Connect();
  // Closes the connection's open tables and queries, as the platform does.
  void Disconnect();
  bool connected() const;

  // One transaction of the whole connection. Data sets that edit inside it
  // write through it; Rollback undoes all of them. The transaction takes the
  // write lock at once (other processes wait for it, up to the busy
  // timeout of 5 seconds, then kErrBusy). At most ten free tables can be
  // in use inside a transaction (see Table::Open).
  void BeginTransaction();
  // The same, but the write lock is taken only by the transaction's first
  // write: work that may write and mostly reads (a trial that is rolled
  // back) keeps other workstations waiting only from that write on. Its
  // reads see the database as it was at the first of them, and its first
  // write is kErrBusy when another process has committed since.
  void BeginDeferredTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // True when the connection reaches a table of that name (dictionary table
  // or free table), whatever the letter case; a trailing ".adt" is ignored.
  bool TableExists(std::string_view table_name);

  // Creates a table with its indexes in the dictionary (or, for a folder
  // connection, as a free table file). Used to lay out a new practice.
  void CreateTable(const TableDef& def);

  // The clock that stamps "Date Modified"; the system clock by default.
  void SetClock(std::function<base::DateTime()> now);
  base::DateTime Now() const;

  // Creates an empty dictionary file whose administrator "ADSSYS" has the
  // given password. Fails when the file exists.
  static void CreateDictionary(const std::string& dictionary_path,
                               const std::string& admin_password);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Reading from a snapshot, for long runs of small reads such as a claim
// run's build. While a ReadSnapshot lives, the connection's reads share one
// read transaction instead of each taking its own, and a repeated key search
// is answered from what was read (see Table::FindKey). Changes committed by
// other processes show when the shared read is renewed, within 50 ms; the
// connection's own writes, transactions and table attachments end the
// shared read first and run as they always do. Scopes nest; a connection
// that disconnects meanwhile ends its snapshot.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(Connection& connection);
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  Connection& connection_;
  std::uint64_t snapshot_;
};

// ---------------------------------------------------------------------------
// Data sets

class DataSet;

// A field of the current record of a data set, by name. Cheap to copy; valid
// while its data set lives.
//
// Reading converts: AsString gives dates as "mm/dd/yyyy", date-times as
// "mm/dd/yyyy hh:nn:ss", logicals as "True"/"False", numbers in their
// shortest exact form ("12.5", "100"), null as "" (a logical that was never
// set too). Reading a number from an empty field gives 0, a logical gives
// false, a date the empty date. AsInteger rounds half to even; AsFloat of a
// date gives its serial day. Money and BCD values keep four decimals.
//
// Writing converts too: SetString parses the text for a date, number or
// logical field ("True"/"T"/"Yes"/"Y" and "False"/"F"/"No"/"N", any case);
// a text that does not parse is kErrTypeMismatch and changes nothing. A text
// longer than a text field's size is cut to the size. Writing needs the data
// set in Edit or Insert state.
class Field {
 public:
  const FieldDef& def() const;
  const std::string& name() const { return def().name; }

  bool IsNull() const;
  std::string AsString() const;
  std::int64_t AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  base::Date AsDate() const;
  base::DateTime AsDateTime() const;
  Value AsValue() const;

  void SetString(std::string_view text);
  void SetInteger(std::int64_t v);
  void SetFloat(double v);
  void SetBoolean(bool v);
  void SetDate(base::Date v);
  void SetDateTime(base::DateTime v);
  void SetValue(const Value& v);
  void Clear();

  // Copies another field's value (of any data set) into this field.
  void Assign(const Field& source);

 private:
  friend class DataSet;
  Field(DataSet* data_set, int index) : data_set_(data_set), index_(index) {}
  DataSet* data_set_;
  int index_;
};

enum class DataSetState { kInactive, kBrowse, kEdit, kInsert };

// What Table and Query share: a current record and its fields.
class DataSet {
 public:
  virtual ~DataSet();

  virtual void Open() = 0;
  virtual void Close() = 0;
  bool active() const { return state_ != DataSetState::kInactive; }
  DataSetState state() const { return state_; }

  virtual void First() = 0;
  virtual void Next() = 0;
  // True when the cursor has passed the last record (or there is none).
  bool Eof() const { return eof_; }
  // True when the data set, under its range and filter, has no record.
  virtual bool IsEmpty() = 0;

  // Field by name, without regard to case. Unknown name: kErrUnknownField
  // naming the field and the table.
  Field FieldByName(std::string_view name);
  bool HasField(std::string_view name) const;
  const std::vector<FieldDef>& fields() const { return defs_; }

  // Calculated fields: computed from the record each time the cursor lands
  // on a record. They read like other fields and are never stored.
  void AddCalculatedField(FieldDef def,
                          std::function<Value(DataSet&)> compute);

 protected:
  friend class Field;
  DataSet();

  // Hooks for Field.
  virtual const Value& Get(int index);
  virtual void Set(int index, Value v);

  void SetFieldDefs(std::vector<FieldDef> defs);
  void RecomputeCalculated();
  int FieldIndex(std::string_view name) const;  // -1 when missing
  virtual std::string DisplayName() const = 0;

  DataSetState state_ = DataSetState::kInactive;
  bool eof_ = true;
  std::vector<FieldDef> defs_;        // stored fields, then calculated ones
  std::vector<Value> record_;         // the current record, same order
  int stored_field_count_ = 0;
  std::vector<std::function<Value(DataSet&)>> calculated_;

  struct Names;
  std::unique_ptr<Names> names_;      // name lookup, case-insensitive
};

// A data set over one table.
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

  struct Impl;

 protected:
  std::string DisplayName() const override;
  void Set(int index, Value v) override;  // notes which fields an edit changes

 private:
  void MasterMoved();
  std::unique_ptr<Impl> impl_;
};

// An SQL statement on a connection. Table names are resolved as for Table
// (dictionary first, then free tables); bracketed identifiers such as
// [Claim Number] are accepted. Values from data go in through Bind, as "?"
// parameters in the text; nothing else is pasted into the statement.
class Query : public DataSet {
 public:
  explicit Query(Connection& connection);
  ~Query() override;

  void SetSql(std::string sql);
  const std::string& sql() const;
  // Parameters, by position from 1, for the "?" marks of the text.
  void Bind(int position, Value value);
  void ClearBindings();

  // Runs the statement and stands on its first row.
  void Open() override;
  // Runs a statement that returns no rows (CREATE TABLE, UPDATE, DELETE...).
  // On a folder connection CREATE TABLE makes a free table file
  // "<name>.adt"; a folder that may not be written gives kErrSql with
  // sql code kSqlNoRights.
  void ExecSql();
  void Close() override;

  void First() override;  // re-runs the statement
  void Next() override;
  bool IsEmpty() override;

  struct Impl;

 protected:
  std::string DisplayName() const override;

 private:
  std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------
// Dictionary administration

// Users of a dictionary. Passwords are kept only as salted, slow hashes.
// Connect as the administrator "ADSSYS"; a wrong password is
// kErrLoginFailed.
class Dictionary {
 public:
  Dictionary();
  ~Dictionary();

  void SetPath(std::string dictionary_path);  // disconnects
  const std::string& path() const;
  void SetServerTypes(int server_types);
  void SetUserName(std::string user);
  void SetPassword(std::string password);
  void Connect();
  void Disconnect();
  bool connected() const;

  // Creates a user in a group. An existing user is kErrUserExists.
  void CreateUser(std::string_view group, std::string_view user,
                  std::string_view password, std::string_view description);
  // Sets an existing user's password (the administrator's too).
  void SetUserPassword(std::string_view user, std::string_view password);
  bool UserExists(std::string_view user);
  std::string UserGroup(std::string_view user);

  // The administrator's connection to the dictionary. Data sets on it and
  // the user changes above share its transactions, so that a change of
  // users and of a table that records them commits as one, or not at all.
  Connection& connection();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace emc::db
