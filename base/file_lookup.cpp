#include "base/file_lookup.h"

#include <string>
#include <system_error>

#include "base/ascii_text.h"

namespace emc::base {

namespace {

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::optional<std::filesystem::path> FindFileAnyCase(const std::filesystem::path& folder,
                                                     std::string_view name) {
  const std::filesystem::path exact = folder / std::string(name);
  if (IsFile(exact)) return exact;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (EqualsIgnoringCase(candidate, name) && IsFile(it->path())) return it->path();
  }
  return std::nullopt;
}

}  // namespace emc::base
