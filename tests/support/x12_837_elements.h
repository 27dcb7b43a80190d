// The element definitions of version 4010 for the segments of an 837
// professional claim, and the check of one segment's elements against
// them: element and component counts, required values, minimum and maximum
// lengths, and the forms of numbers, dates and times. Part of the claim
// file checker (x12_837_checker.h).

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emc::testing::x12check {

// Whether the segment identifier is one the checker knows.
bool IsKnownSegment(std::string_view segment_id);

// The findings for one segment, given as "*"-separated text (identifier
// first, no terminator); each finding names the element ("SV102 ...").
// Unknown segments give no finding here.
std::vector<std::string> CheckElements(std::string_view segment_text);

// Whether the text is a calendar day written CCYYMMDD.
bool IsCalendarDate(std::string_view ccyymmdd);

}  // namespace emc::testing::x12check
