#include "practice_db/random_password.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace emc::db {

namespace {

std::uint32_t SecureRandomWord() {
  std::uint32_t word = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&word);
  std::size_t filled = 0;
  while (filled < sizeof word) {
    ssize_t got = getrandom(bytes + filled, sizeof word - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    filled += static_cast<std::size_t>(got);
  }
  return word;
}

// A uniform integer from 0 to `highest`, both included. Draws that fall in
// the incomplete last block of 2^32 are drawn again, so that small values
// are not favoured.
int RandomUpTo(std::uint32_t highest) {
  const std::uint64_t range = std::uint64_t{highest} + 1;
  const std::uint64_t limit = (std::uint64_t{1} << 32) / range * range;
  std::uint64_t word;
  do {
    word = SecureRandomWord();
  } while (word >= limit);
  return static_cast<int>(word % range);
}

}  // namespace

std::string RandomPassword() {
  const int length = kMinPasswordLength + RandomUpTo(kMaxPasswordLength - kMinPasswordLength);
  std::string password;
  password.reserve(length);
  for (int n = 0; n < length; ++n) {
    switch (RandomUpTo(2)) {
      case 0: password += static_cast<char>('0' + RandomUpTo(8)); break;
      case 1: password += static_cast<char>('A' + RandomUpTo(24)); break;
      default: password += static_cast<char>('a' + RandomUpTo(24)); break;
    }
  }
  return password;
}

}  // namespace emc::db
