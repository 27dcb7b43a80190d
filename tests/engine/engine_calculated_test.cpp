// Calculated fields: computed for every record the cursor lands on, when
// one of them is read.

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

using Strings = std::vector<std::string>;

class CalculatedTest : public EngineTest {
 protected:
  // The fixture declares two calculated fields before Open, then adds three rows: one with
  // Diagnosis 1 set, one with Diagnosis 2 set, and one with neither. Every test starts from these
  // rows.
  CalculatedTest() : lines_(connection_) {
    connection_.CreateTable({"qztrn",
                             {{"Entry Number", FieldType::kAutoInc, 0},
                              {"Diagnosis 1", FieldType::kLogical, 0},
                              {"Diagnosis 2", FieldType::kLogical, 0},
                              {"Amount", FieldType::kMoney, 0}},
                             {}});
    lines_.SetTableName("qztrn");
    // Declared before the data set opens, as the practice data module does.
    for (int n = 1; n <= 2; ++n) {
      // The lambda captures source and n by value, so each of the two functions keeps its own
      // field name and number after the loop moves on.
      const std::string source = "Diagnosis " + std::to_string(n);
      lines_.AddCalculatedField({"Diagnosis Pointer " + std::to_string(n), FieldType::kText, 1},
                                [source, n](DataSet& row) -> Value {
                                  // A false logical gives an empty Value, which reads back as "",
                                  // and a true one gives the digit. So row 1 yields "1" for
                                  // pointer 1 and "" for pointer 2.
                                  if (!row.FieldByName(source).AsBoolean()) return Value{};
                                  return Value{std::to_string(n)};
                                });
    }
    lines_.Open();
    Add(lines_, {{"Diagnosis 1", "T"}, {"Amount", "10"}});
    Add(lines_, {{"Diagnosis 2", "T"}, {"Amount", "20"}});
    Add(lines_, {{"Amount", "30"}});
  }

  Table lines_;
};

TEST_F(CalculatedTest, ComputedOnEveryRecordTheCursorLandsOn) {
  EXPECT_EQ(All(lines_, "Diagnosis Pointer 1"), (Strings{"1", "", ""}));
  // The lower-case name finds the same field, so field lookup ignores letter case.
  EXPECT_EQ(All(lines_, "diagnosis pointer 2"), (Strings{"", "2", ""}));
  EXPECT_TRUE(lines_.HasField("Diagnosis Pointer 2"));
  // Calculated fields follow the stored ones in the field list, in the order they were declared.
  EXPECT_EQ(lines_.fields().back().name, "Diagnosis Pointer 2");
}

TEST_F(CalculatedTest, RecomputedAfterAPostAndAfterReopening) {
  // The third row had neither diagnosis, so pointer 1 goes from "" to "1" once posted. It stays
  // "1" after Close and Open, because the declarations outlive the close.
  lines_.Last();
  lines_.Edit();
  lines_.FieldByName("Diagnosis 1").SetBoolean(true);
  lines_.Post();
  EXPECT_EQ(lines_.FieldByName("Diagnosis Pointer 1").AsString(), "1");
  lines_.Close();
  lines_.Open();
  EXPECT_EQ(All(lines_, "Diagnosis Pointer 1"), (Strings{"1", "", "1"}));
}

TEST_F(CalculatedTest, AddedWhileOpenAndNeverStored) {
  // A field declared while the table is already open joins it at once. For amounts 10, 20 and 30,
  // Doubled reads 20, 40 and 60.
  lines_.AddCalculatedField({"Doubled", FieldType::kMoney, 0}, [](DataSet& row) {
    return Value{row.FieldByName("Amount").AsFloat() * 2};
  });
  EXPECT_EQ(All(lines_, "Doubled"), (Strings{"20", "40", "60"}));
  // A second Table on the same stored table sees neither calculated field, so they belong to the
  // data set that declared them and are not written to the table.
  Table plain(connection_);
  plain.SetTableName("qztrn");
  plain.Open();
  EXPECT_FALSE(plain.HasField("Doubled"));
  EXPECT_FALSE(plain.HasField("Diagnosis Pointer 1"));
}

TEST_F(CalculatedTest, ComputedWhenReadFromTheRecordAsLanded) {
  int computed = 0;
  // The counter is captured by reference so the test can see how many times the function runs.
  lines_.AddCalculatedField({"Counted", FieldType::kMoney, 0}, [&computed](DataSet& row) {
    ++computed;
    return Value{row.FieldByName("Amount").AsFloat()};
  });
  // Walking all three rows and reading only Amount leaves the counter at 0.
  EXPECT_EQ(All(lines_, "Amount").size(), 3u);
  EXPECT_EQ(computed, 0);  // a walk that reads no calculated field computes none
  lines_.First();
  EXPECT_EQ(lines_.FieldByName("Counted").AsString(), "10");
  EXPECT_EQ(lines_.FieldByName("Diagnosis Pointer 1").AsString(), "1");
  // Reading Diagnosis Pointer 1 does not run Counted's function, so one read of Counted means
  // exactly one computation.
  EXPECT_EQ(computed, 1);

  // While editing, the calculated fields stay those of the record as read.
  lines_.Next();
  lines_.Edit();
  lines_.FieldByName("Amount").SetFloat(25);
  lines_.FieldByName("Diagnosis 1").SetBoolean(true);
  // The edit buffer already holds 25 and a true Diagnosis 1, yet Counted still reads 20 and
  // pointer 1 reads "". Only after Post do they give 25 and "1".
  EXPECT_EQ(lines_.FieldByName("Counted").AsString(), "20");
  EXPECT_EQ(lines_.FieldByName("Diagnosis Pointer 1").AsString(), "");
  lines_.Post();
  EXPECT_EQ(lines_.FieldByName("Counted").AsString(), "25");
  EXPECT_EQ(lines_.FieldByName("Diagnosis Pointer 1").AsString(), "1");
}

TEST_F(CalculatedTest, ValueIsConvertedToTheDeclaredType) {
  // The function returns the text "Yes" for a logical field. The engine converts it, so AsBoolean
  // is true and AsString renders "True".
  lines_.AddCalculatedField({"Flag", FieldType::kLogical, 0},
                            [](DataSet&) { return Value{std::string("Yes")}; });
  lines_.First();
  EXPECT_TRUE(lines_.FieldByName("Flag").AsBoolean());
  EXPECT_EQ(lines_.FieldByName("Flag").AsString(), "True");
}

}  // namespace
}  // namespace emc::db::testing
