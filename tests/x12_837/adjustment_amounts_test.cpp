// The cents of the adjustment rows a secondary run creates.

#include <gtest/gtest.h>

#include "x12_837/adjustment_amounts.h"

namespace emc::x12 {
namespace {

TEST(AdjustmentAmountsTest, RoundsHalvesAwayFromZeroForChargesAndCredits) {
  EXPECT_DOUBLE_EQ(RoundedToCents(12.345000001), 12.35);
  EXPECT_DOUBLE_EQ(RoundedToCents(-12.34), -12.34);  // binary value a hair above -12.34
  EXPECT_DOUBLE_EQ(RoundedToCents(-12.346), -12.35);
  EXPECT_DOUBLE_EQ(RoundedToCents(0.1 + 0.2), 0.3);
}

TEST(AdjustmentAmountsTest, SameCentsIgnoresBinaryNoise) {
  EXPECT_TRUE(SameCents(0.1 + 0.2, 0.3));
  EXPECT_TRUE(SameCents(80.1 + 19.9, 100));
  EXPECT_FALSE(SameCents(99.99, 100));
}

TEST(AdjustmentAmountsTest, UnsignedAmountText) {
  EXPECT_EQ(UnsignedAmountText(-20), "20");
  EXPECT_EQ(UnsignedAmountText(12.5), "12.5");
  EXPECT_EQ(UnsignedAmountText(0), "0");
}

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
    EXPECT_EQ(NonCoveredAmount(c.charge, c.allowed, c.adjustment), c.expected)
        << c.charge << " " << c.allowed << " " << c.adjustment;
  }
}

}  // namespace
}  // namespace emc::x12
