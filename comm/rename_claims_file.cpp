#include "comm/rename_claims_file.h"

#include <optional>
#include <system_error>

#include "base/ascii_text.h"
#include "base/file_lookup.h"
#include "practice_db/run_number.h"
#include "x12_837/ansi_file.h"
#include "x12_837/claim_file_conversion.h"
#include "x12_837/envelope.h"

namespace emc::comm {

namespace {

namespace fs = std::filesystem;

// Removes every file in `folder` whose name is `name` in another spelling
// of letter case.
void RemoveOtherSpellings(const fs::path& folder, std::string_view name) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string found = entry.path().filename().string();
    if (found != name && base::EqualsIgnoringCase(found, name)) fs::remove(entry.path(), error);
  }
}

// Deletes `older` and renames `current` to it; either file may be missing.
void KeepAsOlderGeneration(const fs::path& folder, std::string_view current,
                           std::string_view older) {
  std::error_code error;
  if (std::optional<fs::path> old_file = base::FindFileAnyCase(folder, older)) {
    fs::remove(*old_file, error);
  }
  RemoveOtherSpellings(folder, older);
  if (std::optional<fs::path> current_file = base::FindFileAnyCase(folder, current)) {
    fs::rename(*current_file, folder / older, error);
  }
}

// Writes a file of `name` through `write`, then removes its other spellings.
template <typename Write>
fs::path MakeFile(const fs::path& folder, const std::string& name, Write write) {
  const fs::path path = folder / name;
  write(path);
  RemoveOtherSpellings(folder, name);
  return path;
}

}  // namespace

std::string MatchFileName(std::int64_t filename_id, std::string_view unique_submission_number) {
  return db::RunFileNumber(filename_id, unique_submission_number) + ".TCH";
}

PreparedClaimsFile RenameClaimsFile(const fs::path& emc_folder, std::string_view receiver_code,
                                    db::DataSet& run_receiver) {
  const fs::path working = emc_folder / x12::kWorkingFileName;
  PreparedClaimsFile prepared;
  prepared.match_file = MakeFile(
      emc_folder,
      MatchFileName(run_receiver.FieldByName("Filename ID").AsInteger(),
                    run_receiver.FieldByName("Unique_Submission_Number").AsString()),
      [&](const fs::path& match) { x12::WriteMatchFile(working, match); });
  fs::remove(working);

  const std::string suffix = run_receiver.FieldByName("Dialing Suffix").AsString();
  if (suffix == "AVAILITY") KeepAsOlderGeneration(emc_folder, "AVAILITY.XMT", "AVAILITY1.OLD");
  if (suffix == "NOTRANSFER") KeepAsOlderGeneration(emc_folder, "GPNT.XMT", "GPNT1.OLD");

  prepared.send_file =
      MakeFile(emc_folder, std::string(receiver_code) + ".XMT", [&](const fs::path& send) {
        x12::WriteSendFile(prepared.match_file, send);
      });
  return prepared;
}

}  // namespace emc::comm
