// The remittance tracking import: what the primary payer paid and adjusted,
// read from a received 835 into the per-claim table "qzERC" and the
// per-line table "qzERT", for the secondary claims that are sent later.
//
// The file is the normalised copy that filing leaves: one segment per line,
// each ending with its terminator. It is read one line at a time, so a file
// of any size takes the memory of one claim.
//
// Only claims that the payer processed as primary (CLP02 "1" or "19") and
// whose practice claim has a second insurance are tracked. A service line
// is tied to the practice by its REF*6R, the transaction's entry number,
// which must belong to the CLP's chart. A claim that has tracking already is
// overwritten only when the person says so ("Yes", "No", "No to All", "Yes
// to All"; the last two hold for the rest of the file).
//
// Each claim is written whole inside one database transaction: its old
// records (the claim row and every line row of that claim number) go and
// the new ones come, or nothing of the claim changes. (Several claims share
// a transaction, since each costs the disk a flush.) An amount or quantity that is not a number
// refuses the whole claim: it is written not at all, its old tracking stays,
// and the person is told which element and field held what.
//
// The table keeps six claim-level adjustment groups; the import fills the
// first five claim-level CAS segments and drops any further one.

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/user_interface.h"
#include "engine/engine.h"

namespace emc::remittance {

// What an import did.
struct RemittanceImport {
  bool file_read = false;     // false: the file could not be opened
  int claims_written = 0;     // claim rows written, new or overwritten
  int claims_overwritten = 0; // of those, claims that had tracking before
  int claims_kept = 0;        // claims with tracking the answers left alone
  int line_rows_written = 0;
  // One text per refused claim, as it was shown.
  std::vector<std::string> refused;
};

// Imports `era_file` into the practice's remittance tables on `connection`
// (which must not be in a transaction). Asks the overwrite question and
// shows each refusal as an error box through `ui`. Database failures
// propagate; the claims of the failed transaction are not written, those
// written before it stay.
RemittanceImport ImportRemittanceTracking(db::Connection& connection, base::UserInterface& ui,
                                          const std::filesystem::path& era_file);

}  // namespace emc::remittance
