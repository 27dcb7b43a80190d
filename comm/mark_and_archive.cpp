#include "comm/mark_and_archive.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "base/ascii_text.h"
#include "base/file_lookup.h"
#include "practice_db/claim_selection.h"
#include "practice_db/run_journal.h"

namespace emc::comm {

namespace {

namespace fs = std::filesystem;

constexpr int kArchiveGenerations = 10;

// Deletes every file in `folder` named `name` in any letter case.
void RemoveAnyCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  while (auto found = base::FindFileAnyCase(folder, name)) {
    if (!fs::remove(*found, ec)) return;
  }
}

// Renames the file `from` (any case) to exactly `to`, replacing a file of
// that name. Nothing happens when `from` is missing or the rename fails.
void RenameAnyCase(const fs::path& folder, const std::string& from, const std::string& to) {
  const auto source = base::FindFileAnyCase(folder, from);
  if (!source) return;
  if (source->filename() != to) RemoveAnyCase(folder, to);
  std::error_code ec;
  fs::rename(*source, folder / to, ec);
}

void ArchiveSentFile(db::Table& receiver, const SentClaimsFile& sent) {
  const fs::path folder = sent.emc_folder;
  for (int n = kArchiveGenerations; n >= 2; --n) {
    RemoveAnyCase(folder, ArchiveName(sent.receiver_code, n));
    RenameAnyCase(folder, ArchiveName(sent.receiver_code, n - 1),
                  ArchiveName(sent.receiver_code, n));
  }
  const std::string suffix = receiver.FieldByName("Dialing Suffix").AsString();
  if (suffix == "AVAILITY" || suffix == "NOTRANSFER") return;
  RenameAnyCase(folder, sent.claims_file_name, ArchiveName(sent.receiver_code, 1));
}

}  // namespace

std::string ArchiveName(const std::string& receiver_code, int generation) {
  return receiver_code + std::to_string(generation) + ".OLD";
}

void MarkAndArchiveSent(db::TdmOrvaneCurrent& dm, const SentClaimsFile& sent) {
  db::Table& receiver = dm.tblEMCReceiverX12;
  const bool test_mode =
      base::UpperCaseAscii(receiver.FieldByName("Transmission Mode").AsString()) == "TEST";
  std::optional<db::RunJournal> journal;
  std::optional<db::JournalRun> run;
  if (sent.journal_run != 0) {
    journal.emplace(dm.AdsConnection());
    run = journal->Find(sent.journal_run);
    if (!run) throw std::runtime_error("The sent claim run is missing from the run journal");
    if (run->state == db::RunState::kBuilt) journal->RecordSent(run->id);
  }
  std::exception_ptr marking_failed;
  if (!test_mode || sent.mark_the_test) {
    try {
      if (run) {
        db::MarkRunBilled(dm, *journal, *run);
      } else {
        db::MarkClaimsBilled(dm, sent.billed);
      }
    } catch (...) {
      // The file has gone to the receiver all the same; keep it in the
      // archive before the failure is reported.
      marking_failed = std::current_exception();
    }
  }
  ArchiveSentFile(receiver, sent);
  if (marking_failed) std::rethrow_exception(marking_failed);
  if (run) journal->RecordMarked(run->id);
}

}  // namespace emc::comm
