// The words the acknowledgement reports print for the codes of a TA1 or 997
// (functional_ack_report.h and ack_text_report.h).

#pragma once

#include <string_view>

namespace emc::reports {

// AK501 (group = false) and AK901 (group = true) codes: "A" "Accepted",
// "E", "M", "R", "W", "X"; "P" has a text for the group only. "" for a code
// of another kind.
std::string_view AcknowledgementText(std::string_view code, bool group);

// AK304 as the printed report reads it: the first of the digits "1" to "8"
// the code contains decides ("" when none).
std::string_view SegmentErrorByDigit(std::string_view code);
// AK304 as the text report reads it: the code itself, "1" to "8";
// "Segment Error Not Found." for any other.
std::string_view SegmentErrorByCode(std::string_view code);

// AK403: "12" "Too Many Repetitions." and "13" "Too Many Components." are
// codes of their own; otherwise the code is searched for "10", then for the
// digits "1" to "9", and the first found decides ("" when none).
std::string_view ElementErrorText(std::string_view code);

// The note of a TA1 note code (TA105, "001" to "031"); "" for any other.
std::string_view InterchangeNoteText(std::string_view code);

}  // namespace emc::reports
