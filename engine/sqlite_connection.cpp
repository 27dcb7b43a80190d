/*
 * Runs the connection's lifecycle and keeps account of the free table files attached to its single
 * SQLite handle. Connect opens the dictionary file, after checking its users table and the login,
 * or an in-memory database for a folder; Disconnect drops attachments and cached layouts before
 * closing. Open resolves a name through the layout cache, then the dictionary, then Attach, and
 * pins matching attachments until Release. When SQLite's attach limit is reached, DetachOneUnused
 * drops the least recently used attachment that no open table pins. epoch grows on each connect,
 * disconnect and layout reset.
 */
#include "engine/sqlite_connection.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "base/file_modes.h"
#include "engine/engine_error.h"
#include "engine/engine_value.h"
#include "engine/sqlite_users.h"

namespace emc::db {

namespace {

namespace fs = std::filesystem;

constexpr char kFreeTableExtension[] = ".adt";

std::string LowerTableName(std::string_view table_name) {
  // Every cache and attachment key goes through this, so lookups ignore letter case.
  return ToLower(TableNameFromFileName(table_name));
}

[[noreturn]] void ThrowTableNotFound(std::string_view table_name) {
  throw EngineError(kErrTableNotFound, 0, "Table \"" + std::string(table_name) + "\" not found");
}

void RemoveDatabaseFiles(const std::string& path) {
  std::error_code ec;
  // The empty suffix removes the database file itself, the others its WAL, shared-memory and
  // rollback-journal companions; errors are swallowed through ec.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
}

}  // namespace

SqliteDatabase& Connection::Impl::Db() {
  if (!db) {
    throw EngineError(kErrNotActive, 0, "The connection to \"" + path + "\" is not connected");
  }
  return *db;
}

std::string Connection::Impl::FolderPath() const {
  if (!is_dictionary) return file_path.empty() ? "." : file_path;
  // A dictionary's folder is everything before the last '/': "data/dict" gives "data", "/dict"
  // gives "/", "dict" gives ".".
  size_t slash = file_path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return file_path.substr(0, slash);
}

void Connection::Impl::Connect() {
  // Connecting twice keeps the existing handle and leaves epoch unchanged.
  if (db) return;
  std::error_code ec;
  if (is_dictionary) {
    if (!fs::is_regular_file(file_path, ec)) {
      throw EngineError(kErrTableNotFound, 0,
                        "The data dictionary \"" + path + "\" does not exist");
    }
    // db is set only after the users table and the login pass, so a failed check leaves the
    // connection disconnected and the local unique_ptr closes the file.
    auto database = std::make_unique<SqliteDatabase>(file_path, false);
    if (!HasUsersTable(*database)) {
      throw EngineError(kErrTableNotFound, 0, "\"" + path + "\" is not a data dictionary");
    }
    CheckLogin(*database, user, password);
    db = std::move(database);
  } else {
    if (!fs::is_directory(FolderPath(), ec)) {
      throw EngineError(kErrTableNotFound, 0, "The folder \"" + path + "\" does not exist");
    }
    // A folder has no main file of its own; its tables are all attached to this in-memory
    // database.
    db = std::make_unique<SqliteDatabase>(":memory:", true);
  }
  ++epoch;
}

void Connection::Impl::Disconnect() {
  // Attachments and layouts belong to the handle being closed, so they are cleared with it.
  attachments_.clear();
  layouts_.clear();
  db.reset();  // an open transaction is rolled back by SQLite
  in_transaction = false;
  ++epoch;
}

std::shared_ptr<const TableLayout> Connection::Impl::Open(std::string_view table_name) {
  SqliteDatabase& database = Db();
  const std::string lower = LowerTableName(table_name);
  if (lower.empty() || IsHiddenTableName(lower)) ThrowTableNotFound(table_name);
  std::shared_ptr<const TableLayout> layout;
  // Lookup order: the layout cache, a dictionary table in main, then a free table file of the
  // folder.
  if (auto it = layouts_.find(lower); it != layouts_.end()) {
    layout = it->second;
  } else if (std::optional<std::string> stored;
             is_dictionary && (stored = FindTableName(database, "main", lower))) {
    layout = ReadTableLayout(database, "main", *stored);
  } else {
    Attachment* attachment = Attach(lower);
    if (attachment == nullptr) ThrowTableNotFound(table_name);
    layout = ReadTableLayout(database, attachment->schema, attachment->table);
  }
  layouts_[lower] = layout;
  // Each Open pins every attachment of the layout's schema once; Release has to be called once per
  // Open to unpin it.
  for (auto& [name, attachment] : attachments_) {
    if (attachment.schema == layout->schema) {
      ++attachment.open_count;
      attachment.last_use = ++use_clock_;
    }
  }
  return layout;
}

void Connection::Impl::Release(const TableLayout& layout) {
  for (auto& [name, attachment] : attachments_) {
    // The count never drops below zero, so an extra Release changes nothing.
    if (attachment.schema == layout.schema && attachment.open_count > 0) --attachment.open_count;
  }
}

bool Connection::Impl::Exists(std::string_view table_name) {
  SqliteDatabase& database = Db();
  const std::string lower = LowerTableName(table_name);
  if (lower.empty() || IsHiddenTableName(lower)) return false;
  if (is_dictionary && FindTableName(database, "main", lower)) return true;
  return FindFreeTableFile(lower).has_value();
}

bool Connection::Impl::AttachForSql(std::string_view table_name) {
  const std::string lower = LowerTableName(table_name);
  // An already attached name returns false, since nothing new gets attached.
  if (lower.empty() || IsHiddenTableName(lower) || attachments_.count(lower) > 0) return false;
  return Attach(lower) != nullptr;
}

std::optional<std::string> Connection::Impl::FindFreeTableFile(std::string_view table_name) const {
  const std::string wanted = LowerTableName(table_name) + kFreeTableExtension;
  std::error_code ec;
  // Lower-cased file names are compared, so "Patients.ADT" is found for "patients"; a folder that
  // cannot be read yields no entries and nullopt.
  for (const fs::directory_entry& entry : fs::directory_iterator(FolderPath(), ec)) {
    if (ToLower(entry.path().filename().string()) == wanted && entry.is_regular_file(ec)) {
      return entry.path().string();
    }
  }
  return std::nullopt;
}

Connection::Impl::Attachment* Connection::Impl::Attach(const std::string& lower_name) {
  if (auto it = attachments_.find(lower_name); it != attachments_.end()) {
    // Reuse only touches last_use, marking the attachment recently used for DetachOneUnused.
    it->second.last_use = ++use_clock_;
    return &it->second;
  }
  std::optional<std::string> file = FindFreeTableFile(lower_name);
  if (!file) return nullptr;
  SqliteDatabase& database = Db();
  // Passing -1 reads the current limit without changing it.
  const int limit = sqlite3_limit(database.handle(), SQLITE_LIMIT_ATTACHED, -1);
  if (static_cast<int>(attachments_.size()) >= limit) DetachOneUnused();

  Attachment attachment;
  // The serial keeps schema names unique when a table is detached and attached again: "patients"
  // first becomes adt1_patients, later adt2_patients.
  attachment.schema = "adt" + std::to_string(++attachment_serial_) + "_" + lower_name;
  {
    StatementUse attach(database, database.Cached("ATTACH DATABASE ?1 AS " +
                                        QuoteIdentifier(attachment.schema)));
    sqlite3_bind_text(attach.get(), 1, file->c_str(), -1, SQLITE_TRANSIENT);
    attach.Step("Opening the free table file \"" + *file + "\"");
  }
  // A file that may not be written keeps its journal mode.
  sqlite3_exec(database.handle(),
               ("PRAGMA " + QuoteIdentifier(attachment.schema) + ".journal_mode=WAL").c_str(),
               nullptr, nullptr, nullptr);
  std::optional<std::string> table;
  try {
    table = FirstTableName(database, attachment.schema);  // fails for a file of another kind
  } catch (...) {
    sqlite3_exec(database.handle(), ("DETACH DATABASE " + QuoteIdentifier(attachment.schema)).c_str(),
                 nullptr, nullptr, nullptr);
    throw;
  }
  // A readable database without any table is detached too and treated as no such file.
  if (!table) {
    database.Exec("DETACH DATABASE " + QuoteIdentifier(attachment.schema),
                  "Closing the free table file \"" + *file + "\"");
    return nullptr;
  }
  attachment.table = *table;
  attachment.last_use = ++use_clock_;
  // std::map keeps element addresses across inserts, so the returned pointer stays valid until
  // this entry is erased.
  return &attachments_.emplace(lower_name, std::move(attachment)).first->second;
}

void Connection::Impl::AttachFreeTables() {
  SqliteDatabase& database = Db();
  const int limit = sqlite3_limit(database.handle(), SQLITE_LIMIT_ATTACHED, -1);
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(FolderPath(), ec)) {
    // Stops quietly at SQLite's limit; the remaining files stay unattached.
    if (static_cast<int>(attachments_.size()) >= limit) return;
    const std::string file = ToLower(entry.path().filename().string());
    // sizeof counts the terminating zero, so this is the length of ".adt", 4; a file named only
    // ".adt" is skipped below.
    const size_t extension = sizeof kFreeTableExtension - 1;
    if (file.size() <= extension ||
        file.compare(file.size() - extension, extension, kFreeTableExtension) != 0) {
      continue;
    }
    try {
      // An EngineError from one file is swallowed and the scan goes on; other exceptions
      // propagate.
      Attach(file.substr(0, file.size() - extension));
    } catch (const EngineError&) {
      // Not a table file of this engine: it stays out of the transaction.
    }
  }
}

void Connection::Impl::DetachOneUnused() {
  auto victim = attachments_.end();
  for (auto it = attachments_.begin(); it != attachments_.end(); ++it) {
    // Keeps the unpinned attachment with the smallest last_use, the least recently used one.
    if (it->second.open_count == 0 &&
        (victim == attachments_.end() || it->second.last_use < victim->second.last_use)) {
      victim = it;
    }
  }
  // Every attachment is pinned by an open table, so no room can be made.
  if (victim == attachments_.end()) {
    throw EngineError(kErrSql, 0, "Too many free tables are open at once on \"" + path + "\"");
  }
  SqliteDatabase& database = Db();
  // Cached statements may name the schema; they would fail once it is gone.
  database.ClearStatementCache();
  database.Exec("DETACH DATABASE " + QuoteIdentifier(victim->second.schema),
                "Closing the free table " + victim->first);
  // The layout read through that schema goes too, so a later Open attaches and reads the file
  // again.
  layouts_.erase(victim->first);
  attachments_.erase(victim);
}

void Connection::Impl::CreateFreeTableFile(std::string_view table_name,
                                           const std::function<void(SqliteDatabase&)>& make) {
  const std::string name = TableNameFromFileName(table_name);
  // An existing file of that name in any letter case is an error, never overwritten.
  if (FindFreeTableFile(name)) {
    throw EngineError(kErrSql, 0, "The table \"" + name + "\" exists in \"" + path + "\"");
  }
  const std::string folder = FolderPath();
  const std::string file = folder + "/" + name + kFreeTableExtension;
  // Write permission on the folder is checked first, so this failure carries kSqlNoRights.
  if (::access(folder.c_str(), W_OK) != 0) {
    throw EngineError(kErrSql, kSqlNoRights,
                      "No rights to create the table file \"" + file + "\"");
  }
  try {
    // The new file gets a SqliteDatabase of its own that lives only in this block.
    SqliteDatabase table_db(file, true);
    base::LimitFileToItsFolder(file);
    make(table_db);
  } catch (...) {
    // On any failure the file and its companions are removed, so a half-made table file is not
    // left for FindFreeTableFile to find.
    RemoveDatabaseFiles(file);
    throw;
  }
}

void Connection::Impl::ForgetLayouts() {
  // Later Opens read every layout again; attachments stay as they are.
  layouts_.clear();
  ++epoch;
}

}  // namespace emc::db
