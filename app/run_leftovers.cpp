#include "app/run_leftovers.h"

#include <string>
#include <string_view>
#include <system_error>

#include "base/ascii_text.h"
#include "x12_837/ansi_file.h"

namespace emc::app {

namespace {

namespace fs = std::filesystem;
using base::EqualsIgnoringCase;
using base::UpperCaseAscii;

bool IsWorkingFile(std::string_view name) {
  for (std::string_view working : {x12::kWorkingFileName, x12::kStageAFileName,
                                   x12::kStageBFileName, x12::kStageCFileName}) {
    if (EqualsIgnoringCase(name, working)) return true;
  }
  return false;
}

// "RIR1.XMT.a8Zq3x", "12.TCH.Qw9eR1": the temporary of a file of the
// run, which has six characters after the final name.
bool IsTemporaryOfRunFile(std::string_view name) {
  if (name.size() < 8 || name[name.size() - 7] != '.') return false;
  const std::string final_name = UpperCaseAscii(std::string(name.substr(0, name.size() - 7)));
  return final_name.ends_with(".XMT") || final_name.ends_with(".TCH");
}

}  // namespace

void RemoveRunLeftovers(const fs::path& emc_folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(emc_folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(error)) continue;
    if (IsWorkingFile(name) || IsTemporaryOfRunFile(name)) fs::remove(entry.path(), error);
  }
}

}  // namespace emc::app
