#include "app/receiver_folders.h"

#include "practice_db/practice_paths.h"

namespace emc::app {

std::string CurrentPracticeFolder(std::string_view registry_value) {
  while (!registry_value.empty() && db::IsPathSeparator(registry_value.back()))
    registry_value.remove_suffix(1);
  std::string folder(registry_value);
  const std::string_view name = db::kDictionaryFileName;
  for (std::size_t at = folder.find(name); at != std::string::npos; at = folder.find(name, at + 1)) {
    if (at > 0 && db::IsPathSeparator(folder[at - 1])) {
      folder.erase(at - 1, name.size() + 1);
      break;
    }
  }
  return folder;
}

std::string ChooseFileRoot(std::string_view receiver_file_path,
                           std::string_view practice_folder_argument,
                           std::string_view current_practice_folder) {
  // A practice folder argument that names the dictionary file gives the
  // folder of that file: the receiver's folders cannot lie inside a file.
  std::string root = !receiver_file_path.empty()
                         ? db::RemoveOneTrailingSeparator(receiver_file_path)
                         : db::DictionaryFolderFor(practice_folder_argument);
  if (root.empty()) root = current_practice_folder;
  return root;
}

ReceiverFolders ReceiverFoldersUnder(std::string_view file_root, std::string_view receiver_code) {
  const std::string base = std::string(file_root) + "/" + std::string(receiver_code);
  return ReceiverFolders{base + "/EMC", base + "/ERA", base + "/ERN", base + "/EOB"};
}

}  // namespace emc::app
