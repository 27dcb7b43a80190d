// The secrets of the dictionary set-up. They were once built into the
// program; they are settings now, whose defaults keep a practice's existing
// dictionary and password table readable. A site that changes them sets the
// values under the registry key "Software\Orvane\Security\" (read by
// LoadSecuritySettings in the sign-on code); a new practice is laid out
// with the same values.

#pragma once

#include <string>

namespace emc::base {
class Registry;
}

namespace emc::db {

struct SecuritySettings {
  // The key with which the password table's names and passwords are
  // enciphered (at most 16 characters).
  std::string security_key = "Vault of Ixoran";
  // The password of the dictionary user "Secure", which reads the password
  // table (eight lower-case letters).
  std::string secure_user_password = "vtqmrlkw";
  // The administrator "ADSSYS"'s password in a dictionary that the program
  // has not yet taken over (four lower-case letters).
  std::string default_admin_password = "qzad";
};

// The registry key of the overrides and its value names.
inline constexpr char kSecuritySettingsKey[] = "Software\\Orvane\\Security\\";
inline constexpr char kSecurityKeyValue[] = "Security Key";
inline constexpr char kSecurePasswordValue[] = "Secure Password";
inline constexpr char kDefaultAdminPasswordValue[] = "Default Admin Password";

// The defaults with the overrides found in `registry`. An empty value keeps
// the default; so does a security key longer than 16 characters, which the
// cipher cannot use (it would store the password table in clear).
SecuritySettings LoadSecuritySettings(base::Registry& registry);

}  // namespace emc::db
