#include "base/file_modes.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <system_error>

namespace emc::base {

namespace {

namespace fs = std::filesystem;

// The umask without changing it: Linux shows it in the process status;
// elsewhere it is read by setting it and putting it back.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

mode_t ModeWithin(const fs::path& folder, mode_t wanted) {
  mode_t mode = wanted & ~CurrentUmask();
  struct stat info {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &info) == 0) {
    // A folder's read and write bits say who may see and change its files.
    mode &= (info.st_mode & 0777) | 0111;
    if ((wanted & 0111) != 0) mode &= info.st_mode & 0777;
  }
  return mode;
}

void LimitFileToItsFolder(const fs::path& path) {
  ::chmod(path.c_str(), ModeWithin(path.parent_path(), 0666));
}

bool MakeFoldersWithin(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return true;
  const fs::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder && !MakeFoldersWithin(parent)) return false;
  if (::mkdir(folder.c_str(), 0700) != 0 && !fs::is_directory(folder, error)) return false;
  ::chmod(folder.c_str(), ModeWithin(parent, 0777));
  return true;
}

}  // namespace emc::base
