// The first step of filing a received file: one segment per line.
//
// Receivers send X12 files on one long line, wrapped at a fixed width, one
// segment per line, or with segments ended by line ends only; some put a
// UTF-8 byte-order mark or blank lines before the ISA, or indent segments by
// their loop depth. The result has one segment per line, each ended by
// CR LF instead of its terminator; the separators stay as received.

#pragma once

#include <filesystem>
#include <string_view>

namespace emc::reports {

// What an empty received file is made to say.
inline constexpr std::string_view kEmptyReportText =
    "The report downloaded with no information in it.";

// Writes `source` to `target` one segment per line and returns true when
// the source is X12: its first text, after a byte-order mark, blank lines
// and blanks, is "ISA". Otherwise writes nothing and returns false; an
// empty source (nothing but blanks and line ends) is first given the single
// line kEmptyReportText.
//
// The terminator of each interchange is the character after its 105
// characters of ISA; an ISA that ends with its line makes the line ends the
// terminators. Line ends inside terminated segments are dropped (wrapped
// files join up), and blanks before a segment are dropped.
bool SegmentPerLine(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace emc::reports
