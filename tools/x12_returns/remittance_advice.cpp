/*
 * Writes 835 transaction sets from Payment records. WriteRemittanceGroup opens one HP group and
 * writes one set per payment: BPR, TRN and DTM, then the payer and payee loops, then for each
 * claim a CLP with its names, remarks, coverage and lines. The CLP totals are derived from the
 * lines by ChargeOf, PaidOf and PatientResponsibilityOf, so a claim's figures always agree with
 * its lines.
 */
#include "tools/x12_returns/remittance_advice.h"

#include <string_view>

namespace emc::tools {

namespace {

// A CAS segment holds six adjustments of one group at most.
constexpr std::size_t kAdjustmentsPerCas = 6;

// CAS segments for `adjustments`, one group after another in the order
// they first appear.
void WriteAdjustments(InterchangeWriter& writer, const std::vector<Adjustment>& adjustments) {
  // Distinct groups are kept in order of first appearance: adjustments PR, CO, PR give the groups
  // PR and then CO.
  std::vector<std::string> groups;
  for (const Adjustment& adjustment : adjustments) {
    bool seen = false;
    for (const std::string& group : groups) seen = seen || group == adjustment.group;
    if (!seen) groups.push_back(adjustment.group);
  }
  for (const std::string& group : groups) {
    std::vector<std::string> cas{"CAS", group};
    for (const Adjustment& adjustment : adjustments) {
      if (adjustment.group != group) continue;
      // Two leading elements plus three per adjustment make 20 when full. The seventh adjustment
      // of a group therefore starts a new CAS for the same group.
      if (cas.size() == 2 + 3 * kAdjustmentsPerCas) {
        writer.Add(cas);
        cas = {"CAS", group};
      }
      // The quantity element stays empty; after the last adjustment the writer drops it.
      cas.insert(cas.end(), {adjustment.reason, adjustment.amount.Text(), ""});
    }
    writer.Add(cas);
  }
}

void WriteLine(InterchangeWriter& writer, const PaidLine& line) {
  // SVC04 is left empty and the units go in SVC05.
  writer.Add({"SVC", line.procedure, line.charge.Text(), line.paid.Text(), "",
              line.units});
  if (line.date_format == "RD8") {
    const std::string_view range = line.service_date;
    const std::size_t dash = range.find('-');
    writer.Add({"DTM", "150", range.substr(0, dash)});
    // A range without a dash makes both DTM segments carry the whole string.
    writer.Add({"DTM", "151", dash == std::string_view::npos ? range : range.substr(dash + 1)});
  } else if (!line.service_date.empty()) {
    writer.Add({"DTM", "472", line.service_date});
  }
  WriteAdjustments(writer, line.adjustments);
  if (!line.line_control.empty()) writer.Add({"REF", "6R", line.line_control});
  if (line.allowed) writer.Add({"AMT", "B6", line.allowed->Text()});
}

void WriteName(InterchangeWriter& writer, std::string_view entity, const NamedParty& party) {
  // An empty entity type is written as "1", a person.
  writer.Add({"NM1", entity, party.entity_type.empty() ? "1" : party.entity_type,
              party.last_name, party.first_name, party.middle_name, "", "", party.id_qualifier,
              party.id});
}

void WriteClaim(InterchangeWriter& writer, const PaidClaim& claim) {
  writer.Add({"CLP", claim.patient_control, claim.status, ChargeOf(claim).Text(),
              PaidOf(claim).Text(), PatientResponsibilityOf(claim).Text(),
              claim.filing_indicator, claim.payer_claim_control});
  WriteName(writer, "QC", claim.patient);
  if (claim.insured) WriteName(writer, "IL", *claim.insured);
  if (!claim.remark_codes.empty()) {
    std::vector<std::string> moa{"MOA", "", ""};
    // MOA01 and MOA02 stay empty, and at most five remark codes fill MOA03 to MOA07; any further
    // codes are dropped.
    for (std::size_t n = 0; n < claim.remark_codes.size() && n < 5; ++n) {
      moa.push_back(claim.remark_codes[n]);
    }
    writer.Add(moa);
  }
  if (claim.coverage) writer.Add({"AMT", "AU", claim.coverage->Text()});
  for (const PaidLine& line : claim.lines) WriteLine(writer, line);
}

}  // namespace

base::Cents ChargeOf(const PaidClaim& claim) {
  base::Cents total;
  for (const PaidLine& line : claim.lines) total += line.charge;
  return total;
}

base::Cents PaidOf(const PaidClaim& claim) {
  base::Cents total;
  for (const PaidLine& line : claim.lines) total += line.paid;
  return total;
}

base::Cents PatientResponsibilityOf(const PaidClaim& claim) {
  base::Cents total;
  for (const PaidLine& line : claim.lines) {
    for (const Adjustment& adjustment : line.adjustments) {
      if (adjustment.group == "PR") total += adjustment.amount;
    }
  }
  return total;
}

base::Cents TotalPaid(const Payment& payment) {
  base::Cents total;
  for (const PaidClaim& claim : payment.claims) total += PaidOf(claim);
  return total;
}

void WriteRemittanceAdvice(InterchangeWriter& writer, const Payment& payment) {
  const base::Cents total = TotalPaid(payment);
  writer.BeginSet("835");
  // A check of nothing is a notice only: no payment method then.
  const bool pays = !total.IsZero();
  // BPR16 is the 17th entry of this list, so the payment date lands there. A total of zero gives
  // "H" and "NON".
  writer.Add({"BPR", pays ? "I" : "H", total.Text(), "C", pays ? "CHK" : "NON", "", "", "",
              "", "", "", "", "", "", "", "", payment.payment_date});
  // TRN03 is "1" followed by the payer's tax ID.
  writer.Add({"TRN", "1", payment.check_number, "1" + payment.payer_tax_id});
  writer.Add({"DTM", "405", payment.payment_date});
  writer.Add({"N1", "PR", payment.payer.last_name});
  writer.Add({"N3", payment.payer_address.street});
  writer.Add({"N4", payment.payer_address.city, payment.payer_address.state,
              payment.payer_address.zip});
  if (!payment.payer.id.empty()) writer.Add({"REF", "2U", payment.payer.id});
  // N103 and N104 come as a pair.
  const bool payee_known = !payment.payee.id.empty();
  writer.Add({"N1", "PE", payment.payee.last_name, payee_known ? payment.payee.id_qualifier : "",
              payment.payee.id});
  // One LX with "1" covers every claim of the payment.
  writer.Add({"LX", "1"});
  for (const PaidClaim& claim : payment.claims) WriteClaim(writer, claim);
  writer.EndSet();
}

void WriteRemittanceGroup(InterchangeWriter& writer, const GroupHeader& group,
                          const std::vector<Payment>& payments) {
  // An empty list writes nothing, so no GS/GE pair ever wraps zero sets.
  if (payments.empty()) return;
  writer.BeginGroup("HP", group, "004010X091A1");
  for (const Payment& payment : payments) WriteRemittanceAdvice(writer, payment);
  writer.EndGroup();
}

}  // namespace emc::tools
