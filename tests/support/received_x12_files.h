// Received files as filing meets them: segments written with the line ends
// and terminators a receiver chose, and the CR LF lines filing writes.
// (ISA segments, whole-file reads and the samples: received_x12.h.)

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/received_x12.h"

namespace emc::testing {

// The segments joined by `terminator` + `line_end` (each segment, the last
// one too, is followed by both).
std::string JoinSegments(const std::vector<std::string>& segments, std::string_view terminator,
                         std::string_view line_end);

// An ISA with the interchange control number `control` (nine digits).
std::string IsaWithControl(std::string_view control);

// The lines of a file written with CR LF (a last line without CR LF too).
std::vector<std::string> ReadLines(const std::filesystem::path& path);

}  // namespace emc::testing
