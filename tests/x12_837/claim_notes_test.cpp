// The tagged notes of a case: a note is its tag and its own text only.

#include "x12_837/claim_notes.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace emc::x12 {
namespace {

struct FindCase {
  const char* name;
  const char* memo;
  const char* tag;
  const char* note;
};

class TaggedNotesFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(TaggedNotesFindTest, GivesTheTagsOwnNote) {
  EXPECT_EQ(TaggedNotes(GetParam().memo).Find(GetParam().tag), GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(
    Memos, TaggedNotesFindTest,
    ::testing::Values(
        FindCase{"Absent", "@NTE SEEN AT HOME", "@K3", ""}, FindCase{"EmptyMemo", "", "@K3", ""},
        FindCase{"AloneInTheMemo", "@K3 DATA", "@K3", "@K3 DATA"},
        FindCase{"OnALaterLine", "FIRST LINE\r\n@K3 DATA\r\nLAST LINE", "@K3", "@K3 DATA"},
        FindCase{"InsideALine", "CALL FIRST, THEN @NTE SEEN AT HOME", "@NTE", "@NTE SEEN AT HOME"},
        FindCase{"BeforeANeighbour", "@K3 ONE@NTE TWO", "@K3", "@K3 ONE"},
        FindCase{"AfterANeighbour", "@K3 ONE@NTE TWO", "@NTE", "@NTE TWO"},
        FindCase{"BeforeAnUnknownTag", "@NTE TWO @MEA:HT", "@NTE", "@NTE TWO "},
        FindCase{"AtSignWithoutALetterIsText", "@NTE SEEN @ HOME", "@NTE", "@NTE SEEN @ HOME"},
        FindCase{"TagAtTheEndOfTheMemo", "SOME TEXT @NTE", "@NTE", "@NTE"},
        FindCase{"LineFeedsOnly", "@K3 ONE\nTWO", "@K3", "@K3 ONE"},
        FindCase{"CarriageReturnsOnly", "A\r@K3 ONE\rTWO", "@K3", "@K3 ONE"},
        FindCase{"FirstOfTwo", "@K3 ONE\r\n@K3 TWO", "@K3", "@K3 ONE"},
        FindCase{"CaseMatters", "@k3 ONE", "@K3", ""}),
    testing::ByCaseName());

struct ContractCase {
  const char* name;
  const char* memo;
  const char* note;
};

class ContractNoteTest : public ::testing::TestWithParam<ContractCase> {};

TEST_P(ContractNoteTest, CountsOnlyAtTheStartOfTheMemo) {
  EXPECT_EQ(TaggedNotes(GetParam().memo).ContractNote(), GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(
    Memos, ContractNoteTest,
    ::testing::Values(ContractCase{"AtTheStart", "CN1:09*125.5\r\n@K3 DATA", "CN1:09*125.5"},
                      ContractCase{"BeforeATagOnItsLine", "CN1:09*100@NTE TEXT", "CN1:09*100"},
                      ContractCase{"AfterEmptyLines", "\r\n\r\nCN1:05", "CN1:05"},
                      ContractCase{"OnALaterLine", "NOTES\r\nCN1:09*100", ""},
                      ContractCase{"InsideTheFirstLine", "SEE CN1:09", ""},
                      ContractCase{"TagOnly", "CN1:", "CN1:"},
                      ContractCase{"ShorterThanTheTag", "CN1", ""}, ContractCase{"Empty", "", ""}),
    testing::ByCaseName());

}  // namespace
}  // namespace emc::x12
