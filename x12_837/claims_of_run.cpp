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

std::string MissingFileRecord(db::TdmOrvaneCurrent& practice, bool secondary) {
  db::Table& claim = practice.tblClaim;
  if (!db::ClaimHasTransactions(practice)) return "it has no service lines";
  const std::string carrier = claim.FieldByName(BilledCarrierField(secondary)).AsString();
  if (carrier.empty()) return "it names no insurance carrier";
  if (!practice.tblInsurance.FindKey({carrier})) {
    return "its insurance carrier " + carrier + " does not exist";
  }
  const std::string chart = claim.FieldByName("Chart Number").AsString();
  const db::Field case_number = claim.FieldByName("Case Number");
  if (chart.empty()) return "it has no chart number";
  if (chart.size() > kMaxChartLength) {
    return "its chart number is longer than " + std::to_string(kMaxChartLength) + " characters";
  }
  if (case_number.IsNull()) return "it has no case number";
  if (!practice.tblCase.FindKey({chart, case_number.AsInteger()})) {
    return "its case " + case_number.AsString() + " of chart " + chart + " does not exist";
  }
  return {};
}

bool ClaimHasFileRecords(db::TdmOrvaneCurrent& practice, bool secondary) {
  return MissingFileRecord(practice, secondary).empty();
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
