#include "x12_837/line_documentation.h"

#include <array>

#include "base/ascii_text.h"
#include "x12_837/element_text.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

struct TagSpelling {
  LineTag tag;
  std::string_view text;
};

constexpr std::array<TagSpelling, 5> kTags = {{
    {LineTag::kMeasurement, "@MEA:"},
    {LineTag::kContract, "CN1:"},
    {LineTag::kK3, "K3:"},
    {LineTag::kNote, "NTE:"},
    {LineTag::kDrugPricing, "DRUG:"},
}};

// A typed element list never gets longer than this, so that its segment
// line, label and line end included, stays within the 255 characters of a
// working-file line.
constexpr std::size_t kMaxTypedListLength = 200;

// The longest note the two NTE segments draw from, tag included.
constexpr std::size_t kMaxNoteLength = 255;
constexpr std::size_t kNoteTagLength = 4;          // "NTE:"
constexpr std::size_t kNoteTextLength = 80;        // NTE02 at most
constexpr std::size_t kNoteTextStart = 4;          // behind "ADD "
constexpr std::size_t kK3TextLength = 80;          // K301 at most

// The tag's text: up to the end of its line, or up to the next tag when
// another one follows on the same line.
std::string OwnText(std::string_view rest) {
  std::size_t end = rest.find_first_of("\r\n");
  if (end == std::string_view::npos) end = rest.size();
  const std::string upper = base::UpperCaseAscii(rest.substr(0, end));
  for (const TagSpelling& other : kTags) {
    const std::size_t at = upper.find(other.text);
    if (at != std::string::npos && at < end) end = at;
  }
  return std::string(rest.substr(0, end));
}

// The typed elements joined by "*": each without separators and surrounding
// blanks, the list without trailing empty elements.
std::string TypedElementList(std::string_view text) {
  text = text.substr(0, kMaxTypedListLength);
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t star = text.find(kElementSeparator, start);
    const std::string_view element =
        text.substr(start, star == std::string_view::npos ? text.npos : star - start);
    out += TrimBlanks(WithoutSeparators(element));
    if (star == std::string_view::npos) break;
    out.push_back(kElementSeparator);
    start = star + 1;
  }
  return StripTrailingDelimiters(out);
}

std::optional<std::string> SegmentOfList(std::string_view segment_id, std::string_view prefix,
                                         std::string_view list) {
  if (list.empty()) return std::nullopt;
  return std::string(segment_id) + std::string(prefix) + std::string(list);
}

// A single value: no separators, no surrounding blanks.
std::string SingleValue(std::string_view text) { return TrimBlanks(WithoutSeparators(text)); }

}  // namespace

LineDocumentation ReadLineDocumentation(std::string_view memo) {
  for (const TagSpelling& spelling : kTags) {
    if (spelling.tag != LineTag::kDrugPricing && memo.starts_with(spelling.text)) {
      return {spelling.tag, OwnText(memo.substr(spelling.text.size()))};
    }
  }
  // The drug price alone may stand behind blanks and in any letter case.
  const std::size_t first = memo.find_first_not_of(' ');
  if (first != std::string_view::npos) {
    const std::string_view rest = memo.substr(first);
    constexpr std::string_view kDrug = "DRUG:";
    if (base::EqualsIgnoringCase(rest.substr(0, kDrug.size()), kDrug)) {
      return {LineTag::kDrugPricing, OwnText(rest.substr(kDrug.size()))};
    }
  }
  return {};
}

std::optional<std::string> MeasurementSegment(const LineDocumentation& documentation) {
  if (documentation.tag != LineTag::kMeasurement) return std::nullopt;
  return SegmentOfList("MEA", "*", TypedElementList(documentation.text));
}

std::optional<std::string> ContractSegment(const LineDocumentation& documentation) {
  if (documentation.tag != LineTag::kContract) return std::nullopt;
  return SegmentOfList("CN1", "*", TypedElementList(documentation.text));
}

std::optional<std::string> K3Segment(const LineDocumentation& documentation) {
  if (documentation.tag != LineTag::kK3) return std::nullopt;
  const std::string value = SingleValue(TextPart(documentation.text, 0, kK3TextLength));
  if (value.empty()) return std::nullopt;
  std::string k3 = BeginSegment("K3");
  AddLastElement(k3, value);
  return k3;
}

std::vector<std::string> NoteSegments(const LineDocumentation& documentation) {
  std::vector<std::string> segments;
  if (documentation.tag != LineTag::kNote) return segments;
  const std::string note = TextPart(documentation.text, 0, kMaxNoteLength - kNoteTagLength);
  const std::string reference = SingleValue(TextPart(note, 0, 3));
  if (reference.empty()) return segments;
  // The second NTE takes the 80 characters that follow the first's; what
  // lies beyond them is not sent.
  for (const std::size_t start : {kNoteTextStart, kNoteTextStart + kNoteTextLength}) {
    const std::string text = SingleValue(CleanReserved(TextPart(note, start, kNoteTextLength)));
    if (text.empty()) continue;
    std::string nte = BeginSegment("NTE");
    AddElement(nte, reference);
    AddLastElement(nte, text);
    segments.push_back(std::move(nte));
  }
  return segments;
}

std::optional<std::string> DrugPricingSegment(const LineDocumentation& documentation) {
  if (documentation.tag != LineTag::kDrugPricing) return std::nullopt;
  std::string_view text = documentation.text;
  const std::size_t first = text.find_first_not_of("* ");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of("* ") - first + 1);
  return SegmentOfList("CTP", "***", TypedElementList(text));
}

}  // namespace emc::x12
