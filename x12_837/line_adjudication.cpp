#include "x12_837/line_adjudication.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "practice_db/claim_selection.h"
#include "x12_837/adjustment_amounts.h"
#include "x12_837/adjustment_segment.h"
#include "x12_837/code_sets.h"
#include "x12_837/element_text.h"
#include "x12_837/element_values.h"
#include "x12_837/service_line_values.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

constexpr std::string_view kLoop = "2430";

std::string Numbered(std::string_view field, int n) {
  return std::string(field) + " " + std::to_string(n);
}

// A filter that holds while it lives; the table's own filter comes back
// afterwards.
class TemporaryFilter {
 public:
  TemporaryFilter(db::Table& table, std::string filter)
      : table_(table), previous_(table.filter()), was_filtered_(table.filtered()) {
    table_.SetFiltered(false);
    table_.SetFilter(std::move(filter));
    table_.SetFiltered(true);
  }
  ~TemporaryFilter() {
    table_.SetFiltered(false);
    table_.SetFilter(previous_);
    if (was_filtered_) table_.SetFiltered(true);
  }
  TemporaryFilter(const TemporaryFilter&) = delete;
  TemporaryFilter& operator=(const TemporaryFilter&) = delete;

 private:
  db::Table& table_;
  std::string previous_;
  bool was_filtered_;
};

// Calls `visit` for every adjustment row of the claim that belongs to the
// line, in table order.
void ForEachAdjustmentRow(db::TdmOrvaneCurrent& dm, std::int64_t claim_number,
                          std::int64_t entry_number,
                          const std::function<void(db::Table&)>& visit) {
  db::Table& rows = dm.tblEOBTransLevel;
  TemporaryFilter of_claim(rows, "Claim Number = " + std::to_string(claim_number));
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (rows.FieldByName("Entry Number").AsInteger() == entry_number) visit(rows);
  }
}

// The claim was paid by an insurance: one of its transactions has the
// type "I".
bool ClaimHasInsurancePayment(db::TdmOrvaneCurrent& dm, std::int64_t claim_number) {
  db::Table& transactions = dm.tblTransactionRebill;
  transactions.SetRange({claim_number}, {claim_number});
  bool paid = false;
  for (; !transactions.Eof() && !paid; transactions.Next()) {
    paid = FieldText(transactions, "Transaction Type") == "I";
  }
  transactions.CancelRange();
  return paid;
}

// The payments applied to one charge, summed by what they paid.
struct AppliedPayments {
  base::Cents deductible;
  base::Cents copay;
  base::Cents adjustment;
};

AppliedPayments PaymentsAppliedTo(db::TdmOrvaneCurrent& dm, std::int64_t entry_number) {
  AppliedPayments sums;
  db::Table& applications = dm.tblPax;
  TemporaryFilter of_charge(applications, "Charge Reference = " + std::to_string(entry_number));
  for (applications.First(); !applications.Eof(); applications.Next()) {
    // An application whose payment transaction is gone counts for nothing.
    if (!dm.tblTrnBill.FindKey({applications.FieldByName("Payment Reference").AsInteger()})) {
      continue;
    }
    const std::string type = FieldText(dm.tblTrnBill, "Transaction Type");
    const base::Cents amount =
        base::Cents::OfAmount(applications.FieldByName("Payment Amount").AsFloat());
    switch (type.empty() ? '\0' : type[0]) {
      case 'P':
        sums.deductible += amount;
        break;
      case 'J':
      case 'K':
      case 'L':
        sums.copay += amount;
        break;
      case 'T':
        sums.adjustment += amount;
        break;
      default:
        break;
    }
  }
  return sums;
}

// An adjustment row to create: a group code and its reasons with amounts.
struct AdjustmentGroup {
  std::string group_code;
  std::vector<std::pair<std::string, std::string>> reasons;  // reason, amount text
};

// Adds a reason to the group when it has an amount.
void AddReason(AdjustmentGroup& group, std::string_view reason, const std::string& amount) {
  if (!amount.empty()) group.reasons.emplace_back(std::string(reason), amount);
}

// A line sum as the Medicare adjustment of `reason`: added, with its sign,
// to the claim's total, and its amount text without sign. Empty when zero.
std::string MedicareAmount(base::Cents sum, base::Cents& claim_total) {
  if (sum.IsZero()) return {};
  claim_total += sum;
  return sum.Abs().Text();
}

void AppendAdjustmentRow(db::TdmOrvaneCurrent& dm, std::int64_t claim_number,
                         std::int64_t entry_number, const AdjustmentGroup& group) {
  db::Table& rows = dm.tblEOBTransLevel;
  rows.Append();
  rows.FieldByName("Entry Number").SetInteger(entry_number);
  rows.FieldByName("Chart Number").SetString(FieldText(dm.tblClaim, "Chart Number"));
  rows.FieldByName("Claim Number").SetInteger(claim_number);
  rows.FieldByName("Group Code").SetString(group.group_code);
  int n = 1;
  for (const auto& [reason, amount] : group.reasons) {
    rows.FieldByName(Numbered("Reason Code", n)).SetString(reason);
    rows.FieldByName(Numbered("Amount", n)).SetString(amount);
    ++n;
  }
  rows.Post();
}

void Write(LoopContext& context, std::string_view chart, std::string_view segment) {
  context.file.WriteSegment(Target::StageC, LoopLabel(kLoop, chart), segment);
}

// SVD: what the primary payer (tblOtherInsurance) paid for the line.
void WriteServiceAdjudication(LoopContext& context, std::string_view chart) {
  db::TdmOrvaneCurrent& dm = context.practice;
  db::Table& line = dm.tblTransaction;
  std::string payer = FieldText(dm.tblOtherInsurance, "EMC Extra 1");
  if (payer.empty()) payer = FieldText(dm.tblOtherInsurance, "EMC Payor Number");
  // The procedure as the primary carrier was billed for it.
  const std::string procedure =
      ProcedureCodeForCarrier(dm, FieldText(dm.tblClaim, "Insurance Carrier 1"));

  std::string svd = BeginSegment("SVD");
  AddElement(svd, WithoutSeparators(payer));
  AddElement(svd, AmountText(std::fabs(line.FieldByName("Insurance 1 Amount Paid").AsFloat())));
  AddElement(svd, std::string("HC") + kComponentSeparator + CleanAlphaNumeric(procedure) +
                      ModifierComponents(line));
  AddElement(svd, "");
  AddLastElement(svd, QuantityOfLine(line).quantity);
  Write(context, chart, StripTrailingDelimiters(TrimBlanks(svd)));
}

// The day the primary payer paid the line: the latest "Date From" of the
// insurance payments (type "I...") applied to it (tblPax). Empty when no
// insurance payment is applied to the line.
base::Date LinePaymentDate(db::TdmOrvaneCurrent& dm, std::int64_t entry_number) {
  base::Date latest;
  db::Table& applications = dm.tblPax;
  TemporaryFilter of_charge(applications, "Charge Reference = " + std::to_string(entry_number));
  for (applications.First(); !applications.Eof(); applications.Next()) {
    if (!dm.tblTrnBill.FindKey({applications.FieldByName("Payment Reference").AsInteger()})) {
      continue;
    }
    if (!FieldText(dm.tblTrnBill, "Transaction Type").starts_with('I')) continue;
    const base::Date paid_on = dm.tblTrnBill.FieldByName("Date From").AsDate();
    if (IsUsableDate(paid_on) && (latest.empty() || latest < paid_on)) latest = paid_on;
  }
  return latest;
}

// The latest "Date From" of the claim's insurance payments (type "I..."),
// for a line that no payment was applied to; empty when there is none.
base::Date ClaimPaymentDate(db::TdmOrvaneCurrent& dm, std::int64_t claim_number) {
  base::Date latest;
  db::Table& transactions = dm.tblTransactionRebill;
  transactions.SetRange({claim_number}, {claim_number});
  for (; !transactions.Eof(); transactions.Next()) {
    if (!FieldText(transactions, "Transaction Type").starts_with('I')) continue;
    const base::Date paid_on = transactions.FieldByName("Date From").AsDate();
    if (IsUsableDate(paid_on) && (latest.empty() || latest < paid_on)) latest = paid_on;
  }
  transactions.CancelRange();
  return latest;
}

// DTP*573, which the guide requires in every 2430 loop: the adjudication
// date of the claim's received remittance; without one (the adjustments
// were derived, or the remittance row holds no date), the day the primary
// payer's payment applied to the line was posted, else the day of the
// claim's latest insurance payment. A line with none of them halts the run:
// a 2430 loop without its date is rejected.
void WriteAdjudicationDate(LoopContext& context, std::string_view chart,
                           std::int64_t claim_number, std::int64_t entry_number) {
  base::Date adjudicated;
  db::Table& remittance = context.practice.tblEOBClaimLevel;
  if (context.file.RemittanceState == kFound &&
      remittance.FieldByName("Claim Number").AsInteger() == claim_number) {
    adjudicated = remittance.FieldByName("Adjudication Date").AsDate();
  }
  if (!IsUsableDate(adjudicated)) adjudicated = LinePaymentDate(context.practice, entry_number);
  if (!IsUsableDate(adjudicated)) adjudicated = ClaimPaymentDate(context.practice, claim_number);
  if (!IsUsableDate(adjudicated)) {
    HaltRun(context, "Adjudication Date of the primary payment is required for " +
                         std::string(chart) + " Claim " + std::to_string(claim_number) +
                         " line " + std::to_string(entry_number) + ", creation halted.");
    return;
  }
  const std::string date = DateCCYYMMDD(adjudicated);
  if (context.file.ClaimAdjudicationDate < date) context.file.ClaimAdjudicationDate = date;
  std::string dtp = BeginSegment("DTP");
  AddElement(dtp, "573");
  AddElement(dtp, "D8");
  AddLastElement(dtp, date);
  Write(context, chart, dtp);
}

}  // namespace

bool BuildLineAdjustments(LoopContext& context) {
  db::TdmOrvaneCurrent& dm = context.practice;
  TANSIFile& file = context.file;
  const std::int64_t claim_number = db::CurrentClaimNumber(dm);
  db::Table& line = dm.tblTransaction;
  const std::int64_t entry_number = line.FieldByName("Entry Number").AsInteger();
  // A part split off a claim keeps the payments applied to its lines, while
  // the payment transaction may stay with the claim it was split from.
  if (!ClaimHasInsurancePayment(dm, claim_number) &&
      LinePaymentDate(dm, entry_number).empty()) {
    return false;
  }

  const AppliedPayments paid = PaymentsAppliedTo(dm, entry_number);

  std::string deductible, copay, adjustment, non_covered;
  if (ItemisesAdjudication(FieldText(dm.tblInsurance, "Type"), FieldText(dm.tblOtherInsurance, "Type"))) {
    deductible = MedicareAmount(paid.deductible, file.ClaimDeductible);
    copay = MedicareAmount(paid.copay, file.ClaimCopay);
    adjustment = MedicareAmount(paid.adjustment, file.ClaimAdjustment);
  }
  if (FieldText(dm.tblOtherInsurance, "Type") == "Medicare") {
    non_covered = NonCoveredAmount(base::Cents::OfAmount(line.FieldByName("Amount").AsFloat()),
                                   base::Cents::OfAmount(line.FieldByName("Allowed Amount").AsFloat()),
                                   paid.adjustment);
  }

  AdjustmentGroup patient{"PR", {}};
  AddReason(patient, "1", deductible);
  AddReason(patient, "2", copay);
  AdjustmentGroup contractual{"CO", {}};
  AddReason(contractual, "42", adjustment);
  AddReason(contractual, "96", non_covered);
  if (patient.reasons.empty() && contractual.reasons.empty()) return false;

  bool has_rows = false;
  ForEachAdjustmentRow(dm, claim_number, entry_number, [&](db::Table&) { has_rows = true; });
  if (has_rows) return true;
  for (const AdjustmentGroup* group : {&patient, &contractual}) {
    if (!group->reasons.empty()) AppendAdjustmentRow(dm, claim_number, entry_number, *group);
  }
  return true;
}

void WriteLineAdjudication(LoopContext& context, std::string_view chart) {
  TANSIFile& file = context.file;
  WriteServiceAdjudication(context, chart);
  if (file.RemittanceState != kFound && BuildLineAdjustments(context)) {
    file.RemittanceState = std::string(kCreated);
  }

  db::TdmOrvaneCurrent& dm = context.practice;
  const std::int64_t claim_number = db::CurrentClaimNumber(dm);
  const std::int64_t entry_number = dm.tblTransaction.FieldByName("Entry Number").AsInteger();
  // Rows of the line that a split of its claim brought along count as
  // created for the claim: the claim then reports none of its own.
  bool has_rows = false;
  ForEachAdjustmentRow(dm, claim_number, entry_number, [&](db::Table& row) {
    has_rows = true;
    if (const auto cas = AdjustmentSegment(row, "")) Write(context, chart, *cas);
  });
  if (has_rows && file.RemittanceState == kNotFound) file.RemittanceState = std::string(kCreated);
  WriteAdjudicationDate(context, chart, claim_number, entry_number);
}

}  // namespace emc::x12
