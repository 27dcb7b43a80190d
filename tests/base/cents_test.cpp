// Money in whole cents: reading stored amounts and texts, writing the
// shortest text, exact sums and comparisons.

#include "base/cents.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace emc::base {
namespace {

TEST(CentsTest, StoredAmountsRoundHalvesAwayFromZero) {
  EXPECT_EQ(Cents::OfAmount(12.345000001), Cents(1235));
  EXPECT_EQ(Cents::OfAmount(-12.34), Cents(-1234));  // binary value a hair above -12.34
  EXPECT_EQ(Cents::OfAmount(-12.346), Cents(-1235));
  EXPECT_EQ(Cents::OfAmount(0.1 + 0.2), Cents(30));
  EXPECT_EQ(Cents::OfAmount(123456.78), Cents(12345678));
  EXPECT_EQ(Cents::OfAmount(-80.0), Cents(-8000));
  EXPECT_EQ(Cents::OfAmount(19.999999), Cents(2000));
}

TEST(CentsTest, StoredAmountsCompareWithoutBinaryNoise) {
  EXPECT_EQ(Cents::OfAmount(0.1 + 0.2), Cents::OfAmount(0.3));
  EXPECT_EQ(Cents::OfAmount(80.1 + 19.9), Cents::OfAmount(100));
  EXPECT_NE(Cents::OfAmount(99.99), Cents::OfAmount(100));
  EXPECT_EQ(Cents::OfAmount(80.1) + Cents::OfAmount(19.9), Cents(10000));
  EXPECT_LT(Cents::OfAmount(99.99), Cents::OfAmount(100));
}

TEST(CentsTest, ReadsDecimalTexts) {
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
  for (const auto& c : cases) {
    const std::optional<Cents> amount = Cents::Parse(c.text);
    ASSERT_EQ(amount.has_value(), c.cents.has_value()) << c.text;
    if (amount) {
      EXPECT_EQ(amount->count(), *c.cents) << c.text;
    }
  }
}

TEST(CentsTest, DollarsAreWhatTheTextReadsAs) {
  for (const char* text : {"56.52", "0.10", "-1.08", "12345.67", "0.29"}) {
    EXPECT_EQ(Cents::Parse(text)->Dollars(), std::stod(text)) << text;
  }
}

TEST(CentsTest, WritesTheShortestForm) {
  EXPECT_EQ(Cents(9500).Text(), "95");
  EXPECT_EQ(Cents(9550).Text(), "95.5");
  EXPECT_EQ(Cents(9505).Text(), "95.05");
  EXPECT_EQ(Cents(0).Text(), "0");
  EXPECT_EQ(Cents(-320).Text(), "-3.2");
  EXPECT_EQ(Cents(-5).Text(), "-0.05");
  EXPECT_EQ(Cents(123456789).Text(), "1234567.89");
}

TEST(CentsTest, TextWithoutSign) {
  EXPECT_EQ(Cents(-2000).Abs().Text(), "20");
  EXPECT_EQ(Cents::OfAmount(12.5).Abs().Text(), "12.5");
  EXPECT_EQ(Cents().Abs().Text(), "0");
}

TEST(CentsTest, PercentRoundsHalvesAwayFromZero) {
  EXPECT_EQ(Cents(5801).PercentOf(80), Cents(4641));
  EXPECT_EQ(Cents(4641).PercentOf(80), Cents(3713));
  EXPECT_EQ(Cents(-5801).PercentOf(80), Cents(-4641));
}

TEST(CentsTest, WholeUnitsRoundHalvesToEven) {
  const struct {
    std::int64_t cents, units;
  } cases[] = {{9950, 10000}, {10050, 10000}, {10051, 10100}, {10150, 10200},
               {49, 0},       {-9950, -10000}, {-10050, -10000}, {0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cents(c.cents).WholeUnits(), Cents(c.units)) << c.cents;
  }
}

}  // namespace
}  // namespace emc::base
