// A received file or report as the program's own viewer shows it, read
// without changing the file: text as it is, and an X12 interchange that
// came as one long line (or with several segments to a line) one segment
// to a line, each ended by its terminator, so that a person can read it.

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace emc::reports {

// The text of `text` to show: lines ended by "\n" (CR LF and lone CR
// become "\n"); an X12 interchange (its first line an ISA with valid
// separators and a terminator) cut after every segment terminator, its own
// line breaks kept and blank lines left out.
std::string ViewableText(std::string_view text);

// ViewableText of the file's contents. A file that cannot be read throws
// std::system_error.
std::string ViewableFileText(const std::filesystem::path& path);

}  // namespace emc::reports
