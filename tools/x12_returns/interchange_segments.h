// The segments of a received X12 interchange, whatever separators it uses.
//
// The ISA segment has a fixed width, so its fourth character is the element
// separator, its 105th the component separator (ISA16) and its 106th the
// segment terminator. Line breaks after a terminator, as some senders
// write them, are not part of the next segment.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emc::tools {

// One segment: its identifier and its elements, identifier first. The
// components of a composite element are joined by ":" whatever the
// interchange used; a ":" that was data there becomes a blank.
struct Segment {
  std::vector<std::string> elements;

  const std::string& id() const { return elements.front(); }
  // Element n (1 for the first after the identifier, as in "CLM01"); ""
  // beyond the last.
  const std::string& operator[](std::size_t n) const;
  bool Is(std::string_view segment_id) const { return id() == segment_id; }
  // The segment identifier and its first element: Is("NM1", "85").
  bool Is(std::string_view segment_id, std::string_view qualifier) const {
    return Is(segment_id) && (*this)[1] == qualifier;
  }
};

// The segments of the first interchange of `text`, ISA to IEA (or to the
// end when IEA is missing). Nothing when the text does not begin with an
// ISA segment of full width.
std::optional<std::vector<Segment>> ReadInterchange(std::string_view text);

}  // namespace emc::tools
