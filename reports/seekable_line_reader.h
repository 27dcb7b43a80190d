// Reading received files line by line as they came, without holding more
// than one line.
//
// Received files come with CR LF, lone CR or lone LF line ends, sometimes
// mixed; each of them ends a line here (a CR LF pair ends one line). The
// offset of every line is kept so that a reader can start again at a line
// it has seen: the cutting of received files hands the rest of a file on
// that way instead of copying it. (Prepared files, one segment per line,
// are read with LineReader of received_segments.h.)

#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace emc::reports {

class SeekableLineReader {
 public:
  // Opens `path`; throws std::system_error when it cannot be read.
  explicit SeekableLineReader(const std::filesystem::path& path);

  // The next line without its line end; false at the end of the file.
  bool Next(std::string& line);

  // Where the line that Next returns next begins.
  std::uint64_t offset() const { return offset_; }
  // Goes to an offset that offset() gave.
  void Seek(std::uint64_t offset);

 private:
  int Get();
  int Peek();

  std::filesystem::path path_;
  std::ifstream in_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::uint64_t offset_ = 0;
};

// Up to `count` characters of the first line of `path` ("" for an empty
// file): enough to recognise a file without reading a long first line.
std::string FirstLineStart(const std::filesystem::path& path, std::size_t count);

}  // namespace emc::reports
