#include "reports/acknowledgement_codes.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace emc::reports {
namespace {

TEST(AcknowledgementCodesTest, ElementErrors) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1", "Mandatory Data Element Missing."},
      {"7", "Invalid Code Value."},
      {"9", "Invalid Time."},
      {"10", "Exclusion Condition Violated."},
      // Codes of their own, not "1".
      {"12", "Too Many Repetitions."},
      {"13", "Too Many Components."},
      // The contains-rule for the rest: "10" first, then the digits.
      {"110", "Exclusion Condition Violated."},
      {"11", "Mandatory Data Element Missing."},
      {"X7", "Invalid Code Value."},
      {"", ""},
      {"0", ""},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(ElementErrorText(code), text) << code;
}

TEST(AcknowledgementCodesTest, SegmentErrorsByDigitAndByCode) {
  EXPECT_EQ(SegmentErrorByDigit("8"), "Segment Has Data Element Errors.");
  EXPECT_EQ(SegmentErrorByDigit("31"), "Unrecognized Segment ID.");
  EXPECT_EQ(SegmentErrorByDigit("9"), "");
  EXPECT_EQ(SegmentErrorByCode("1"), "Unrecognized Segment ID.");
  EXPECT_EQ(SegmentErrorByCode("8"), "Segment Has Data Element Errors.");
  EXPECT_EQ(SegmentErrorByCode("9"), "Segment Error Not Found.");
  EXPECT_EQ(SegmentErrorByCode("18"), "Segment Error Not Found.");
  EXPECT_EQ(SegmentErrorByCode(""), "Segment Error Not Found.");
}

TEST(AcknowledgementCodesTest, AcknowledgementTexts) {
  EXPECT_EQ(AcknowledgementText("A", false), "Accepted");
  EXPECT_EQ(AcknowledgementText("E", true), "Accepted, but Errors Noted");
  EXPECT_EQ(AcknowledgementText("P", false), "");
  EXPECT_EQ(AcknowledgementText("P", true), "Partially Accepted, At Least One Transaction Set Rejected");
  EXPECT_EQ(AcknowledgementText("X", true), "Rejected, Content After Decryption Could Not be Analyzed");
  EXPECT_EQ(AcknowledgementText("AR", true), "");
}

TEST(AcknowledgementCodesTest, InterchangeNotes) {
  EXPECT_EQ(InterchangeNoteText("004"), "The Segment Terminator is invalid.");
  EXPECT_EQ(InterchangeNoteText("027"), "Invalid Component Element Separator. ");
  EXPECT_EQ(InterchangeNoteText("031"), "Invalid Grade of Service code.");
  EXPECT_EQ(InterchangeNoteText("000"), "");
  EXPECT_EQ(InterchangeNoteText("032"), "");
  EXPECT_EQ(InterchangeNoteText("   "), "");
  EXPECT_EQ(InterchangeNoteText("1"), "");
}

}  // namespace
}  // namespace emc::reports
