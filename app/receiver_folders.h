// The folders in which a receiver's files are kept, and the rules that find
// their root.
//
// Under the root lie, for receiver "RIR1", "RIR1/EMC" (sent and received
// files, text reports, match files, the session log "RECORD.LOG"),
// "RIR1/ERA" (835 remittance files), "RIR1/ERN" (NSF remittance files) and
// "RIR1/EOB" (normalised copies of 835 files).

#pragma once

#include <string>
#include <string_view>

namespace emc::app {

struct ReceiverFolders {
  std::string emc;
  std::string era;
  std::string ern;
  std::string eob;
};

// The registry's "Current Practice" as a folder: every trailing separator
// removed, then the first "\qzddf.add" (or "/qzddf.add") deleted, so that a
// value naming the dictionary file gives the folder that holds it.
std::string CurrentPracticeFolder(std::string_view registry_value);

// The root of the receiver's folders: the receiver's "FilePath" without one
// trailing separator when it is not empty, else the practice folder
// argument as a folder; when that gives "", `current_practice_folder` (see
// CurrentPracticeFolder). "" when all three are empty.
std::string ChooseFileRoot(std::string_view receiver_file_path,
                           std::string_view practice_folder_argument,
                           std::string_view current_practice_folder);

// The four folders under `file_root`: root + "/" + code + "/EMC" and so on.
ReceiverFolders ReceiverFoldersUnder(std::string_view file_root, std::string_view receiver_code);

}  // namespace emc::app
