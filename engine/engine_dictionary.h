// Administration of a dictionary's users.
//
// Passwords are kept only as salted, slow hashes. Connect as the
// administrator "ADSSYS"; a wrong password is kErrLoginFailed. A server
// database would keep these users in a table of its own as well: the
// program's users are not the database's log-ins.

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace emc::db {

class Connection;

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
