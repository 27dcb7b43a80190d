#include "remittance/amount_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace emc::remittance {
namespace {

TEST(AmountTextTest, CentsOfTheAcceptedForms) {
  const struct {
    const char* text;
    std::optional<std::int64_t> cents;
  } cases[] = {
      {"56.52", 5652}, {"-1.08", -108}, {"5", 500}, {".5", 50}, {"7.", 700}, {"0", 0},
      {"0.105", 11},   {"-0.105", -11}, {"0.104", 10}, {"-0", 0},
      {"", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"+5", std::nullopt},
      {"1,5", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt}, {"1e3", std::nullopt},
      {"4O", std::nullopt}, {"1.2.3", std::nullopt}, {"--1", std::nullopt},
      {"1234567890123456", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCents(c.text), c.cents) << c.text;
}

TEST(AmountTextTest, QuantitiesKeepTheirDecimals) {
  EXPECT_EQ(ParseQuantity("2.75"), 2.75);
  EXPECT_EQ(ParseQuantity("-4"), -4.0);
  EXPECT_EQ(ParseQuantity("1.125"), 1.125);
  EXPECT_EQ(ParseQuantity("one"), std::nullopt);
  EXPECT_EQ(ParseQuantity("1e3"), std::nullopt);
}

TEST(AmountTextTest, DollarsAreWhatTheTextReadsAs) {
  for (const char* text : {"56.52", "0.10", "-1.08", "12345.67", "0.29"}) {
    EXPECT_EQ(DollarsOf(*ParseCents(text)), std::stod(text)) << text;
  }
}

TEST(AmountTextTest, FixedFormatHasTwoDecimals) {
  EXPECT_EQ(FixedTwoDecimals(5652), "56.52");
  EXPECT_EQ(FixedTwoDecimals(-5), "-0.05");
  EXPECT_EQ(FixedTwoDecimals(0), "0.00");
  EXPECT_EQ(FixedTwoDecimals(100000), "1000.00");
}

}  // namespace
}  // namespace emc::remittance
