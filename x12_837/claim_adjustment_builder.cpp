#include "x12_837/claim_adjustment_builder.h"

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
  std::vector<std::pair<std::string_view, base::Cents>> reasons;

  // Adds the reason when it has an amount.
  void Add(std::string_view reason, base::Cents amount) {
    if (!amount.IsZero()) reasons.emplace_back(reason, amount);
  }
};

void AppendRow(LoopContext& context, base::Cents payer_paid,
               std::optional<base::Cents> patient_responsible,
               const std::vector<AdjustmentGroup>& groups) {
  db::TdmOrvaneCurrent& dm = context.practice;
  db::Table& row = dm.tblEOBClaimLevel;
  row.Append();
  row.FieldByName("Chart Number").SetString(FieldText(dm.tblClaim, "Chart Number"));
  row.FieldByName("Claim Number").SetInteger(db::CurrentClaimNumber(dm));
  row.FieldByName("Payer Amount Paid").SetFloat(payer_paid.Dollars());
  // The tracker and later runs read the date the lines were sent with.
  const std::string& adjudicated = context.file.ClaimAdjudicationDate;
  if (adjudicated.size() == 8) {
    row.FieldByName("Adjudication Date")
        .SetDate(base::Date{std::stoi(adjudicated.substr(0, 4)), std::stoi(adjudicated.substr(4, 2)),
                          std::stoi(adjudicated.substr(6, 2))});
  }
  if (patient_responsible) row.FieldByName("Patient Responsible").SetFloat(patient_responsible->Dollars());
  int number = 0;
  for (const AdjustmentGroup& group : groups) {
    if (group.reasons.empty()) continue;
    const std::string prefix = std::to_string(++number) + " ";
    row.FieldByName(prefix + "Group Code").SetString(group.group_code);
    int n = 0;
    for (const auto& [reason, amount] : group.reasons) {
      const std::string suffix = " " + std::to_string(++n);
      row.FieldByName(prefix + "Reason Code" + suffix).SetString(reason);
      row.FieldByName(prefix + "Amount" + suffix).SetFloat(amount.Dollars());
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
  const base::Cents paid = file.ClaimPrimaryPaid.Abs();
  const base::Cents deductible = file.ClaimDeductible.Abs();
  const base::Cents adjustment = file.ClaimAdjustment.Abs();
  base::Cents copay = file.ClaimCopay.Abs();
  // The patient's share of the allowed amount that the deductible does not
  // explain is the copay; the deductible is not counted in it a second
  // time.
  if (itemised && copay.IsZero() && !file.ClaimAllowed.IsZero()) {
    copay = file.ClaimAllowed - paid - deductible;
    file.ClaimCopay = copay;
  }

  std::optional<base::Cents> patient_responsible;
  if (billed_type == "Medicare" && !(deductible.IsZero() && copay.IsZero())) {
    patient_responsible = deductible + copay;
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
  AppendRow(context, paid, patient_responsible, groups);
  return true;
}

}  // namespace emc::x12
