// The file operations of filing: moving a file, copying a file line by
// line into a text report. Input/output failures throw
// std::system_error with the file's name; a move that cannot be done is a
// result, because filing tells the person and goes on.

#pragma once

#include <filesystem>
#include <string_view>

#include "reports/received_segments.h"

namespace emc::reports {

// Moves `from` to `to`, across file systems too (copy, then delete), and
// never over an existing file. False when `to` exists or the move fails;
// `from` is then left as it was.
bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes `path` when it exists; a file that stays throws.
void RemoveIfPresent(const std::filesystem::path& path);

// Writes every line of `source` (whatever its line ends) to `writer`.
void CopyLines(const std::filesystem::path& source, TextReportWriter& writer);

}  // namespace emc::reports
