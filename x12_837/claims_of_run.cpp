#include "x12_837/claims_of_run.h"

#include <cmath>

#include "base/ascii_text.h"
#include "practice_db/claim_selection.h"

namespace emc::x12 {

namespace {

std::string ProgramPrefix(std::string_view program_file) {
  return base::UpperCaseAscii(program_file.substr(0, 7));
}

// Whole currency units, rounded as the practice program rounds (halves to
// even).
double WholeUnits(double amount) { return std::nearbyint(amount); }

}  // namespace

std::string_view BilledReceiverField(bool secondary) {
  return secondary ? "EMC Receiver 2" : "EMC Receiver 1";
}

std::string_view BilledCarrierField(bool secondary) {
  return secondary ? "Insurance Carrier 2" : "Insurance Carrier 1";
}

bool ClaimReceiverUsesRunProgram(db::TdmOrvaneCurrent& practice, const RunKind& run) {
  const std::string receiver =
      practice.tblClaim.FieldByName(BilledReceiverField(run.secondary)).AsString();
  db::Table& receivers = practice.tblEMCReceivers;
  return !receiver.empty() && receivers.FindKey({receiver}) &&
         ProgramPrefix(receivers.FieldByName("Program File").AsString()) ==
             ProgramPrefix(run.program_file);
}

bool ClaimOpenForRun(db::TdmOrvaneCurrent& practice, const RunKind& run) {
  if (run.rebill && !db::ClaimUnpaidByPayer(practice, run.secondary)) return false;
  return !run.secondary || db::SecondaryClaimOpen(practice);
}

bool ClaimHasFileRecords(db::TdmOrvaneCurrent& practice, bool secondary) {
  db::Table& claim = practice.tblClaim;
  if (!db::ClaimHasTransactions(practice)) return false;
  const std::string carrier = claim.FieldByName(BilledCarrierField(secondary)).AsString();
  if (carrier.empty() || !practice.tblInsurance.FindKey({carrier})) return false;
  const std::string chart = claim.FieldByName("Chart Number").AsString();
  const db::Field case_number = claim.FieldByName("Case Number");
  if (chart.empty() || case_number.IsNull()) return false;
  return practice.tblCase.FindKey({chart, case_number.AsInteger()});
}

bool ClaimGoesIntoFile(db::TdmOrvaneCurrent& practice, const RunKind& run) {
  return ClaimReceiverUsesRunProgram(practice, run) && ClaimOpenForRun(practice, run) &&
         ClaimHasFileRecords(practice, run.secondary);
}

bool LineGoesIntoFile(db::DataSet& line, bool secondary) {
  if (secondary) {
    if (!line.FieldByName("Insurance 2 Responsible").AsBoolean() ||
        !line.FieldByName("Insurance 1 Paid").AsBoolean()) {
      return false;
    }
    // The primary payment is stored negative.
    if (WholeUnits(-line.FieldByName("Insurance 1 Amount Paid").AsFloat()) >=
        WholeUnits(line.FieldByName("Amount").AsFloat())) {
      return false;
    }
  }
  const std::string type = line.FieldByName("Transaction Type").AsString();
  return !type.empty() && type[0] >= 'A' && type[0] <= 'H';
}

}  // namespace emc::x12
