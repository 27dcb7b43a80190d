/*
 * Splits a received X12 interchange into segments. ReadInterchange takes the three separators from
 * their fixed places in the ISA, cuts the text at each terminator and trims line breaks around
 * each piece. Split then breaks each piece into elements and rewrites the interchange's own
 * component separator to ":". Reading stops after the IEA segment, so text that follows it is
 * never looked at.
 */
#include "tools/x12_returns/interchange_segments.h"

namespace emc::tools {

namespace {

// The ISA fills 106 characters, so indexes 3, 104 and 105 lie inside it whenever this length check
// passes.
constexpr std::size_t kIsaWidth = 106;  // with its terminator

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

Segment Split(std::string_view text, char element_separator, char component_separator) {
  Segment segment;
  std::string element;
  for (char c : text) {
    if (c == element_separator) {
      segment.elements.push_back(std::move(element));
      element.clear();
    } else if (c == component_separator) {
      // Whatever character the interchange used between components, the result always joins them
      // with ":".
      element += ':';
    } else {
      // A data ":" becomes a blank so it cannot pose as a component boundary. When the interchange
      // itself uses ":" as its component separator, the branch above takes the character first.
      element += c == ':' ? ' ' : c;
    }
  }
  // The last element has no separator after it. Because this push always runs, each segment holds
  // at least its identifier.
  segment.elements.push_back(std::move(element));
  return segment;
}

}  // namespace

const std::string& Segment::operator[](std::size_t n) const {
  static const std::string kEmpty;
  // Callers can read optional trailing elements without checking the size first, because they get
  // the shared empty string instead.
  return n < elements.size() ? elements[n] : kEmpty;
}

std::optional<std::vector<Segment>> ReadInterchange(std::string_view text) {
  while (!text.empty() && IsLineBreak(text.front())) text.remove_prefix(1);
  if (text.size() < kIsaWidth || text.substr(0, 3) != "ISA") return std::nullopt;
  const char element_separator = text[3];
  const char component_separator = text[104];
  const char terminator = text[105];
  // Equal separators would make the splitting ambiguous, so such text is refused.
  if (element_separator == component_separator || element_separator == terminator ||
      component_separator == terminator) {
    return std::nullopt;
  }
  std::vector<Segment> segments;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(terminator, start);
    // When a terminator is missing, the last piece runs to the end of the text.
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    while (!piece.empty() && IsLineBreak(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsLineBreak(piece.back())) piece.remove_suffix(1);
    if (!piece.empty()) {
      segments.push_back(Split(piece, element_separator, component_separator));
      if (segments.back().Is("IEA")) break;
    }
    start = end + 1;
  }
  // An ISA has 16 elements plus its identifier, 17 in all. This vector is never empty here,
  // because the first piece begins with "ISA".
  if (segments.front().elements.size() != 17) return std::nullopt;
  return segments;
}

}  // namespace emc::tools
