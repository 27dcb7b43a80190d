// The cents of the adjustment rows a secondary run creates.

#include <gtest/gtest.h>

#include "x12_837/adjustment_amounts.h"

namespace emc::x12 {
namespace {

struct NonCoveredCase {
  double charge, allowed, adjustment;
  const char* expected;
};

TEST(AdjustmentAmountsTest, NonCoveredAmount) {
  const NonCoveredCase cases[] = {
      {100, 80, 20, ""},        // allowed and adjustment explain the charge
      {100, 80, -20, ""},       // the same with the adjustment stored as a credit
      {100, 70, 20, "10"},
      {100, 70, -20, "10"},
      {100, 80.1, 19.9, ""},    // equal to the cent despite binary noise
      {100, 0, 0, "100"},
      {100, 90, 20, "10"},      // more than the charge: the difference without sign
      {100.006, 70, 20, "10.01"},
  };
  for (const NonCoveredCase& c : cases) {
    EXPECT_EQ(NonCoveredAmount(base::Cents::OfAmount(c.charge), base::Cents::OfAmount(c.allowed),
                               base::Cents::OfAmount(c.adjustment)),
              c.expected)
        << c.charge << " " << c.allowed << " " << c.adjustment;
  }
}

}  // namespace
}  // namespace emc::x12
