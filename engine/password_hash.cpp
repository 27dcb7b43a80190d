/*
 * Creates and checks password hashes in the text form scheme$iterations$salt$hash, with salt and
 * hash as lower-case hex. HashPassword draws a fresh salt from RAND_bytes and runs
 * PBKDF2-HMAC-SHA-256 through Derive; VerifyPassword splits a stored text, derives again with its
 * salt and count, and compares in constant time. A failure of RAND_bytes or PBKDF2 throws
 * std::runtime_error, while a malformed stored text returns false.
 */
#include "engine/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "engine/engine_value.h"

namespace emc::db {

namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
// About 10 ms on a workstation: slow for a guesser, quick for a log-on.
constexpr int kIterations = 20000;
// A 16-byte salt gives 32 hex digits in the stored text; a 32-byte hash, SHA-256's output size,
// gives 64.
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

std::string ToHex(const std::vector<unsigned char>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // High nibble first: byte 0xa5 becomes "a5".
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

bool FromHex(std::string_view hex, std::vector<unsigned char>* out) {
  // An odd length cannot be whole bytes; upper-case digits are accepted as well as lower-case.
  if (hex.size() % 2 != 0) return false;
  auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

std::vector<unsigned char> Derive(std::string_view password, const std::vector<unsigned char>& salt,
                                  int iterations, size_t length) {
  std::vector<unsigned char> hash(length);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(),
                        static_cast<int>(hash.size()), hash.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return hash;
}

}  // namespace

std::string HashPassword(std::string_view password) {
  std::vector<unsigned char> salt(kSaltBytes);
  if (RAND_bytes(salt.data(), kSaltBytes) != 1) throw std::runtime_error("No random salt");
  return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + ToHex(salt) + "$" +
         ToHex(Derive(password, salt, kIterations, kHashBytes));
}

bool VerifyPassword(std::string_view password, std::string_view stored) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = stored.find('$', start);
    // substr with npos takes the rest, so the last field needs no trailing '$'; "a$b$$c" gives
    // four parts, one of them empty.
    parts.push_back(stored.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  std::optional<std::int64_t> iterations = ParseInteger(parts[1]);
  std::vector<unsigned char> salt, expected;
  // The count is held to 1..10,000,000, which caps the work one stored text can ask for; an empty
  // hash part is rejected so the comparison below checks at least one byte.
  if (!iterations || *iterations < 1 || *iterations > 10000000 || !FromHex(parts[2], &salt) ||
      !FromHex(parts[3], &expected) || expected.empty()) {
    return false;
  }
  std::vector<unsigned char> actual =
      Derive(password, salt, static_cast<int>(*iterations), expected.size());
  return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

}  // namespace emc::db
