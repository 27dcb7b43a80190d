// Received files for the tests of filing: interchanges built from their
// segments, written with the line ends and terminators a receiver chose,
// and whole-file reads and writes.

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace emc::testing {

// A 105-character ISA (without terminator) with the given separators and
// interchange control number (nine digits).
std::string IsaSegment(char element = '*', char component = ':',
                       std::string_view control = "000000001");

// The segments joined by `terminator` + `line_end` (each segment, the last
// one too, is followed by both).
std::string JoinSegments(const std::vector<std::string>& segments, std::string_view terminator,
                         std::string_view line_end);

void WriteText(const std::filesystem::path& path, std::string_view text);
std::string ReadText(const std::filesystem::path& path);
// The lines of a file written with CR LF (a last line without CR LF too).
std::vector<std::string> ReadLines(const std::filesystem::path& path);

// A public sample file of "../shared/samples/x12" beside the source tree
// (read only: tests copy it into their scratch folder). Defined here for
// the test programs, which know the source folder.
inline std::filesystem::path SampleX12(std::string_view name) {
  return std::filesystem::path(EMC_SOURCE_DIR).parent_path() / "shared" / "samples" / "x12" /
         std::string(name);
}

}  // namespace emc::testing
