// The check of an 837 professional claim file (ANSI X12 004010X098A1)
// before it is sent, and of any such file on request: the claim run runs
// it on the file it wrote and keeps no file with a finding.
//
// It knows nothing of how the program builds a file: it reads the file as
// a receiver's translator would and reports what such a translator rejects.
//
//   - Form: the file to send (segments ended by "~", line breaks after the
//     terminator allowed) or the labelled working file (one segment a line
//     behind its trace label and form feed, CR LF at the end). No control
//     character, no byte above 126, and in the working file no "~", inside
//     a segment; no segment ends with a separator.
//   - Envelope: ISA first and IEA last; GS/GE and ST/SE pair up and nest;
//     IEA02 = ISA13, GE02 = GS06, SE02 = ST02; IEA01 counts the groups,
//     GE01 the transaction sets, SE01 the segments from ST to SE; group and
//     set control numbers are unique; every set begins with BHT and REF*87
//     and holds at most 5,000 claims (CLM), as the guide asks of senders;
//     no segment is empty ("~~").
//   - Hierarchy: HL01 counts 1, 2, 3 ... within a set; a 20 has no parent,
//     a 22 has a 20 and a 23 a 22 as parent, which stands before it; HL04
//     says whether children follow.
//   - Loops: the segments of a set follow the loop sequence of the guide
//     (1000A, 1000B, 2000A, 2010AA/AB, 2000B, 2010BA/BB/BC, 2000C, 2010CA,
//     2300, 2305, 2310A-E, 2320, 2330A/B, 2400, 2410, 2420A-G, 2430), each
//     segment in its place and within its repeat count, loops with the
//     segments they require (DTP*573 in every 2430); LX counts 1, 2, 3 ...
//     within a claim.
//   - Elements: for every segment the program writes, at most the defined
//     elements and components; required ones present (NM103 in every
//     NM1); the minimum and maximum lengths and the forms of numbers (N0,
//     R), dates (DT) and times (TM) of version 4010; D8 and RD8 dates that
//     are calendar days; NM108/NM109 as a pair; and every identifier the
//     program writes one of the codes of its list in that loop
//     (code_lists.h: the guide's lists, state and province codes, place of
//     service codes, claim frequency codes).
//   - Money: CLM02 of every claim equals the sum of its lines' SV102; a
//     claim that reports another payer's adjudication balances: each line
//     with SVD: SV102 = SVD02 + the line's CAS; each claim with AMT*D in
//     loop 2320: CLM02 = AMT*D + the CAS of loop 2320 + the CAS of its lines.
//
// The result lists every finding as one readable line naming the segment,
// its loop and its claim (CLM01), e.g.
//
//   segment 31 (SV1, loop 2400, claim CH1-1): SV102 "12.3.4" is not a decimal number
//
// and is empty for a sound file. Positions count segments from 1 (ISA).
// A file is read in pieces: its size does not matter to the memory used.

#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace emc::x12 {

// The most claims a transaction set may hold.
inline constexpr int kMaxClaimsPerTransactionSet = 5000;

// One finding, in parts, for a caller that says whose data it concerns.
struct ClaimFileFinding {
  // The segment's position (1 for ISA); 0 for a finding of the whole file
  // or of its form.
  std::size_t segment = 0;
  // The loop it stands in ("2010CA"; "header" for BHT and REF*87); "" for
  // the envelope and outside the sets.
  std::string loop;
  // The element the finding is of ("N402", "CLM05-1"); the segment's
  // identifier when it is of the segment or the loop it begins.
  std::string element;
  // The problem, after the element's name: "\"XX\" is not a state or
  // province code".
  std::string what;
  // The whole line, as Check837 gives it.
  std::string text;
};

// Checks the text of a claim file, in either form.
std::vector<std::string> Check837(std::string_view file_text);

// Reads the file and checks it; a file that cannot be read is one finding.
std::vector<std::string> Check837File(const std::filesystem::path& path);

// The same findings, in parts.
std::vector<ClaimFileFinding> CheckClaimFile(const std::filesystem::path& path);

}  // namespace emc::x12
