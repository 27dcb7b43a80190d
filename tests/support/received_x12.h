// Received X12 texts for the tests of the reader and the reports: an ISA
// segment of the exact width with any separators, files read and written
// whole, and the public sample files.

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace emc::testing {

struct IsaFields {
  char element = '*';
  char component = ':';
  std::string date = "090408";  // yymmdd
  std::string time = "1230";    // hhmm
  std::string control_number = "000000123";
  char usage = 'P';
};

// The 105-character ISA segment without its terminator.
std::string IsaSegment(const IsaFields& fields = {});

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, std::string_view text);

// One of the public sample files kept beside the project
// (../shared/samples/x12/ from the source folder); empty when it is not
// on this machine.
std::filesystem::path SampleX12File(std::string_view name);

}  // namespace emc::testing
