// Calendar values: parsing, text forms, serial days.

#include "base/datetime.h"

#include <gtest/gtest.h>

namespace emc::base {
namespace {

struct DateCase {
  const char* text;
  bool valid;
  Date date;
};

TEST(DateTest, ParsesTheShortFormatCtoDAndIso) {
  const std::vector<DateCase> cases = {
      {"12/31/2026", true, {2026, 12, 31}},
      {"1/2/2026", true, {2026, 1, 2}},
      {"01/02/2026", true, {2026, 1, 2}},
      {" 1/2/2026 ", true, {2026, 1, 2}},
      {"2026-02-28", true, {2026, 2, 28}},
      {"2024-02-29", true, {2024, 2, 29}},
      {"2/29/2000", true, {2000, 2, 29}},
      {"11/12/2026 10:31:00", true, {2026, 11, 12}},
      {"2026-11-12 10:31:00.123", true, {2026, 11, 12}},
      {"", true, {}},
      {"   ", true, {}},
      {"2/29/1900", false, {}},
      {"2/29/2023", false, {}},
      {"13/1/2026", false, {}},
      {"0/1/2026", false, {}},
      {"1/32/2026", false, {}},
      {"1/2/26", false, {}},
      {"1-2-2026", false, {}},
      {"12/31/2026x", false, {}},
      {"12/31/2026 25:00", false, {}},
      {"tomorrow", false, {}},
  };
  for (const DateCase& c : cases) {
    std::optional<Date> d = Date::Parse(c.text);
    EXPECT_EQ(d.has_value(), c.valid) << c.text;
    if (d && c.valid) {
      EXPECT_EQ(*d, c.date) << c.text;
    }
  }
}

TEST(DateTest, TextForms) {
  Date d{2026, 7, 4};
  EXPECT_EQ(d.ToText(), "07/04/2026");
  EXPECT_EQ(d.ToCCYYMMDD(), "20260704");
  EXPECT_EQ(d.ToIso(), "2026-07-04");
  Date empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.ToText(), "");
  EXPECT_EQ(empty.ToCCYYMMDD(), "");
  EXPECT_EQ(empty.ToIso(), "");
}

TEST(DateTest, SerialDaysCountFromTheEpochOfThePracticeProgram) {
  EXPECT_EQ((Date{1899, 12, 30}).SerialDay(), 0);
  EXPECT_EQ((Date{1900, 1, 1}).SerialDay(), 2);
  EXPECT_EQ((Date{2000, 1, 1}).SerialDay(), 36526);
  EXPECT_EQ((Date{2026, 3, 1}).SerialDay() - (Date{2026, 2, 28}).SerialDay(), 1);
  EXPECT_EQ((Date{2024, 3, 1}).SerialDay() - (Date{2024, 2, 28}).SerialDay(), 2);
  for (int serial : {1, 36526, 46000, 2958465}) {
    EXPECT_EQ(Date::FromSerialDay(serial).SerialDay(), serial);
  }
  EXPECT_EQ(Date::FromSerialDay(36526), (Date{2000, 1, 1}));
}

TEST(DateTest, OrderIsCalendarOrder) {
  EXPECT_LT((Date{2025, 12, 31}), (Date{2026, 1, 1}));
  EXPECT_LT((Date{2026, 1, 31}), (Date{2026, 2, 1}));
  EXPECT_LT(Date{}, (Date{1, 1, 1}));
}

TEST(DateTimeTest, ParsesTimes) {
  struct Case {
    const char* text;
    bool valid;
    DateTime t;
  };
  const std::vector<Case> cases = {
      {"11/12/2026 10:31:00", true, {{2026, 11, 12}, 10, 31, 0, 0}},
      {"11/12/2026 10:31", true, {{2026, 11, 12}, 10, 31, 0, 0}},
      {"11/12/2026", true, {{2026, 11, 12}, 0, 0, 0, 0}},
      {"2026-11-12T08:09:10.5", true, {{2026, 11, 12}, 8, 9, 10, 500}},
      {"2026-11-12 23:59:59.999", true, {{2026, 11, 12}, 23, 59, 59, 999}},
      {"", true, {}},
      {"11/12/2026 24:00", false, {}},
      {"11/12/2026 10:60", false, {}},
      {"11/12/2026 10", false, {}},
      {"11/12/2026 10:31:00 PM", false, {}},
  };
  for (const Case& c : cases) {
    std::optional<DateTime> t = DateTime::Parse(c.text);
    EXPECT_EQ(t.has_value(), c.valid) << c.text;
    if (t && c.valid) {
      EXPECT_EQ(*t, c.t) << c.text;
    }
  }
}

TEST(DateTimeTest, TextFormsAndDays) {
  DateTime t{{2026, 12, 31}, 23, 5, 9, 42};
  EXPECT_EQ(t.ToText(), "12/31/2026 23:05:09");
  EXPECT_EQ(t.ToIso(), "2026-12-31 23:05:09.042");
  EXPECT_EQ(t.AddDays(1), (DateTime{{2027, 1, 1}, 23, 5, 9, 42}));
  EXPECT_EQ(t.AddDays(-365), (DateTime{{2025, 12, 31}, 23, 5, 9, 42}));
  EXPECT_EQ(DateTime{}.ToText(), "");
  EXPECT_TRUE(DateTime{}.AddDays(3).empty());
  EXPECT_LT(t, t.AddDays(0 + 1));
  EXPECT_LT((DateTime{{2026, 1, 1}, 0, 0, 0, 1}), (DateTime{{2026, 1, 1}, 0, 0, 1, 0}));
}

}  // namespace
}  // namespace emc::base
