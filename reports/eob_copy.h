// The normalised copy of a filed 835 remittance file.

#pragma once

#include <filesystem>

namespace emc::reports {

// Unless `path` already ends in ".EOB" (any case), writes it normalised
// (TX12Obj, one segment per line, "*", ":" and "~") into `eob_folder` under
// its own name with the extension "EOB", and then copies that over `path`,
// so that the filed file and its copy read alike. A file that is not X12
// is left alone. Returns whether the copy was made.
bool MakeEobCopy(const std::filesystem::path& path, const std::filesystem::path& eob_folder);

}  // namespace emc::reports
