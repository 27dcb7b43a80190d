// Writes one 4010 interchange with "*" between elements, ":" between
// components and "~" after each segment, and keeps its envelope right:
// IEA01 counts the groups, GE01 the transaction sets of its group, SE01
// the segments from ST to SE, and every trailer repeats its header's
// control number.
//
// Values are data, never structure: a "*" or "~" inside a value becomes a
// blank. A ":" stays, since it joins the components of a composite
// (Composite); values that are no composite must not hold one, which the
// readers of claim files and practice records see to. Empty elements at
// the end of a segment are left off.

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace emc::tools {

struct InterchangeHeader {
  std::string sender_qualifier;    // ISA05
  std::string sender_id;           // ISA06, padded or cut to 15
  std::string receiver_qualifier;  // ISA07
  std::string receiver_id;         // ISA08, padded or cut to 15
  std::string date;                // ISA09, YYMMDD
  std::string time;                // ISA10, HHMM
  long control_number = 0;         // ISA13, below 10^9
  std::string usage = "P";         // ISA15, "P" or "T"
};

// What a GS says besides its function and version: who sends to whom, and
// when (`date` CCYYMMDD, `time` HHMM).
struct GroupHeader {
  std::string application_sender;    // GS02
  std::string application_receiver;  // GS03
  std::string date;
  std::string time;
};

class InterchangeWriter {
 public:
  InterchangeWriter(const InterchangeHeader& header, bool line_break_after_segment);

  // A segment between ISA and the first GS (TA1).
  void AddInterchangeSegment(std::initializer_list<std::string_view> elements);

  // GS with the next group control number (1, 2, ...).
  void BeginGroup(std::string_view functional_id, const GroupHeader& header,
                  std::string_view version);
  // ST with the next set control number of the interchange ("0001", ...).
  void BeginSet(std::string_view set_id);
  // A segment of the open transaction set.
  void Add(std::initializer_list<std::string_view> elements);
  void Add(const std::vector<std::string>& elements);
  void EndSet();
  void EndGroup();
  // The interchange with its IEA; the writer is done.
  std::string Finish();

  // The control number of the open group, as written in GS06.
  const std::string& group_control_number() const { return group_control_; }

 private:
  void Write(std::initializer_list<std::string_view> elements) { WriteElements(elements); }
  template <typename Elements>
  void WriteElements(const Elements& elements);

  std::string text_;
  std::string line_end_;
  long interchange_control_;
  int groups_ = 0;
  int sets_in_group_ = 0;
  int sets_in_interchange_ = 0;
  int segments_in_set_ = 0;
  std::string group_control_;
  std::string set_control_;
};

// The components joined by ":", without empty components at the end.
std::string Composite(std::initializer_list<std::string_view> components);

}  // namespace emc::tools
