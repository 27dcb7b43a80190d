#include "reports/viewable_text.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "reports/x12_reader.h"

namespace emc::reports {

namespace {

constexpr std::size_t kIsaLength = 106;  // the ISA segment with its terminator

// Lines ended by "\n" only.
std::string WithNewlines(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t n = 0; n < text.size(); ++n) {
    if (text[n] != '\r') {
      lines += text[n];
    } else if (n + 1 == text.size() || text[n + 1] != '\n') {
      lines += '\n';
    }
  }
  return lines;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

}  // namespace

std::string ViewableText(std::string_view text) {
  const std::string lines = WithNewlines(WithoutByteOrderMark(text));
  const std::size_t first_end = lines.find('\n');
  const std::string_view first_line = std::string_view(lines).substr(0, first_end);
  const std::optional<X12Separators> separators = DetectSeparators(first_line);
  // A bare 105-character ISA line: the line ends end the segments already.
  if (!separators || first_line.size() < kIsaLength) return lines;
  const char terminator = separators->terminator;
  std::string viewable;
  viewable.reserve(lines.size() + lines.size() / 16);
  bool line_open = false;  // a segment has begun on the current line
  for (const char c : lines) {
    if (c == '\n') {
      // A line break ends a segment too: some senders break the lines
      // between segments without terminators.
      if (line_open) viewable += '\n';
      line_open = false;
      continue;
    }
    viewable += c;
    line_open = true;
    if (c == terminator) {
      viewable += '\n';
      line_open = false;
    }
  }
  if (line_open) viewable += '\n';
  return viewable;
}

std::string ViewableFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::system_error(errno, std::generic_category(), "cannot read " + path.string());
  return ViewableText(text);
}

}  // namespace emc::reports
