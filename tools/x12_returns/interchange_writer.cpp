/*
 * Builds an X12 interchange as one growing string. The constructor writes the ISA; each later call
 * appends one segment, while counters track the groups, the sets and the segments of the open set.
 * Calls must nest: BeginGroup, then for each set BeginSet, its Adds and EndSet, then EndGroup, and
 * finally Finish. The SE and GE counts are taken from the counters these calls keep.
 */
#include "tools/x12_returns/interchange_writer.h"

#include <cstdio>

namespace emc::tools {

namespace {

std::string Fixed(std::string_view text, std::size_t width) {
  // The text is cut or blank-padded to exactly `width`: "ABC" at width 5 becomes "ABC  ".
  std::string fixed(text.substr(0, width));
  fixed.resize(width, ' ');
  return fixed;
}

std::string ZeroPadded(long number, int width) {
  char text[24];
  // The number is zero-padded on the left, so 42 at width 9 becomes "000000042".
  std::snprintf(text, sizeof text, "%0*ld", width, number);
  return text;
}

// A value as data: the element separator and the terminator may not stand
// in it.
void AppendValue(std::string& out, std::string_view value) {
  for (char c : value) out += (c == '*' || c == '~' || c == '\r' || c == '\n') ? ' ' : c;
}

}  // namespace

std::string Composite(std::initializer_list<std::string_view> components) {
  std::string text;
  // `kept` is the position of the last non-empty component. Trailing empty components are dropped
  // and inner ones kept: {"HC", "99213", "", "25"} gives "HC:99213::25", and {"A", "", ""} gives
  // "A".
  std::size_t kept = 0;
  std::size_t n = 0;
  for (std::string_view component : components) {
    ++n;
    if (!component.empty()) kept = n;
  }
  n = 0;
  for (std::string_view component : components) {
    if (++n > kept) break;
    if (n > 1) text += ':';
    // A ":" inside a component becomes a blank so it cannot add a component.
    for (char c : component) text += c == ':' ? ' ' : c;
  }
  return text;
}

InterchangeWriter::InterchangeWriter(const InterchangeHeader& header,
                                     bool line_break_after_segment)
    : line_end_(line_break_after_segment ? "~\r\n" : "~"),
      interchange_control_(header.control_number % 1'000'000'000) {
  // The ISA keeps its fixed width: a reader takes the separators from their
  // places in it.
  text_ = "ISA*00*" + std::string(10, ' ') + "*00*" + std::string(10, ' ') + "*" +
          Fixed(header.sender_qualifier, 2) + "*" + Fixed(header.sender_id, 15) + "*" +
          Fixed(header.receiver_qualifier, 2) + "*" + Fixed(header.receiver_id, 15) + "*" +
          Fixed(header.date, 6) + "*" + Fixed(header.time, 4) + "*U*00401*" +
          ZeroPadded(interchange_control_, 9) + "*0*" + Fixed(header.usage, 1) + "*:" +
          line_end_;
}

template <typename Elements>
void InterchangeWriter::WriteElements(const Elements& elements) {
  // Trailing empty elements are trimmed the same way as in Composite: {"REF", "6R", ""} is written
  // as "REF*6R~".
  std::size_t kept = 0;
  std::size_t n = 0;
  for (std::string_view element : elements) {
    ++n;
    if (!element.empty()) kept = n;
  }
  n = 0;
  for (std::string_view element : elements) {
    if (++n > kept) break;
    if (n > 1) text_ += '*';
    AppendValue(text_, element);
  }
  text_ += line_end_;
}

void InterchangeWriter::AddInterchangeSegment(std::initializer_list<std::string_view> elements) {
  // This goes through Write rather than Add, so it is not counted in any set's SE01.
  Write(elements);
}

void InterchangeWriter::BeginGroup(std::string_view functional_id, const GroupHeader& header,
                                   std::string_view version) {
  ++groups_;
  // Only the per-group count restarts here. The interchange-wide count keeps growing, so each ST02
  // is unique across the whole interchange.
  sets_in_group_ = 0;
  group_control_ = std::to_string(groups_);
  Write({"GS", functional_id, header.application_sender, header.application_receiver,
         header.date, header.time, group_control_, "X", version});
}

void InterchangeWriter::BeginSet(std::string_view set_id) {
  ++sets_in_group_;
  ++sets_in_interchange_;
  // The count starts at 1 for the ST itself. Add and EndSet each raise it, so ST, three Adds and
  // SE give an SE01 of 5.
  segments_in_set_ = 1;
  set_control_ = ZeroPadded(sets_in_interchange_, 4);
  Write({"ST", set_id, set_control_});
}

void InterchangeWriter::Add(std::initializer_list<std::string_view> elements) {
  ++segments_in_set_;
  Write(elements);
}

void InterchangeWriter::Add(const std::vector<std::string>& elements) {
  ++segments_in_set_;
  WriteElements(elements);
}

void InterchangeWriter::EndSet() {
  ++segments_in_set_;
  Write({"SE", std::to_string(segments_in_set_), set_control_});
}

void InterchangeWriter::EndGroup() {
  Write({"GE", std::to_string(sets_in_group_), group_control_});
}

std::string InterchangeWriter::Finish() {
  // IEA01 is the number of groups begun, and IEA02 repeats the ISA13 control number.
  Write({"IEA", std::to_string(groups_), ZeroPadded(interchange_control_, 9)});
  // The text is moved out, so the writer holds no usable interchange after this call.
  return std::move(text_);
}

}  // namespace emc::tools
