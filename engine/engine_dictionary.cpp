// Dictionary: administration of a dictionary's users, as its administrator.

#include "engine/engine_dictionary.h"

#include "engine/engine_connection.h"
#include "engine/engine_error.h"
#include "engine/engine_value.h"
#include "engine/sqlite_connection.h"
#include "engine/sqlite_users.h"

namespace emc::db {

// Owns the administrator's Connection. Every user call goes through Db(), which throws
// kErrNotActive naming the path while the dictionary is not connected, before any user table is
// touched.
struct Dictionary::Impl {
  Connection connection;

  SqliteDatabase& Db() {
    if (!connection.connected()) {
      throw EngineError(kErrNotActive, 0,
                        "The dictionary \"" + connection.path() + "\" is not connected");
    }
    return connection.impl().Db();
  }
};

// The user name starts as the administrator, so setting the path and password is enough to
// Connect.
Dictionary::Dictionary() : impl_(std::make_unique<Impl>()) {
  impl_->connection.SetUserName(kAdministratorUser);
}

Dictionary::~Dictionary() = default;

void Dictionary::SetPath(std::string dictionary_path) {
  impl_->connection.SetPath(std::move(dictionary_path));
}

const std::string& Dictionary::path() const { return impl_->connection.path(); }
void Dictionary::SetServerTypes(int server_types) { impl_->connection.SetServerTypes(server_types); }
void Dictionary::SetUserName(std::string user) { impl_->connection.SetUserName(std::move(user)); }
void Dictionary::SetPassword(std::string password) {
  impl_->connection.SetPassword(std::move(password));
}

// Two checks run before any file is opened: the path must name a dictionary (contain ".add"), and
// the user must be the administrator, compared without regard to case. Connection::Connect then
// checks the password against the dictionary's users.
void Dictionary::Connect() {
  if (!impl_->connection.IsDictionary()) {
    throw EngineError(kErrTableNotFound, 0,
                      "\"" + impl_->connection.path() + "\" is not a data dictionary");
  }
  if (!EqualsIgnoreCase(impl_->connection.user_name(), kAdministratorUser)) {
    throw EngineError(kErrLoginFailed, 0,
                      "The user \"" + impl_->connection.user_name() +
                          "\" may not administer the dictionary");
  }
  impl_->connection.Connect();
}

void Dictionary::Disconnect() { impl_->connection.Disconnect(); }
bool Dictionary::connected() const { return impl_->connection.connected(); }

void Dictionary::CreateUser(std::string_view group, std::string_view user,
                            std::string_view password, std::string_view description) {
  // Works on the same database as connection(), so an open transaction of that connection includes
  // this insert.
  InsertUser(impl_->Db(), group, user, password, description);
}

void Dictionary::SetUserPassword(std::string_view user, std::string_view password) {
  UpdateUserPassword(impl_->Db(), user, password);
}

bool Dictionary::UserExists(std::string_view user) { return emc::db::UserExists(impl_->Db(), user); }

std::string Dictionary::UserGroup(std::string_view user) {
  return emc::db::UserGroup(impl_->Db(), user);
}

// The returned connection lives as long as this Dictionary; Disconnect here disconnects it too.
Connection& Dictionary::connection() { return impl_->connection; }

}  // namespace emc::db
