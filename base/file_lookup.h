// Finding a file by a name that was written for a file system without
// letter case: "RUVA12.EXE" is found as "ruva12.exe" or "Ruva12.Exe" too.

#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace emc::base {

// The path of the regular file (or link to one) in `folder` whose name
// equals `name` without regard to ASCII letter case; the exact spelling
// wins when several match. nullopt when there is none or the folder cannot
// be read.
std::optional<std::filesystem::path> FindFileAnyCase(const std::filesystem::path& folder,
                                                     std::string_view name);

}  // namespace emc::base
