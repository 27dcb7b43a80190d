#include "reports/eob_copy.h"

#include <system_error>

#include "base/ascii_text.h"
#include "reports/x12_reader.h"

namespace emc::reports {

namespace fs = std::filesystem;

bool MakeEobCopy(const fs::path& path, const fs::path& eob_folder) {
  if (base::EqualsIgnoringCase(path.extension().string(), ".EOB")) return false;
  const fs::path copy = eob_folder / path.filename().replace_extension("EOB");
  if (!TX12Obj(path, /*join_lines=*/false, copy).Normalize()) return false;
  fs::copy_file(copy, path, fs::copy_options::overwrite_existing);
  return true;
}

}  // namespace emc::reports
