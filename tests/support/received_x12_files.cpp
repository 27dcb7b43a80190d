#include "tests/support/received_x12_files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace emc::testing {

std::string IsaSegment(char element, char component, std::string_view control) {
  const std::string e(1, element);
  std::string isa = "ISA" + e + "00" + e + std::string(10, ' ') + e + "00" + e +
                    std::string(10, ' ') + e + "ZZ" + e + "SENDER         " + e + "ZZ" + e +
                    "RECEIVER       " + e + "101231" + e + "1200" + e + "U" + e + "00401" + e +
                    std::string(control) + e + "0" + e + "P" + e + component;
  if (isa.size() != 105) throw std::logic_error("ISA fixture is not 105 characters");
  return isa;
}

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

void WriteText(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  const std::string text = ReadText(path);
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
