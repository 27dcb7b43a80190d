#include "practice_db/run_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace emc::db {
namespace {

TEST(RunFileNumberTest, Cases) {
  struct Case {
    std::int64_t filename_id;
    std::string unique;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {7, "12", "712"},
      {7, "", "7"},
      {7, "0", "7"},
      {7, "00000", "7"},
      {7, "1234567", "712345"},  // only the first five characters
      {7, "-12", "7"},           // a sign would make no number
      {7, "12a", "7"},
      {999, "", "999"},
      {1, "100", "1100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunFileNumber(c.filename_id, c.unique), c.expected) << c.unique;
  }
}

}  // namespace
}  // namespace emc::db
