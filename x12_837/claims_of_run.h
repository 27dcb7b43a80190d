// Which claims and service lines the claim file of a run carries.
//
// The claim file builder writes, and the verification report lists, exactly
// the claims and lines that pass these tests, so that the report's totals
// are the file's claim amounts (CLM02). Both ask them here.
//
// A claim (the current tblClaim record) goes into the file when, in order:
//   1. its receiver ("EMC Receiver 1"; "EMC Receiver 2" in a secondary run)
//      exists in tblEMCReceivers and uses the run receiver's program: the
//      first seven characters of "Program File", upper-cased, are those of
//      the run receiver's. Claims of every receiver of that program go into
//      one file;
//   2. in a rebill run, no charge line of it is marked paid by the payer
//      billed (db::ClaimUnpaidByPayer); in a secondary run, one of its lines
//      is open for the secondary payer (db::SecondaryClaimOpen);
//   3. it has lines (db::ClaimHasTransactions), its carrier ("Insurance
//      Carrier 1"; "... 2" in a secondary run) exists in tblInsurance, its
//      "Chart Number" fits the trace labels (at most kMaxChartLength
//      characters), and its "Chart Number" and "Case Number" name a tblCase
//      record.
// A claim that passes tests 1 and 2 is ready for this run; one that then
// fails test 3 must not vanish without a word, or it stays unbilled run
// after run: MissingFileRecord says why it stays out, for the builder to
// name it.
// A line of such a claim goes into the file when it is a charge
// ("Transaction Type" beginning with "A" to "H") and, in a secondary run,
// the primary payer paid it, the secondary payer is responsible for it, and
// the payment left part of the charge open (compared in whole currency
// units).
//
// The tests position the data sets they search: tblEMCReceivers on the
// claim's receiver, tblTransaction on the claim's first line, tblInsurance
// on its carrier and tblCase on its case; the loops and the report read
// those records. tblCase must be on its "PRIMARY" index and tblTransaction
// on "idxClaim".

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "practice_db/claim_run_kind.h"
#include "practice_db/practice_data.h"

namespace emc::x12 {

// Test 1.
// `program_file` is the run receiver's "Program File"; only its first seven
// characters count.
bool ClaimReceiverUsesRunProgram(db::TdmOrvaneCurrent& practice, const db::ClaimRunKind& run,
                                 std::string_view program_file);
// Test 2.
bool ClaimOpenForRun(db::TdmOrvaneCurrent& practice, const db::ClaimRunKind& run);
// The trace labels and the acknowledgement report carry eight characters
// of chart number; a longer one could not be traced back to its claim.
inline constexpr std::size_t kMaxChartLength = 8;

// Test 3: why the claim cannot go into the file ("it has no service
// lines", ...), or "" when it can.
std::string MissingFileRecord(db::TdmOrvaneCurrent& practice, db::PolicySlot billed);
// Test 3: MissingFileRecord is "".
bool ClaimHasFileRecords(db::TdmOrvaneCurrent& practice, db::PolicySlot billed);
// Tests 1 to 3, in order.
bool ClaimGoesIntoFile(db::TdmOrvaneCurrent& practice, const db::ClaimRunKind& run,
                       std::string_view program_file);

// Whether the line on which `line` stands goes into the file of a run that
// bills the `billed` policy.
bool LineGoesIntoFile(db::DataSet& line, db::PolicySlot billed);

}  // namespace emc::x12
