// Reading the segments of a received X12 file that the filing has prepared
// (one segment per line, see x12_reader.h): its separators, fixed character
// positions and elements, read so that a short or odd line gives empty
// texts, never a read past its end.

#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace emc::reports {

// Characters `first` to `last` of `line`, counted from 1 as the X12 layouts
// count them; what lies beyond the line is left out ("" when all of it).
std::string_view Chars(std::string_view line, std::size_t first, std::size_t last);
// From character `first` to the end of the line.
std::string_view CharsFrom(std::string_view line, std::size_t first);
// Character `position`, or '\0' beyond the line.
char CharAt(std::string_view line, std::size_t position);

// The separators of a received file, taken from its first line (the ISA):
// the element separator is its 4th character and the component separator
// its 105th. Lines end with the segment terminator (its 106th character)
// when the first line holds one; reports show element values without it.
struct ReceivedFormat {
  char element = '\0';
  char component = '\0';
  char terminator = '\0';  // '\0': the line end ends the segment

  static ReceivedFormat FromFirstLine(std::string_view first_line);
  // The segment text of `line`: without the terminator at its end.
  std::string_view Segment(std::string_view line) const;
  // `line` starts with `id` and the element separator ("NM1*"), and, when
  // given, `qualifier` and another separator ("NM1*PR*").
  bool Is(std::string_view line, std::string_view id, std::string_view qualifier = {}) const;
};

// The pieces of a segment between element separators, the identifier being
// piece 1 ("STC*A1:20*20090408": piece 2 is "A1:20").
class SegmentPieces {
 public:
  SegmentPieces(std::string_view segment, char separator);
  std::size_t count() const { return count_; }
  // Piece `k` (from 1); past the last piece, the last one.
  std::string_view PieceOrLast(std::size_t k) const;
  // Piece `k` (from 1); past the last piece, "".
  std::string_view Piece(std::size_t k) const;

 private:
  std::string_view segment_;
  char separator_;
  std::size_t count_;
};

// Component `k` (from 1) of an element; "" past the last one.
std::string_view Component(std::string_view element, char separator, std::size_t k);
// Component `k`; past the last one, the last one.
std::string_view ComponentOrLast(std::string_view element, char separator, std::size_t k);

// The lines of a file, front to back, without their line ends (CR LF, LF).
// A file that cannot be opened throws std::system_error.
class LineReader {
 public:
  explicit LineReader(const std::filesystem::path& path);
  // False at the end of the file.
  bool Next(std::string& line);
  // Back to the first line.
  void Rewind();

 private:
  std::filesystem::path path_;
  std::ifstream in_;
};

// Writes a text report line by line, each ended by CR LF as the practice's
// text viewers expect. A file that cannot be written throws
// std::system_error.
class TextReportWriter {
 public:
  explicit TextReportWriter(const std::filesystem::path& path);
  void Line(std::string_view text);
  // Flushes and closes; throws when the text did not reach the file.
  void Close();

 private:
  std::filesystem::path path_;
  std::ofstream out_;
};

// A number of digits only (leading zeros allowed), as acknowledgements
// write control numbers; nothing otherwise.
std::optional<int> Number(std::string_view text);

// The digits of a control number without its leading zeros.
std::string_view WithoutLeadingZeros(std::string_view text);

}  // namespace emc::reports
