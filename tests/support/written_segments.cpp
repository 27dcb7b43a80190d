#include "tests/support/written_segments.h"

#include "base/ascii_text.h"
#include "tests/support/file_text.h"

namespace emc::testing {

std::vector<std::string> WrittenSegments(const std::filesystem::path& working_file) {
  std::vector<std::string> segments;
  const std::string text = ReadFile(working_file);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = text.substr(start, end - start);
    segments.push_back(base::UpperCaseAscii(line.substr(line.find('\f') + 1)));
  }
  return segments;
}

}  // namespace emc::testing
