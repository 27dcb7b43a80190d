// What a claim run that ended early leaves in the receiver's EMC folder:
// the working file "ANSI.XMT", the staging files "ANSI1.TMP" to
// "ANSI3.TMP", and the temporaries "<name>.XXXXXX" under which the file to
// send and the match files are written before they take their names.
// The next claim run removes them once it holds the run lease, so that no
// other run can be writing them.

#pragma once

#include <filesystem>

namespace emc::app {

// Removes the leftovers from `emc_folder`, names in any letter case. Files
// that cannot be removed stay; the run that writes them next reports it.
void RemoveRunLeftovers(const std::filesystem::path& emc_folder);

}  // namespace emc::app
