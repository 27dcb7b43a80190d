// The step after a claim file has reached the receiver (or was made for a
// no-dial mode): the sent claims and lines are marked as billed, and the
// sent file joins the archive of the last ten sent files, "RIR11.OLD"
// (newest) to "RIR110.OLD" (oldest) in the EMC folder.

#pragma once

#include <cstdint>
#include <string>

#include "practice_db/claim_run_kind.h"
#include "practice_db/practice_data.h"

namespace emc::comm {

// What the marking step takes from the session and the start-up.
struct SentClaimsFile {
  std::string emc_folder;        // the receiver's EMC folder
  std::string receiver_code;     // "RIR1"; names the archive generations
  std::string claims_file_name;  // the file just sent, e.g. "RIR1.xmt" (any case on disk)
  db::PolicySlot billed = db::PolicySlot::kFirst;  // the policy whose payer the file bills
  bool mark_the_test = false;    // the last command-line argument is "MarkTheTest"
  // The run journal's record of the run that made the file (0: none; the
  // lines are then those of BilledEntryList).
  std::int64_t journal_run = 0;
};

// 1. Billing marks (db::MarkClaimsBilled of the billed policy), unless the run
//    receiver's "Transmission Mode" is "TEST" (any case) and the command line
//    does not end in "MarkTheTest".
// 2. The archive moves up one generation; the tenth is dropped.
// 3. The sent file becomes generation 1, except for the "Dialing Suffix"
//    values "AVAILITY" and "NOTRANSFER", whose files are kept by the session
//    under names of their own.
// With a journal run, the run is recorded as SENT first (unless it is
// already), the marks go on where an earlier attempt stopped, and the run
// is recorded as MARKED once the file is archived.
// Files are found without regard to letter case; missing ones are passed
// over. When the marks fail, the sent file is still archived, the journal
// keeps the run SENT with what was marked, and the error propagates.
void MarkAndArchiveSent(db::TdmOrvaneCurrent& dm, const SentClaimsFile& sent);

// "RIR1" + n + ".OLD".
std::string ArchiveName(const std::string& receiver_code, int generation);

}  // namespace emc::comm
