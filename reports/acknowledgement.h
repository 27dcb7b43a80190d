// A received TA1 or 997 (one segment per line), read once into what it
// acknowledges: the interchange responses (TA1), and per group response
// (AK1 ... AK9) every acknowledged transaction set (AK2 ... AK5) with its
// segment notes (AK3) and their element notes (AK4), each under the set it
// belongs to. The printed acknowledgement report and the acknowledgement
// text report are both made from one such reading, so that they never
// disagree about which set an error belongs to or which line of the sent
// file it names.
//
// The segments are kept as received; each report takes their elements
// with its own rules. What the reading adds is the match file of the claim
// run (match_file.h) and, for every segment note, the line of the match
// file it points at: the acknowledged set's ST (its group's GS06 = AK102,
// its ST02 = AK202) plus the segment's position (AK302) less one. The match
// file is the one the first TA1's control number names, else the one
// holding the first AK1's group.
//
// Parts that come without their parents (an AK3 before any AK2, an AK4
// before any AK3) are kept under empty ones, so that nothing received is
// lost from either report.

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "reports/match_file.h"
#include "reports/received_segments.h"

namespace emc::reports {

// An AK3 and its AK4s.
struct SegmentNote {
  std::string segment;               // the AK3 ("" for AK4s without one)
  std::vector<std::string> elements;  // its AK4s
  // With a match file and a position that is a number: the line it points
  // at, and that line (nothing past the file's end).
  std::optional<int> match_line;
  std::optional<MatchLine> match;
};

// An AK2 ... AK5: one acknowledged transaction set.
struct SetResponse {
  std::string segment;  // the AK2 ("" for notes without one)
  std::vector<SegmentNote> notes;
  std::string acknowledgement;  // the AK5, "" when none came
};

// An AK1 ... AK9, with the ST of the 997 that holds it.
struct GroupResponse {
  std::string transaction_set;  // the 997's own ST, "" when none came before it
  std::string segment;          // the AK1, "" when none came
  // The match file this (first) AK1's group control number found; "" when
  // it found none or another named it before.
  std::string match_file_found;
  std::vector<SetResponse> sets;
  std::string group_acknowledgement;  // the AK9, "" when none came
};

// A TA1, and the match file its control number names ("" when none).
struct InterchangeResponse {
  std::string segment;
  std::string match_file;
};

struct Acknowledgement {
  ReceivedFormat format;
  std::string first_line;  // the ISA as received; "" for an empty file
  std::vector<InterchangeResponse> interchanges;
  std::vector<GroupResponse> groups;
  std::string match_file;  // the match file used, "" when none
};

// Reads `path`; match files are looked for in `emc_folder`. A file that
// cannot be read throws std::system_error.
Acknowledgement ReadAcknowledgement(const std::filesystem::path& path,
                                    const std::filesystem::path& emc_folder);

}  // namespace emc::reports
