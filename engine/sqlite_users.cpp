#include "engine/sqlite_users.h"

#include <sqlite3.h>

#include <optional>

#include "engine/engine_error.h"
#include "engine/password_hash.h"
#include "engine/sqlite_database.h"

namespace emc::db {

namespace {

void BindText(sqlite3_stmt* stmt, int position, std::string_view text) {
  sqlite3_bind_text(stmt, position, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

struct UserRow {
  std::string group;
  std::string hash;
};

std::optional<UserRow> FindUser(SqliteDatabase& db, std::string_view user) {
  StatementUse find(db, db.Cached("SELECT \"group\", hash FROM main.__users WHERE name = ?1"));
  BindText(find.get(), 1, user);
  if (!find.Step("Looking up a dictionary user")) return std::nullopt;
  auto text = [&](int column) {
    const unsigned char* p = sqlite3_column_text(find.get(), column);
    return std::string(p != nullptr ? reinterpret_cast<const char*>(p) : "");
  };
  return UserRow{text(0), text(1)};
}

[[noreturn]] void ThrowUserNotFound(std::string_view user) {
  throw EngineError(kErrUserNotFound, 0,
                    "The dictionary has no user \"" + std::string(user) + "\"");
}

}  // namespace

void CreateUsersTable(SqliteDatabase& db, std::string_view admin_password) {
  db.Exec(
      "CREATE TABLE main.__users (name TEXT PRIMARY KEY COLLATE NOCASE, \"group\" TEXT NOT NULL, "
      "description TEXT NOT NULL, hash TEXT NOT NULL)",
      "Creating the dictionary users");
  InsertUser(db, "", kAdministratorUser, admin_password, "");
}

bool HasUsersTable(SqliteDatabase& db) {
  StatementUse find(db, db.Cached(
      "SELECT 1 FROM main.sqlite_schema WHERE type = 'table' AND name = '__users'"));
  return find.Step("Reading the dictionary");
}

void CheckLogin(SqliteDatabase& db, std::string_view user, std::string_view password) {
  std::optional<UserRow> row = FindUser(db, user);
  // The same answer for an unknown user and a wrong password, so that a
  // guesser learns nothing about which user names exist.
  if (!row || !VerifyPassword(password, row->hash)) {
    throw EngineError(kErrLoginFailed, 0,
                      "The user name or password is not valid for user \"" + std::string(user) +
                          "\"");
  }
}

void InsertUser(SqliteDatabase& db, std::string_view group, std::string_view user,
                std::string_view password, std::string_view description) {
  if (UserExists(db, user)) {
    throw EngineError(kErrUserExists, 0, "The user \"" + std::string(user) + "\" exists");
  }
  StatementUse insert(db, db.Cached(
      "INSERT INTO main.__users (name, \"group\", description, hash) VALUES (?1, ?2, ?3, ?4)"));
  BindText(insert.get(), 1, user);
  BindText(insert.get(), 2, group);
  BindText(insert.get(), 3, description);
  std::string hash = HashPassword(password);
  BindText(insert.get(), 4, hash);
  insert.Step("Creating the user \"" + std::string(user) + "\"");
}

void UpdateUserPassword(SqliteDatabase& db, std::string_view user, std::string_view password) {
  StatementUse update(db, db.Cached("UPDATE main.__users SET hash = ?1 WHERE name = ?2"));
  std::string hash = HashPassword(password);
  BindText(update.get(), 1, hash);
  BindText(update.get(), 2, user);
  update.Step("Setting the password of user \"" + std::string(user) + "\"");
  if (sqlite3_changes(db.handle()) == 0) ThrowUserNotFound(user);
}

bool UserExists(SqliteDatabase& db, std::string_view user) {
  return FindUser(db, user).has_value();
}

std::string UserGroup(SqliteDatabase& db, std::string_view user) {
  std::optional<UserRow> row = FindUser(db, user);
  if (!row) ThrowUserNotFound(user);
  return row->group;
}

}  // namespace emc::db
