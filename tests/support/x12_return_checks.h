// Checks of the X12 files a receiver returns (997, TA1, 277, 835), read as
// the submitter's translator reads them, for the tests. They know nothing
// of how the files are made.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emc::testing {

// A segment: its identifier, then its elements.
using X12Segment = std::vector<std::string>;

// The segments of an interchange written with "*" and "~" (line breaks
// after a terminator allowed).
std::vector<X12Segment> X12Segments(std::string_view text);

// Element n of a segment (1 for the first after the identifier), "" beyond
// the last.
const std::string& ElementOf(const X12Segment& segment, std::size_t n);

// The envelope of one interchange: an ISA of 106 characters with 16
// elements, ISA ... IEA, GS/GE and ST/SE in pairs and nested, SE01 counting
// the set's segments, GE01 the group's sets, IEA01 the groups, trailers
// repeating their headers' control numbers, no segment outside a set but
// TA1, none ending with a separator. One finding a line; empty when sound.
std::vector<std::string> CheckInterchangeEnvelope(std::string_view text);

// The balancing rules of an 835:
//   line:  SVC02 - SVC03 = the line's CAS amounts;
//   claim: CLP03 - CLP04 = the claim's and its lines' CAS amounts,
//          CLP03 = the lines' SVC02 (when the claim has lines),
//          CLP05 = the PR amounts of the claim and its lines;
//   check: BPR02 = the CLP04 of its transaction set.
// One finding a line naming the claim (CLP01); empty when it balances.
std::vector<std::string> CheckRemittanceBalance(std::string_view text);

}  // namespace emc::testing
