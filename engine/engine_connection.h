// A connection to the tables of a practice.
//
// A practice keeps its tables in a data dictionary, the file "qzddf.add" in
// the practice folder; a free table is a file "<name>.adt" (any letter case)
// in a folder. A connection to a dictionary reaches the dictionary's tables
// first and the free tables of the dictionary's folder after them; a
// connection to a folder reaches only that folder's free tables.
//
// How the tables are stored is the connection's inside (today SQLite, see
// sqlite_connection.h). The interface names paths, users, transactions and
// table definitions only, so that a server database such as PostgreSQL
// could stand behind it: a dictionary would be a database, a free table a
// table of its own schema, and the transactions below map one to one.

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "engine/engine_fields.h"

namespace emc::db {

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

  // The engine's own view of the connection, for its data sets; its
  // definition is not part of the interface.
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

}  // namespace emc::db
