// The element definitions of version 4010 for the segments of an 837
// professional claim, and the check of one segment's elements against
// them: element and component counts, required values, minimum and maximum
// lengths, the forms of numbers, dates and times, and the codes of the
// guide's code lists (code_lists.h). The claim file check
// (claim_file_check.h) applies them to whole files; the segment writer
// takes the maximum lengths of text values from them.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace emc::x12 {

// Whether the segment identifier is one the checker knows.
bool IsKnownSegment(std::string_view segment_id);

// One finding of a segment's elements: `element` names the value
// ("SV102", "SV101-2"), or the segment when the finding is of the whole
// segment ("SV1 has 22 elements, at most 21"); `what` is the rest.
struct ElementFinding {
  std::string element;
  std::string what;

  std::string Text() const { return element + " " + what; }
};

// The findings for one segment, given as "*"-separated text (identifier
// first, no terminator), that stands in `loop` ("2010CA"; "header" for the
// beginning of a transaction set; "" where no loop is known, which leaves
// out the code lists of particular loops). A value that has the wrong form
// is not looked up in its code list too. Unknown segments give no finding
// here.
std::vector<ElementFinding> CheckElements(std::string_view segment_text,
                                          std::string_view loop = {});

// The same for the interchange header, whose elements have fixed widths
// that ISA checks itself: only the codes.
std::vector<ElementFinding> CheckCodes(std::string_view segment_text);

// The 4010 length limits of a text (AN) value: element `element` (from 1)
// of the segment, or, when `component` is not 0, component `component` (from
// 1) of that composite element. {0, 0} when the value is not text or the
// segment is not known: codes, numbers and dates are never cut, since a cut
// one would be another value.
struct TextLimits {
  int min = 0;
  int max = 0;
};
TextLimits TextLimitsOf(std::string_view segment_id, std::size_t element,
                        std::size_t component = 0);

// Whether the text is a calendar day written CCYYMMDD.
bool IsCalendarDate(std::string_view ccyymmdd);

}  // namespace emc::x12
