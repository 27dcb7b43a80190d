/*
 * Checks the text conversions for remittance amounts. ParseQuantity reads a plain decimal with an
 * optional sign and gives nullopt for words or exponent notation. FixedTwoDecimals writes a cent
 * amount as units with two decimals.
 */
#include "remittance/amount_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace emc::remittance {
namespace {

TEST(AmountTextTest, QuantitiesKeepTheirDecimals) {
  EXPECT_EQ(ParseQuantity("2.75"), 2.75);
  EXPECT_EQ(ParseQuantity("-4"), -4.0);
  EXPECT_EQ(ParseQuantity("1.125"), 1.125);
  EXPECT_EQ(ParseQuantity("one"), std::nullopt);
  EXPECT_EQ(ParseQuantity("1e3"), std::nullopt);
}

TEST(AmountTextTest, FixedFormatHasTwoDecimals) {
  // 5652 cents gives "56.52". -5 gives "-0.05", keeping the sign even though the units part is
  // zero.
  EXPECT_EQ(FixedTwoDecimals(base::Cents(5652)), "56.52");
  EXPECT_EQ(FixedTwoDecimals(base::Cents(-5)), "-0.05");
  EXPECT_EQ(FixedTwoDecimals(base::Cents(0)), "0.00");
  EXPECT_EQ(FixedTwoDecimals(base::Cents(100000)), "1000.00");
}

}  // namespace
}  // namespace emc::remittance
