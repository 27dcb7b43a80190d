// Received X12 files in the layout that filing leaves them in: one segment
// per line, each ending with "~" and CR LF. Tests of the readers of such
// files write their fixtures with these.

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace emc::testing {

// Writes `segments` (each without its terminator) to `file`.
void WriteSegmentLines(const std::filesystem::path& file, const std::vector<std::string>& segments);

// Copies an X12 file whose separators are "*", ":" and "~" in the
// normalised layout: a byte-order mark, line breaks and the blanks that
// indent segments are dropped.
void WriteNormalisedCopy(const std::filesystem::path& source, const std::filesystem::path& file);

}  // namespace emc::testing
