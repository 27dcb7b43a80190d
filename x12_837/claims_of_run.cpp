#include "x12_837/claims_of_run.h"

#include "base/ascii_text.h"
#include "base/cents.h"
#include "practice_db/claim_selection.h"

namespace emc::x12 {

namespace {

std::string ProgramPrefix(std::string_view program_file) {
  return base::UpperCaseAscii(program_file.substr(0, 7));
}

}  // namespace

bool ClaimReceiverUsesRunProgram(db::TdmOrvaneCurrent& practice, const db::ClaimRunKind& run,
                                 std::string_view program_file) {
  const std::string receiver =
      practice.tblClaim.FieldByName(run.billed_fields().receiver).AsString();
  db::Table& receivers = practice.tblEMCReceivers;
  return !receiver.empty() && receivers.FindKey({receiver}) &&
         ProgramPrefix(receivers.FieldByName("Program File").AsString()) ==
             ProgramPrefix(program_file);
}

bool ClaimOpenForRun(db::TdmOrvaneCurrent& practice, const db::ClaimRunKind& run) {
  if (run.rebill() && !db::ClaimUnpaidByPayer(practice, run.billed)) return false;
  return !run.bills_second_policy() || db::SecondaryClaimOpen(practice);
}

std::string MissingFileRecord(db::TdmOrvaneCurrent& practice, db::PolicySlot billed) {
  db::Table& claim = practice.tblClaim;
  if (!db::ClaimHasTransactions(practice)) return "it has no service lines";
  const std::string carrier = claim.FieldByName(db::FieldsOf(billed).carrier).AsString();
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

bool ClaimHasFileRecords(db::TdmOrvaneCurrent& practice, db::PolicySlot billed) {
  return MissingFileRecord(practice, billed).empty();
}

bool ClaimGoesIntoFile(db::TdmOrvaneCurrent& practice, const db::ClaimRunKind& run,
                       std::string_view program_file) {
  return ClaimReceiverUsesRunProgram(practice, run, program_file) &&
         ClaimOpenForRun(practice, run) && ClaimHasFileRecords(practice, run.billed);
}

bool LineGoesIntoFile(db::DataSet& line, db::PolicySlot billed) {
  if (billed == db::PolicySlot::kSecond) {
    if (!line.FieldByName("Insurance 2 Responsible").AsBoolean() ||
        !line.FieldByName("Insurance 1 Paid").AsBoolean()) {
      return false;
    }
    // The primary payment is stored negative.
    const base::Cents paid =
        -base::Cents::OfAmount(line.FieldByName("Insurance 1 Amount Paid").AsFloat());
    const base::Cents charge = base::Cents::OfAmount(line.FieldByName("Amount").AsFloat());
    if (paid.WholeUnits() >= charge.WholeUnits()) {
      return false;
    }
  }
  const std::string type = line.FieldByName("Transaction Type").AsString();
  return !type.empty() && type[0] >= 'A' && type[0] <= 'H';
}

}  // namespace emc::x12
