// Whole files as text, byte for byte, for tests that check what the product
// wrote or give it a file to read.

#pragma once

#include <filesystem>
#include <string>

namespace emc::testing {

// The bytes of the file at `path`; "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Makes the file at `path` hold exactly `content`.
void WriteFile(const std::filesystem::path& path, const std::string& content);

}  // namespace emc::testing
