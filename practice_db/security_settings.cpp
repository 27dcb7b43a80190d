#include "practice_db/security_settings.h"

#include "base/platform.h"
#include "practice_db/pc1_cipher.h"

namespace emc::db {

SecuritySettings LoadSecuritySettings(base::Registry& registry) {
  SecuritySettings settings;
  std::string key = registry.ReadString(kSecuritySettingsKey, kSecurityKeyValue);
  if (!key.empty() && key.size() <= kMaxCipherKeyLength) settings.security_key = key;
  std::string secure = registry.ReadString(kSecuritySettingsKey, kSecurePasswordValue);
  if (!secure.empty()) settings.secure_user_password = secure;
  std::string admin = registry.ReadString(kSecuritySettingsKey, kDefaultAdminPasswordValue);
  if (!admin.empty()) settings.default_admin_password = admin;
  return settings;
}

}  // namespace emc::db
