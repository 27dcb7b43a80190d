// The users of a dictionary, kept in the dictionary file's hidden table
// "__users" (name, group, description, password hash). User names match
// without regard to letter case. Passwords never reach this table, a message
// or a log: only their hashes (password_hash.h) are stored.

#pragma once

#include <string>
#include <string_view>

namespace emc::db {

class SqliteDatabase;

// The administrator that every dictionary has.
inline constexpr char kAdministratorUser[] = "ADSSYS";

// Makes the users table with the administrator in no group.
void CreateUsersTable(SqliteDatabase& db, std::string_view admin_password);
bool HasUsersTable(SqliteDatabase& db);

// kErrLoginFailed (naming the user) unless `user` exists and `password` is
// its password.
void CheckLogin(SqliteDatabase& db, std::string_view user, std::string_view password);

// kErrUserExists when the user exists.
void InsertUser(SqliteDatabase& db, std::string_view group, std::string_view user,
                std::string_view password, std::string_view description);
// kErrUserNotFound when the user does not exist.
void UpdateUserPassword(SqliteDatabase& db, std::string_view user, std::string_view password);
bool UserExists(SqliteDatabase& db, std::string_view user);
// kErrUserNotFound when the user does not exist; "" for no group.
std::string UserGroup(SqliteDatabase& db, std::string_view user);

}  // namespace emc::db
