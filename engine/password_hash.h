// Salted, slow password hashes for the dictionary users.
//
// A stored hash reads "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>":
// PBKDF2 with HMAC-SHA-256 over a random 16-byte salt. The iteration count
// is kept with each hash, so it can grow later without breaking old ones.

#pragma once

#include <string>
#include <string_view>

namespace emc::db {

// A new stored hash of `password` with a fresh random salt.
std::string HashPassword(std::string_view password);

// True when `password` is the one `stored` was made from. A stored text of
// another form never matches.
bool VerifyPassword(std::string_view password, std::string_view stored);

}  // namespace emc::db
