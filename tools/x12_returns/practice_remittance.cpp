/*
 * Makes an 835 remittance from a practice's own records. SecondaryReadyClaims walks tblClaim in
 * primary-key order and keeps each claim that the run's selection and ClaimGoesIntoFile accept.
 * For each kept claim it builds a PaidClaim from the patient, the insured and the lines, and files
 * it under a Payment keyed by primary carrier and payment day. RemittanceOfSecondaryReadyClaims
 * addresses an interchange from the receiver record and writes all payments as one group. PayClaim
 * reads tblTransaction and tblCase wherever they stand once ClaimGoesIntoFile has accepted the
 * claim.
 */
#include "tools/x12_returns/practice_remittance.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "base/ascii_text.h"
#include "base/datetime.h"
#include "x12_837/claims_of_run.h"
#include "x12_837/code_sets.h"
#include "x12_837/element_values.h"
#include "x12_837/service_line_values.h"

namespace emc::tools {

namespace {

// A field's value for the advice; a ":" in it would split it into
// components there.
std::string Text(db::DataSet& record, std::string_view field) {
  std::string text = record.FieldByName(field).AsString();
  std::replace(text.begin(), text.end(), ':', ' ');
  return text;
}

// The practice's records for one claim: who the claim is for and whom the
// primary carrier paid.
NamedParty PersonOf(db::Table& patients, std::string_view chart, std::string_view policy) {
  // The party starts as a person (NM102 "1") with no name and no ID. A chart that is not found
  // leaves all three names empty.
  NamedParty person{"1", "", "", "", "", ""};
  if (patients.FindKey({std::string(chart)})) {
    person.last_name = Text(patients, "Last Name");
    person.first_name = Text(patients, "First Name");
    person.middle_name = Text(patients, "Middle Initial");
  }
  // The ID is set only when a policy is passed in. PayClaim passes "" for a patient who is not the
  // insured, so that patient's NM1 carries no ID.
  if (!policy.empty()) {
    person.id_qualifier = "MI";
    person.id = std::string(policy);
  }
  return person;
}

// The sums of the payments applied to one charge, by what they paid.
struct AppliedAmounts {
  base::Cents deductible;
  base::Cents coinsurance;
  base::Cents write_off;
};

AppliedAmounts AppliedTo(db::TdmOrvaneCurrent& dm, std::int64_t entry_number) {
  AppliedAmounts sums;
  db::Table& applications = dm.tblPax;
  // The filter is cleared before it is set, and both are reset at the end, so tblPax is left
  // unfiltered for other readers.
  applications.SetFiltered(false);
  applications.SetFilter("Charge Reference = " + std::to_string(entry_number));
  applications.SetFiltered(true);
  for (applications.First(); !applications.Eof(); applications.Next()) {
    // An application whose payment transaction cannot be found adds nothing to any sum.
    if (!dm.tblTrnBill.FindKey({applications.FieldByName("Payment Reference").AsInteger()})) {
      continue;
    }
    const std::string type = Text(dm.tblTrnBill, "Transaction Type");
    const base::Cents amount = base::Cents::OfAmount(applications.FieldByName("Payment Amount").AsFloat());
    // Only the first character of the type counts. An empty type becomes '\0' and, like any other
    // letter, falls to the default and is ignored.
    switch (type.empty() ? '\0' : type[0]) {
      case 'P': sums.deductible += amount; break;
      case 'J':
      case 'K':
      case 'L': sums.coinsurance += amount; break;
      case 'T': sums.write_off += amount; break;
      default: break;
    }
  }
  applications.SetFiltered(false);
  applications.SetFilter("");
  return sums;
}

class SecondaryReadyClaims {
 public:
  SecondaryReadyClaims(db::TdmOrvaneCurrent& dm, std::string program_file)
      : dm_(dm), run_(db::ClaimRunKind::Secondary("")), program_file_(std::move(program_file)) {}

  void PayAll() {
    dm_.tblCase.SetIndexName("PRIMARY");
    // The loop in PayClaim reads lines until the claim number changes, which relies on this index
    // keeping each claim's lines together.
    dm_.tblTransaction.SetIndexName("idxClaim");
    db::Table& claims = dm_.tblClaim;
    claims.SetIndexName("PRIMARY");
    for (claims.First(); !claims.Eof(); claims.Next()) {
      // All three tests must pass: secondary status "1", electronic secondary billing, and the
      // shared run selection.
      if (Text(claims, "Claim Status 2") != "1" || Text(claims, "Secondary Billing Method") != "E" ||
          !x12::ClaimGoesIntoFile(dm_, run_, program_file_)) {
        continue;
      }
      PayClaim();
    }
  }

  std::vector<Payment> TakePayments() {
    std::vector<Payment> payments;
    // The map is ordered by carrier code and then by date string, so the payments come out in that
    // order.
    for (auto& [key, payment] : payments_) payments.push_back(std::move(payment));
    return payments;
  }
  std::vector<std::string> TakeSkipped() { return std::move(skipped_); }

 private:
  // The claim on which tblClaim stands; tblTransaction stands on its first
  // line, tblCase on its case.
  void PayClaim() {
    db::Table& claim = dm_.tblClaim;
    const std::int64_t claim_number = claim.FieldByName("Claim Number").AsInteger();
    const std::string chart = Text(claim, "Chart Number");
    const std::string carrier_code = Text(claim, "Insurance Carrier 1");
    // Without a posted primary payment there is no payment day to file the claim under, so it is
    // recorded as skipped.
    const std::string payment_date = LatestPrimaryPayment(claim_number);
    if (payment_date.empty()) {
      skipped_.push_back("claim " + std::to_string(claim_number) + " (chart " + chart +
                         "): no primary payment is posted");
      return;
    }
    const bool carrier_found = dm_.tblInsurance.FindKey({carrier_code});

    PaidClaim paid;
    paid.patient_control = chart;
    paid.filing_indicator =
        x12::ClaimFilingIndicator(carrier_found ? Text(dm_.tblInsurance, "Type") : "");
    paid.payer_claim_control = std::to_string(claim_number);
    const std::string policy = Text(dm_.tblCase, "Policy Number #1");
    const std::string insured = Text(dm_.tblCase, "Insured #1");
    // When the insured is empty or is the patient's own chart, the patient carries the policy ID
    // in NM1*QC. Otherwise the patient has no ID, and the insured gets NM1*IL with the policy.
    if (insured.empty() || insured == chart) {
      paid.patient = PersonOf(dm_.tblPatient, chart, policy);
    } else {
      paid.patient = PersonOf(dm_.tblPatient, chart, "");
      paid.insured = PersonOf(dm_.tblInsured, insured, policy);
    }
    if (paid.filing_indicator == "MB") paid.remark_codes.push_back(kMedicareAppealRemark);

    db::Table& line = dm_.tblTransaction;
    base::Cents coverage;
    bool every_line_allowed = true;
    // The loop stops at the first line of another claim, so the table is left on that line for the
    // next claim.
    for (; !line.Eof() && line.FieldByName("Claim Number").AsInteger() == claim_number;
         line.Next()) {
      // Lines that do not go to the second policy slot get no SVC.
      if (!x12::LineGoesIntoFile(line, db::PolicySlot::kSecond)) continue;
      paid.lines.push_back(PayLine(carrier_code));
      if (paid.lines.back().allowed) {
        coverage += *paid.lines.back().allowed;
      } else {
        every_line_allowed = false;
      }
    }
    // AMT*AU is set only when every kept line has an allowed amount and their sum is not zero.
    // Allowed amounts of 60.00 and none give no coverage.
    if (every_line_allowed && !coverage.IsZero()) paid.coverage = coverage;

    Payment& payment = PaymentOf(carrier_code, payment_date);
    payment.claims.push_back(std::move(paid));
  }

  // The line on which tblTransaction stands, as the carrier paid it.
  PaidLine PayLine(const std::string& carrier_code) {
    db::Table& line = dm_.tblTransaction;
    PaidLine paid;
    const std::string procedure = Text(line, "Procedure Code");
    // The procedure as the primary carrier was billed for it.
    const std::string code = dm_.tblProcedure.FindKey({procedure})
                                 ? x12::ProcedureCodeForCarrier(dm_, carrier_code)
                                 : procedure.substr(0, 5);
    paid.procedure = "HC:" + code + x12::ModifierComponents(line);
    paid.charge = base::Cents::OfAmount(line.FieldByName("Amount").AsFloat());
    // The negation turns a stored payment of -45.00 into a paid amount of 45.00.
    paid.paid = -base::Cents::OfAmount(line.FieldByName("Insurance 1 Amount Paid").AsFloat());
    paid.units = x12::QuantityOfLine(line).quantity;
    const base::Date from = line.FieldByName("Date From").AsDate();
    const base::Date to = line.FieldByName("Date To").AsDate();
    // A "to" date that is present and differs from "from" makes a range; otherwise a single D8
    // date is used.
    if (!to.empty() && to != from) {
      paid.date_format = "RD8";
      paid.service_date = from.ToCCYYMMDD() + "-" + to.ToCCYYMMDD();
    } else {
      paid.date_format = "D8";
      paid.service_date = from.ToCCYYMMDD();
    }
    const std::int64_t entry_number = line.FieldByName("Entry Number").AsInteger();
    paid.line_control = std::to_string(entry_number);
    const base::Cents allowed = base::Cents::OfAmount(line.FieldByName("Allowed Amount").AsFloat());
    // A zero allowed amount is treated as none, so no AMT*B6 is written for the line.
    if (!allowed.IsZero()) paid.allowed = allowed;

    const AppliedAmounts applied = AppliedTo(dm_, entry_number);
    // For a charge of 100.00, paid 60.00, deductible 10.00, coinsurance 15.00 and write-off 0.00,
    // the unexplained amount is 15.00. CO 45 then gets 15.00, and 60 + 10 + 15 + 15 = 100
    // balances. Posting more than the charge makes it negative.
    const base::Cents unexplained =
        paid.charge - paid.paid - applied.deductible - applied.coinsurance - applied.write_off;
    if (!applied.deductible.IsZero()) paid.adjustments.push_back({"PR", "1", applied.deductible});
    if (!applied.coinsurance.IsZero()) paid.adjustments.push_back({"PR", "2", applied.coinsurance});
    // The write-off and the unexplained rest share one CO 45. When they cancel out, no CO
    // adjustment is written.
    if (!(applied.write_off + unexplained).IsZero()) {
      paid.adjustments.push_back({"CO", "45", applied.write_off + unexplained});
    }
    return paid;
  }

  // "CCYYMMDD" of the latest "I" transaction of the claim; "" for none.
  std::string LatestPrimaryPayment(std::int64_t claim_number) {
    db::Table& transactions = dm_.tblTransactionRebill;
    transactions.SetRange({claim_number}, {claim_number});
    base::Date latest;
    for (; !transactions.Eof(); transactions.Next()) {
      if (Text(transactions, "Transaction Type") != "I") continue;
      latest = std::max(latest, transactions.FieldByName("Date From").AsDate());
    }
    // Canceling the range leaves tblTransactionRebill unrestricted for other code.
    transactions.CancelRange();
    return latest.ToCCYYMMDD();
  }

  Payment& PaymentOf(const std::string& carrier_code, const std::string& payment_date) {
    // A second claim for the same carrier and day reuses the existing payment, so its header
    // fields are filled only on the first call.
    auto [at, added] = payments_.try_emplace({carrier_code, payment_date});
    Payment& payment = at->second;
    if (!added) return payment;
    db::Table& carrier = dm_.tblInsurance;
    carrier.FindKey({carrier_code});
    // "EMC Extra 1" is preferred as the payer ID, and "EMC Payor Number" is used only when it is
    // empty.
    std::string payer_id = Text(carrier, "EMC Extra 1");
    if (payer_id.empty()) payer_id = Text(carrier, "EMC Payor Number");
    payment.payer = NamedParty{"2", Text(carrier, "Name"), "", "", "PI", payer_id};
    payment.payer_address = PostalAddress{Text(carrier, "Street 1"), Text(carrier, "City"),
                                          Text(carrier, "State"), Text(carrier, "Zip Code")};
    payment.payer_tax_id = kPayerTaxId;
    payment.payee = Payee();
    payment.payment_date = payment_date;
    // The check number is the carrier code followed by the eight-digit day, so each carrier and
    // day pair gets its own number.
    payment.check_number = carrier_code + payment_date;
    return payment;
  }

  // The practice, by its NPI or else its tax ID.
  NamedParty Payee() {
    db::Table& practice = dm_.tblPractice;
    practice.First();
    NamedParty payee{"2", Text(practice, "Practice Name"), "", "", "XX",
                     Text(practice, "National Provider Identifier")};
    // When the practice has no NPI, the payee is identified by its federal tax ID with qualifier
    // "FI".
    if (payee.id.empty()) {
      payee.id_qualifier = "FI";
      payee.id = Text(practice, "Federal Tax ID");
    }
    return payee;
  }

  db::TdmOrvaneCurrent& dm_;
  const db::ClaimRunKind run_;
  const std::string program_file_;
  // By primary carrier and payment day.
  std::map<std::pair<std::string, std::string>, Payment> payments_;
  std::vector<std::string> skipped_;
};

// "" and one-character codes stand as two blanks, as the claim file
// writes them.
std::string ApplicationCode(std::string code) { return code.size() < 2 ? "  " : code; }

std::string LatestPaymentDate(const std::vector<Payment>& payments) {
  std::string latest;
  // CCYYMMDD strings compare as dates, so the string maximum is the latest day. The result is ""
  // when there are no payments.
  for (const Payment& payment : payments) latest = std::max(latest, payment.payment_date);
  return latest;
}

}  // namespace

std::optional<PracticeRemittance> RemittanceOfSecondaryReadyClaims(
    db::TdmOrvaneCurrent& practice, std::string_view receiver_key) {
  db::Table& receiver = practice.tblEMCReceivers;
  if (!receiver.FindKey({std::string(receiver_key)})) return std::nullopt;
  const std::string program_file = Text(receiver, "Program File");
  InterchangeHeader header;
  header.sender_qualifier = "ZZ";
  header.sender_id = Text(receiver, "Interchange_ReceiverID");
  header.receiver_qualifier = "ZZ";
  // The receiver's IDs are swapped, because this interchange travels from the receiver to the
  // practice. The GS codes below are swapped the same way.
  header.receiver_id = Text(receiver, "Interchange_SenderID");
  header.usage = base::UpperCaseAscii(Text(receiver, "Transmission Mode")) == "TEST" ? "T" : "P";
  header.control_number = 1;
  GroupHeader group{ApplicationCode(Text(receiver, "Application_Receiver_Code")),
                    ApplicationCode(Text(receiver, "Application_Sender_Code")), "", "1200"};

  SecondaryReadyClaims claims(practice, program_file);
  claims.PayAll();
  PracticeRemittance remittance{claims.TakePayments(), claims.TakeSkipped(), ""};
  // With no payments, the skipped claims are still returned, with empty text.
  if (remittance.payments.empty()) return remittance;

  // The payer sent the file on the day of its latest payment.
  group.date = LatestPaymentDate(remittance.payments);
  // Dropping the century turns CCYYMMDD into the YYMMDD that ISA09 takes.
  header.date = group.date.substr(2);
  header.time = group.time;
  InterchangeWriter writer(header, /*line_break_after_segment=*/false);
  WriteRemittanceGroup(writer, group, remittance.payments);
  // Upper case, as the program sends its own files: the basic character
  // set of X12 has no small letters, and the practice stores names as typed.
  remittance.text = base::UpperCaseAscii(writer.Finish());
  return remittance;
}

}  // namespace emc::tools
