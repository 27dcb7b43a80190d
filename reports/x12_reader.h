// TX12Obj: rewrites a received X12 file (835, 997, TA1, 277) so that the
// rest of the program can read it line by line: element separator "*",
// component separator ":", every segment ended by "~" on a line of its own
// (or, with join_lines, all segments on one line), lines ended by CR LF.
//
// The separators are learnt from the fixed-width ISA segment at the start
// of the first line: the element separator is its 4th character, the
// component separator its 105th, the segment terminator its 106th. The
// element and component separators must be one of "*:~^_|\<>#@".
//
//   one line holding the whole file   cut into segments at the terminator
//   one segment per line, no          "~" appended to every line
//     terminators (line 1 is the
//     105-character ISA)
//   anything else (line 1 is 106      every terminator becomes "~"; the
//     characters or longer)           lines stay as they are, even when a
//                                     line holds pieces of several segments
//
// Separators are replaced wherever they occur, inside data too: X12 has no
// escape. When the element separator is "*" or ":" the component separator
// is replaced first, otherwise the element separator is.
//
// What senders really send is taken as well: a UTF-8 byte-order mark,
// blank lines, and blanks that indent a segment (by loop depth) are dropped
// before the rules above apply, so positions count from the "I" of "ISA".
// In a one-line file two terminators in a row do not make an empty segment
// (the second begins the next one), and text after the last terminator is
// kept as a last segment unless it is blank.
//
// The file is streamed: memory does not grow with its size, whether it is
// one 100 MB line or a million short ones.
//
//   reports::TX12Obj reader(received, /*join_lines=*/false, normalised);
//   if (!reader.Normalize()) { ... not X12, nothing written ... }

#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace emc::reports {

// The characters an element or component separator may be.
inline constexpr std::string_view kX12SeparatorCharacters = "*:~^_|\\<>#@";

struct X12Separators {
  char element = '*';
  char component = ':';
  char terminator = '~';
  // The first line is the bare 105-character ISA and its separators are
  // already "*" and ":": nothing but the "~" is to be added.
  bool standard = false;
};

// The separators of a file whose first line (BOM, leading blank lines and
// indent removed) begins with `first_line`, of which at most the first 106
// characters are looked at. Nothing when the line does not start with "ISA"
// (any case), is shorter than 105 characters, or has a 4th or 105th
// character outside kX12SeparatorCharacters. When the line is exactly 105
// characters long the terminator is "~" for standard separators, else the
// last of "^_|\<>#@" that is neither separator (the line end ends the
// segments then).
std::optional<X12Separators> DetectSeparators(std::string_view first_line);

class TX12Obj {
 public:
  TX12Obj(std::filesystem::path input_path, bool join_lines, std::filesystem::path output_path);

  // True: the normalised file was written to the output path (complete, as
  // it is written under a temporary name first; the output may be the input
  // itself). False: the input is not X12 as above, or a one-line file is
  // shorter than 106 characters; nothing is written. A missing input or an
  // output that cannot be written throws std::system_error.
  bool Normalize();

  // What the last Normalize learnt (defaults before it).
  const X12Separators& separators() const { return separators_; }

 private:
  std::filesystem::path input_path_;
  std::filesystem::path output_path_;
  bool join_lines_;
  X12Separators separators_;
};

}  // namespace emc::reports
