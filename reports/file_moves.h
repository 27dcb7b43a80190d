// The file operations of filing: moving a file, writing a text file with
// CR LF line ends, copying a file line by line. Input/output failures throw
// std::system_error with the file's name; a move that cannot be done is a
// result, because filing tells the person and goes on.

#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

namespace emc::reports {

// Moves `from` to `to`, across file systems too (copy, then delete), and
// never over an existing file. False when `to` exists or the move fails;
// `from` is then left as it was.
bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes `path` when it exists; a file that stays throws.
void RemoveIfPresent(const std::filesystem::path& path);

// A text file being written, truncated on opening.
class TextFileWriter {
 public:
  explicit TextFileWriter(const std::filesystem::path& path);
  // Writes `line` and CR LF.
  void Line(std::string_view line);
  // Flushes and closes; throws when anything could not be written.
  void Close();

 private:
  std::filesystem::path path_;
  std::ofstream out_;
};

// Writes every line of `source` (whatever its line ends) to `writer`.
void CopyLines(const std::filesystem::path& source, TextFileWriter& writer);

}  // namespace emc::reports
