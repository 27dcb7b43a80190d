#include "practice_db/practice_paths.h"

namespace emc::db {

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

std::string RemoveOneTrailingSeparator(std::string_view path) {
  if (!path.empty() && IsPathSeparator(path.back())) path.remove_suffix(1);
  return std::string(path);
}

std::string WithTrailingSeparator(std::string_view path) {
  if (path.empty() || IsPathSeparator(path.back())) return std::string(path);
  return std::string(path) + "/";
}

std::string FolderOfPath(std::string_view path) {
  for (std::size_t n = path.size(); n > 0; --n)
    if (IsPathSeparator(path[n - 1])) return std::string(path.substr(0, n - 1));
  return "";
}

std::string DictionaryPathFor(std::string_view practice_folder_argument) {
  if (practice_folder_argument.find(kDictionaryFileName) != std::string_view::npos)
    return std::string(practice_folder_argument);
  if (!practice_folder_argument.empty() && IsPathSeparator(practice_folder_argument.back()))
    return std::string(practice_folder_argument) + std::string(kDictionaryFileName);
  return std::string(practice_folder_argument) + "/" + std::string(kDictionaryFileName);
}

std::string DictionaryFolderFor(std::string_view practice_folder_argument) {
  std::size_t at = practice_folder_argument.find(kDictionaryFileName);
  if (at != std::string_view::npos) practice_folder_argument = practice_folder_argument.substr(0, at);
  return RemoveOneTrailingSeparator(practice_folder_argument);
}

}  // namespace emc::db
