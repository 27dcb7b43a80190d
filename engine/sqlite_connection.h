// The inside of a Connection: one SQLite connection whose main database is
// the dictionary file (or, for a folder of free tables, a private in-memory
// database), with the free table files of the folder attached on first use.
//
// SQLite resolves an unqualified table name in "main" first and then in the
// attached databases, which gives the order the engine promises: dictionary
// tables first, free tables after them. SQLite attaches at most ten files to
// one connection, so a free table that no data set has open may be detached
// again to make room for another.

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_connection.h"
#include "engine/engine_dataset.h"
#include "engine/sqlite_database.h"
#include "engine/sqlite_schema.h"

namespace emc::db {

struct Connection::Impl {
  std::string path;        // as set
  std::string file_path;   // the same with "\" read as "/"
  bool is_dictionary = false;
  int server_types = kServerNone;
  std::string user;
  std::string password;
  std::function<base::DateTime()> clock;
  std::unique_ptr<SqliteDatabase> db;  // null while disconnected
  bool in_transaction = false;
  // Grows whenever rows may have changed in a way that the connection's
  // change counter does not show (a rollback, SQL that altered tables).
  std::uint64_t epoch = 0;
  // The open tables and queries; disconnecting closes them.
  std::vector<DataSet*> open_data_sets;

  // The connected database; kErrNotActive while disconnected.
  SqliteDatabase& Db();
  std::string FolderPath() const;  // the folder of free tables, "/" separators

  void Connect();
  void Disconnect();
  // Begins the connection's transaction with `begin` ("BEGIN IMMEDIATE"...).
  void Begin(const char* begin);

  // The layout of a table reachable by this connection, dictionary first.
  // Open pins a free table's attachment until Release.
  std::shared_ptr<const TableLayout> Open(std::string_view table_name);
  void Release(const TableLayout& layout);
  bool Exists(std::string_view table_name);

  // For SQL that names a table SQLite does not know: attaches the free table
  // file of that name when there is one. True when it did.
  bool AttachForSql(std::string_view table_name);

  // The path of the free table file "<name>.adt" of the folder, any letter
  // case; nullopt when there is none.
  std::optional<std::string> FindFreeTableFile(std::string_view table_name) const;
  // Makes the free table file "<name>.adt" and lets `make` lay out its
  // table on a connection of its own. kErrSql with kSqlNoRights when the
  // folder may not be written.
  void CreateFreeTableFile(std::string_view table_name,
                           const std::function<void(SqliteDatabase&)>& make);

  // Attaches the folder's free table files, as many as SQLite takes. Called
  // before a transaction begins: SQLite attaches nothing inside one.
  void AttachFreeTables();

  // Called after SQL that may have changed table layouts.
  void ForgetLayouts();

 private:
  struct Attachment {
    std::string schema;
    std::string table;  // the table's stored name inside the file
    int open_count = 0;
    std::uint64_t last_use = 0;
  };

  // The attachment of the free table `lower_name`, attaching its file (and
  // making room) when needed; nullptr when the folder has no such file.
  Attachment* Attach(const std::string& lower_name);
  void DetachOneUnused();

  std::map<std::string, Attachment> attachments_;  // by lower-case table name
  std::map<std::string, std::shared_ptr<const TableLayout>> layouts_;  // by lower-case name
  std::uint64_t use_clock_ = 0;
  int attachment_serial_ = 0;
};

}  // namespace emc::db
