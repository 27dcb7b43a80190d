// The tagged "Documentation" memo of a service line (tblTransaction).
//
// A line's documentation may begin with one of five tags, and the tag it
// begins with decides which one segment of the line carries the text:
//
//   "@MEA:TR*R1*113.4"   MEA*TR*R1*113.4       (loop 2400)
//   "CN1:05*150"         CN1*05*150            (loop 2400)
//   "K3:ANY TEXT"        K3*ANY TEXT           (loop 2400)
//   "NTE:ADD TEXT..."    NTE*ADD*TEXT...       (loop 2400; a second NTE
//                                               carries text past 80 chars)
//   "DRUG:12.5*2*UN"     CTP***12.5*2*UN       (loop 2410)
//
// Only the beginning counts, so a line carries at most one of them. The tags
// are matched as typed, except "DRUG:", which may stand behind blanks and be
// typed in any letter case.
//
// A tag's own text runs from behind the tag to the end of its line of the
// memo, or to the next tag when another one follows on the same line:
// "K3:ABC\r\nsome remark" gives K3*ABC, and "K3:ABC NTE:ADD X" gives K3*ABC.
// The rest of the memo is the practice's own remark and is never sent.
//
// MEA, CN1 and CTP texts are element lists: the person types "*" between
// the elements, which stays the element separator. Every other character
// that the file gives a meaning ("~", ":", line breaks) becomes a blank, and
// each typed element loses its surrounding blanks. K3 and NTE texts are
// single values and carry no separator at all.
//
// Pure functions: no database, no file.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emc::x12 {

enum class LineTag {
  kNone,
  kMeasurement,  // "@MEA:"
  kContract,     // "CN1:"
  kK3,           // "K3:"
  kNote,         // "NTE:"
  kDrugPricing,  // "DRUG:"
};

// The tag that a documentation memo begins with, and the tag's own text
// (without the tag).
struct LineDocumentation {
  LineTag tag = LineTag::kNone;
  std::string text;
};

LineDocumentation ReadLineDocumentation(std::string_view memo);

// The segment texts of the documentation, each without label. A text is
// only written when something is left to write: a tag followed by nothing
// but blanks gives no segment.
std::optional<std::string> MeasurementSegment(const LineDocumentation& documentation);  // MEA
std::optional<std::string> ContractSegment(const LineDocumentation& documentation);     // CN1
std::optional<std::string> K3Segment(const LineDocumentation& documentation);           // K3

// NTE01 is the three characters behind "NTE:" (the note reference code,
// "NTE:ADD ..."), NTE02 up to 80 characters from the fifth character behind
// the tag, and a second NTE with the same NTE01 carries the next 80
// characters. Both NTE02 are cleaned of the characters the receiver
// reserves. The note is cut to 255 characters, tag included.
std::vector<std::string> NoteSegments(const LineDocumentation& documentation);

// CTP with empty CTP01 and CTP02 and the typed elements from CTP03 on;
// leading and trailing "*" of the text are dropped.
std::optional<std::string> DrugPricingSegment(const LineDocumentation& documentation);

}  // namespace emc::x12
