// A table whose walks read few of its fields fetches only those after its
// first records. Every field must still read what the file holds, whether
// the program asks for it on the first record, after a hundred, after a key
// search answered from memory, or while editing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

using Strings = std::vector<std::string>;

// More records than a table lands on before its fetches narrow.
constexpr int kClaims = 150;

std::string Numbered(const char* prefix, int n) {
  std::string digits = std::to_string(n);
  return prefix + std::string(3 - digits.size(), '0') + digits;
}

class ReadFieldsTest : public EngineTest {
 protected:
  ReadFieldsTest() : claims_(connection_) {
    connection_.CreateTable(ClaimsTable());
    Open(claims_);
    for (int n = 0; n < kClaims; ++n) {
      Add(claims_, {{"Chart Number", Numbered("C", n)},
                    {"Provider", Numbered("P", n)},
                    {"Amount", std::to_string(n) + ".25"},
                    {"EMC Notes", Numbered("note ", n)}});
    }
  }

  static void Open(Table& table) {
    table.SetTableName("qzcla");
    table.Open();
    table.SetIndexName("IDXCHARTCASE");
  }

  // Walks the whole table reading the chart number alone, so that the
  // fetches read that field only from then on.
  void NarrowToChartNumber() { ASSERT_EQ(All(claims_, "Chart Number").size(), kClaims); }

  static Strings Expected(const char* prefix) {
    Strings values;
    for (int n = 0; n < kClaims; ++n) values.push_back(Numbered(prefix, n));
    return values;
  }

  Table claims_;
};

TEST_F(ReadFieldsTest, FieldsFirstReadLateReadWhatTheFileHolds) {
  NarrowToChartNumber();
  EXPECT_EQ(All(claims_, "Provider"), Expected("P"));
  // Every field read now, together with the ones before.
  claims_.First();
  for (int n = 0; n < kClaims; ++n, claims_.Next()) {
    ASSERT_FALSE(claims_.Eof());
    EXPECT_EQ(claims_.FieldByName("Chart Number").AsString(), Numbered("C", n));
    EXPECT_EQ(claims_.FieldByName("EMC Notes").AsString(), Numbered("note ", n));
    EXPECT_DOUBLE_EQ(claims_.FieldByName("Amount").AsFloat(), n + 0.25);
  }
  EXPECT_TRUE(claims_.Eof());
}

TEST_F(ReadFieldsTest, KeySearchesAndLastReadEveryField) {
  NarrowToChartNumber();
  ReadSnapshot snapshot(connection_);
  for (int pass = 0; pass < 2; ++pass) {  // the second pass is answered from memory
    for (int n : {3, 77, 149}) {
      ASSERT_TRUE(claims_.FindKey({Numbered("C", n)}));
      EXPECT_EQ(claims_.FieldByName("Provider").AsString(), Numbered("P", n)) << pass;
    }
  }
  ASSERT_TRUE(claims_.FindKey({Numbered("C", 10)}));
  EXPECT_EQ(claims_.FieldByName("Referral/Auth").AsString(), "");
  claims_.Last();
  EXPECT_EQ(claims_.FieldByName("EMC Notes").AsString(), Numbered("note ", kClaims - 1));
}

TEST_F(ReadFieldsTest, EditingANarrowedRecordKeepsTheFieldsNotRead) {
  NarrowToChartNumber();
  ASSERT_TRUE(claims_.FindKey({Numbered("C", 120)}));
  claims_.Edit();
  claims_.FieldByName("Chart Number").SetString("Z120");
  claims_.Post();

  Table fresh(connection_);
  Open(fresh);
  ASSERT_TRUE(fresh.FindKey({std::string("Z120")}));
  EXPECT_EQ(fresh.FieldByName("Provider").AsString(), "P120");
  EXPECT_EQ(fresh.FieldByName("EMC Notes").AsString(), "note 120");
  EXPECT_DOUBLE_EQ(fresh.FieldByName("Amount").AsFloat(), 120.25);
}

TEST_F(ReadFieldsTest, ARecordGoneBeforeAFieldIsReadReadsEmptyThere) {
  NarrowToChartNumber();
  ASSERT_TRUE(claims_.FindKey({Numbered("C", 40)}));
  Table other(connection_);
  Open(other);
  ASSERT_TRUE(other.FindKey({Numbered("C", 40)}));
  other.Delete();
  EXPECT_EQ(claims_.FieldByName("Chart Number").AsString(), "C040");
  EXPECT_TRUE(claims_.FieldByName("Provider").IsNull());
  claims_.Next();
  EXPECT_EQ(claims_.FieldByName("Provider").AsString(), "P041");
}

}  // namespace
}  // namespace emc::db::testing
