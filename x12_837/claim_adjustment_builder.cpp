#include "x12_837/claim_adjustment_builder.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "practice_db/claim_selection.h"
#include "x12_837/adjustment_amounts.h"
#include "x12_837/element_values.h"

namespace emc::x12 {

namespace {

// A group of the row to append: its code and its reasons with amounts.
struct AdjustmentGroup {
  std::string_view group_code;
  std::vector<std::pair<std::string_view, double>> reasons;

  // Adds the reason when its amount is not zero to the cent.
  void Add(std::string_view reason, double amount) {
    if (!SameCents(amount, 0)) reasons.emplace_back(reason, RoundedToCents(amount));
  }
};

void AppendRow(LoopContext& context, double payer_paid,
               std::optional<double> patient_responsible,
               const std::vector<AdjustmentGroup>& groups) {
  db::TdmOrvaneCurrent& dm = context.practice;
  db::Table& row = dm.tblEOBClaimLevel;
  row.Append();
  row.FieldByName("Chart Number").SetString(FieldText(dm.tblClaim, "Chart Number"));
  row.FieldByName("Claim Number").SetInteger(db::CurrentClaimNumber(dm));
  row.FieldByName("Payer Amount Paid").SetFloat(payer_paid);
  // The tracker and later runs read the date the lines were sent with.
  const std::string& adjudicated = context.file.ClaimAdjudicationDate;
  if (adjudicated.size() == 8) {
    row.FieldByName("Adjudication Date")
        .SetDate(base::Date{std::stoi(adjudicated.substr(0, 4)), std::stoi(adjudicated.substr(4, 2)),
                          std::stoi(adjudicated.substr(6, 2))});
  }
  if (patient_responsible) row.FieldByName("Patient Responsible").SetFloat(*patient_responsible);
  int number = 0;
  for (const AdjustmentGroup& group : groups) {
    if (group.reasons.empty()) continue;
    const std::string prefix = std::to_string(++number) + " ";
    row.FieldByName(prefix + "Group Code").SetString(group.group_code);
    int n = 0;
    for (const auto& [reason, amount] : group.reasons) {
      const std::string suffix = " " + std::to_string(++n);
      row.FieldByName(prefix + "Reason Code" + suffix).SetString(reason);
      row.FieldByName(prefix + "Amount" + suffix).SetFloat(amount);
    }
  }
  row.Post();
}

}  // namespace

bool BuildClaimAdjustments(LoopContext& context) {
  TANSIFile& file = context.file;
  db::TdmOrvaneCurrent& dm = context.practice;
  const std::string billed_type = FieldText(dm.tblInsurance, "Type");
  const std::string other_type = FieldText(dm.tblOtherInsurance, "Type");
  const bool itemised = ItemisesAdjudication(billed_type, other_type);

  // Payments and the sums of payment applications may be stored as credits
  // (negative) or as amounts applied; what counts is their size.
  const double paid = std::fabs(file.ClaimPrimaryPaid);
  const double deductible = std::fabs(file.ClaimDeductible);
  const double adjustment = std::fabs(file.ClaimAdjustment);
  double copay = std::fabs(file.ClaimCopay);
  // The patient's share of the allowed amount that the deductible does not
  // explain is the copay; the deductible is not counted in it a second
  // time.
  if (itemised && SameCents(copay, 0) && !SameCents(file.ClaimAllowed, 0)) {
    copay = RoundedToCents(file.ClaimAllowed - paid - deductible);
    file.ClaimCopay = copay;
  }

  std::optional<double> patient_responsible;
  if (billed_type == "Medicare" && !(SameCents(deductible, 0) && SameCents(copay, 0))) {
    patient_responsible = RoundedToCents(deductible + copay);
  }

  std::vector<AdjustmentGroup> groups;
  if (file.RemittanceState != kCreated) {
    AdjustmentGroup patient{"PR", {}};
    AdjustmentGroup contractual{"CO", {}};
    if (itemised) {
      patient.Add("1", deductible);
      patient.Add("2", copay);
      contractual.Add("42", adjustment);
    }
    // (A Medicare primary payer makes the claim itemised too.)
    if (other_type == "Medicare") {
      contractual.Add("96", file.ClaimTotalCharge - paid - deductible - copay - adjustment);
    }
    groups = {std::move(patient), std::move(contractual)};
  }
  AppendRow(context, RoundedToCents(paid), patient_responsible, groups);
  return true;
}

}  // namespace emc::x12
