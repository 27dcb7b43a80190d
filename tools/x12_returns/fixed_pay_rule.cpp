#include "tools/x12_returns/fixed_pay_rule.h"

#include <cstdio>

namespace emc::tools {

namespace {

// The simulated payer's address where the claim file names none (the
// claim file writes a payer's address for paper payers only).
const PostalAddress kPayerAddress{"PO BOX 7073", "INDIANAPOLIS", "IN", "462077073"};

std::string Numbered(long base, int number, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld%0*d", base, width, number);
  return text;
}

PaidLine PayLine(const UploadedLine& line) {
  PaidLine paid;
  paid.procedure = line.procedure;
  paid.charge = line.charge;
  const base::Cents allowed = line.charge.PercentOf(kAllowedPercent);
  paid.paid = allowed.PercentOf(kPaidPercent);
  paid.allowed = allowed;
  paid.units = line.units;
  paid.date_format = line.date_format;
  paid.service_date = line.service_date;
  paid.line_control = line.line_control;
  if (line.charge != allowed) paid.adjustments.push_back({"CO", "45", line.charge - allowed});
  if (allowed != paid.paid) paid.adjustments.push_back({"PR", "2", allowed - paid.paid});
  return paid;
}

PaidClaim PayClaim(const UploadedClaim& claim, std::string payer_claim_control) {
  PaidClaim paid;
  paid.patient_control = claim.patient_control;
  if (claim.payer_responsibility == "S") paid.status = "2";
  if (claim.payer_responsibility == "T") paid.status = "3";
  paid.filing_indicator = claim.filing_indicator.empty() ? "CI" : claim.filing_indicator;
  paid.payer_claim_control = std::move(payer_claim_control);
  if (claim.patient) {
    paid.patient = *claim.patient;
    paid.insured = claim.subscriber;
  } else {
    paid.patient = claim.subscriber;
  }
  if (paid.filing_indicator == "MB") paid.remark_codes.push_back(kMedicareAppealRemark);
  base::Cents coverage;
  for (const UploadedLine& line : claim.lines) {
    paid.lines.push_back(PayLine(line));
    coverage += *paid.lines.back().allowed;
  }
  paid.coverage = coverage;
  return paid;
}

// The payee as the 835 names it: the billing provider, by NPI when the
// claim file gave one, else by tax ID.
NamedParty PayeeOf(const NamedParty& billing_provider) {
  NamedParty payee = billing_provider;
  if (!billing_provider.first_name.empty()) {
    payee.last_name += " " + billing_provider.first_name;
  }
  payee.id_qualifier = billing_provider.id_qualifier == "XX" ? "XX" : "FI";
  return payee;
}

bool SamePayer(const NamedParty& a, const NamedParty& b) {
  return a.id == b.id && a.last_name == b.last_name;
}

}  // namespace

InterchangePayments PayByFixedRule(const UploadedInterchange& upload,
                                   const std::string& payment_date) {
  const long base = ControlNumberOf(upload);
  InterchangePayments result;
  int claims_paid = 0;
  for (const UploadedGroup& group : upload.groups) {
    result.places.emplace_back();
    for (const UploadedTransactionSet& set : group.sets) {
      result.places.back().emplace_back();
      const std::size_t first_payment_of_set = result.payments.size();
      for (const UploadedClaim& claim : set.claims) {
        std::size_t payment = first_payment_of_set;
        while (payment < result.payments.size() &&
               !SamePayer(result.payments[payment].payer, claim.payer)) {
          ++payment;
        }
        if (payment == result.payments.size()) {
          Payment opened;
          opened.payer = claim.payer;
          opened.payer_address = claim.payer_address.value_or(kPayerAddress);
          opened.payer_tax_id = kPayerTaxId;
          opened.payee = PayeeOf(set.billing_provider);
          opened.payment_date = payment_date;
          opened.check_number = Numbered(base, static_cast<int>(payment) + 1, 3);
          result.payments.push_back(std::move(opened));
        }
        std::vector<PaidClaim>& claims = result.payments[payment].claims;
        claims.push_back(PayClaim(claim, Numbered(base, ++claims_paid, 5)));
        result.places.back().back().push_back({payment, claims.size() - 1});
      }
    }
  }
  return result;
}

}  // namespace emc::tools
