// The 835 remittance advice (004010X091A1): what a payer paid and adjusted
// on each claim and service line, and the writing of it.
//
// One payment is one transaction set: one payer, one payee, one check and
// its date (BPR16), the claims it pays. The writer takes the claim totals
// from the lines, so that an advice balances as the guide requires:
//   line:  SVC02 - SVC03 = the line's CAS amounts (the producer of a line
//          makes its adjustments explain its charge);
//   claim: CLP03 = the lines' SVC02, CLP04 = the lines' SVC03, CLP05 = the
//          lines' patient-responsibility (PR) amounts; all adjustments
//          stand at the lines, none at the claim;
//   check: BPR02 = the claims' CLP04.

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/cents.h"
#include "tools/x12_returns/interchange_writer.h"
#include "tools/x12_returns/uploaded_claim_file.h"

namespace emc::tools {

struct Adjustment {
  std::string group;   // CAS01: "CO", "PR", "OA", ...
  std::string reason;  // claim adjustment reason code
  base::Cents amount;
};

struct PaidLine {
  std::string procedure;     // SVC01, components joined by ":" ("HC:99213:25")
  base::Cents charge;          // SVC02
  base::Cents paid;            // SVC03
  std::string units;         // SVC05, units paid ("" leaves it off)
  std::string date_format;   // "D8", or "RD8" for a range "CCYYMMDD-CCYYMMDD"
  std::string service_date;
  std::string line_control;  // REF*6R, "" for none
  std::optional<base::Cents> allowed;  // AMT*B6
  std::vector<Adjustment> adjustments;
};

struct PaidClaim {
  std::string patient_control;   // CLP01
  std::string status = "1";      // CLP02: processed as primary
  std::string filing_indicator;  // CLP06
  std::string payer_claim_control;  // CLP07
  NamedParty patient;            // NM1*QC
  std::optional<NamedParty> insured;  // NM1*IL, when not the patient
  std::vector<std::string> remark_codes;  // MOA03 to MOA07
  std::optional<base::Cents> coverage;  // AMT*AU
  std::vector<PaidLine> lines;
};

struct Payment {
  NamedParty payer;  // N1*PR: last_name is the name
  PostalAddress payer_address;
  std::string payer_tax_id;  // TRN03 after its "1", nine digits
  NamedParty payee;  // N1*PE: last_name is the name; id_qualifier "XX" or "FI"
  std::string payment_date;  // CCYYMMDD
  std::string check_number;  // TRN02
  std::vector<PaidClaim> claims;
};

// The claim's totals as the writer computes them.
base::Cents ChargeOf(const PaidClaim& claim);
base::Cents PaidOf(const PaidClaim& claim);
base::Cents PatientResponsibilityOf(const PaidClaim& claim);
base::Cents TotalPaid(const Payment& payment);

// One 835 transaction set for `payment` in the open group of `writer`.
void WriteRemittanceAdvice(InterchangeWriter& writer, const Payment& payment);

// The 835 group (GS01 "HP") with a transaction set per payment; none when
// there are no payments.
void WriteRemittanceGroup(InterchangeWriter& writer, const GroupHeader& group,
                          const std::vector<Payment>& payments);

// TRN03 of the payer, after its "1": the tax ID of the simulated payer,
// which the practice records do not keep.
inline constexpr const char* kPayerTaxId = "351234567";

// The remark on the patient's appeal rights that Medicare puts on every
// claim (MOA03).
inline constexpr const char* kMedicareAppealRemark = "MA01";

}  // namespace emc::tools
