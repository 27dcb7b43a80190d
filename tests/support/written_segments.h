// The segments of a working file that a test had a loop writer write into,
// as the file to send will carry them: without the trace labels,
// upper-cased, without "~".

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace emc::testing {

std::vector<std::string> WrittenSegments(const std::filesystem::path& working_file);

}  // namespace emc::testing
