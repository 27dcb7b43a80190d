#include "practice_db/random_password.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace emc::db {
namespace {

// Over this many passwords every length and every character of the alphabet
// turns up (each character has a chance of 1 in 75 per position; missing
// one is less likely than 1 in 10^300), so the test is not a matter of luck.
constexpr int kDraws = 5000;

TEST(RandomPasswordTest, KeepsItsAlphabetAndLengths) {
  std::set<char> seen_characters;
  std::set<std::size_t> seen_lengths;
  for (int n = 0; n < kDraws; ++n) {
    const std::string password = RandomPassword();
    ASSERT_GE(password.size(), 8u) << password;
    ASSERT_LE(password.size(), 19u) << password;
    seen_lengths.insert(password.size());
    for (char c : password) {
      const bool digit = c >= '0' && c <= '8';
      const bool upper = c >= 'A' && c <= 'Y';
      const bool lower = c >= 'a' && c <= 'y';
      ASSERT_TRUE(digit || upper || lower) << password;
      seen_characters.insert(c);
    }
  }
  EXPECT_EQ(seen_lengths.size(), 12u);
  EXPECT_EQ(seen_characters.size(), 9u + 25u + 25u);
}

TEST(RandomPasswordTest, TwoPasswordsInARowDiffer) {
  // A clock-seeded generator made the same password twice within one tick.
  EXPECT_NE(RandomPassword(), RandomPassword());
}

}  // namespace
}  // namespace emc::db
