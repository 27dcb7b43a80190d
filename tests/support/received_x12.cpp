#include "tests/support/received_x12.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace emc::testing {

std::string IsaSegment(const IsaFields& f) {
  const std::string e(1, f.element);
  std::string isa = "ISA" + e + "00" + e + std::string(10, ' ') + e + "00" + e +
                    std::string(10, ' ') + e + "ZZ" + e + "SUBMITTER123   " + e + "ZZ" + e +
                    "RIR1RECEIVER   " + e + f.date + e + f.time + e + "U" + e + "00401" + e +
                    f.control_number + e + "0" + e + f.usage + e + f.component;
  if (isa.size() != 105) throw std::logic_error("ISA fields of the wrong width");
  return isa;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path SampleX12File(std::string_view name) {
  const std::filesystem::path path =
      std::filesystem::path(EMC_SOURCE_DIR).parent_path() / "shared" / "samples" / "x12" / name;
  return std::filesystem::exists(path) ? path : std::filesystem::path();
}

}  // namespace emc::testing
