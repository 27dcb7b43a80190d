#include "tests/support/received_x12_files.h"

namespace emc::testing {

std::string JoinSegments(const std::vector<std::string>& segments, std::string_view terminator,
                         std::string_view line_end) {
  std::string text;
  for (const std::string& segment : segments) {
    text += segment;
    text += terminator;
    text += line_end;
  }
  return text;
}

std::string IsaWithControl(std::string_view control) {
  IsaFields fields;
  fields.control_number = std::string(control);
  return IsaSegment(fields);
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  const std::string text = ReadWholeFile(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace emc::testing
