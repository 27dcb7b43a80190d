#include "tests/support/normalised_x12.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace emc::testing {

void WriteSegmentLines(const std::filesystem::path& file, const std::vector<std::string>& segments) {
  std::ofstream out(file, std::ios::binary);
  for (const std::string& segment : segments) out << segment << "~\r\n";
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteNormalisedCopy(const std::filesystem::path& source, const std::filesystem::path& file) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + source.string());
  std::ostringstream whole;
  whole << in.rdbuf();
  std::string text = whole.str();
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::vector<std::string> segments;
  std::istringstream pieces(text);
  for (std::string piece; std::getline(pieces, piece, '~');) {
    const std::size_t start = piece.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) continue;
    const std::size_t end = piece.find_last_not_of(" \t\r\n");
    segments.push_back(piece.substr(start, end - start + 1));
  }
  WriteSegmentLines(file, segments);
}

}  // namespace emc::testing
