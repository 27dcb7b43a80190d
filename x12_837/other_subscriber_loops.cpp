#include "x12_837/other_subscriber_loops.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "practice_db/claim_selection.h"
#include "x12_837/adjustment_segment.h"
#include "x12_837/claim_adjustment_builder.h"
#include "x12_837/element_text.h"
#include "x12_837/element_values.h"
#include "x12_837/provider_identity.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

// SBR05 of a secondary run, by the primary carrier's "Type"; any other
// type is "OT".
struct InsuranceTypeCode {
  std::string_view carrier_type;
  std::string_view code;
};
constexpr std::array<InsuranceTypeCode, 4> kPrimaryPayerInsuranceTypes = {{
    {"Medicare", "MP"},
    {"Medicaid", "MC"},
    {"HMO", "HM"},
    {"Group", "GP"},
}};

// The AMT segments of loop 2320 after AMT*D and AMT*B6, each written when
// its field of the remittance row is not zero.
struct OtherPayerAmount {
  std::string_view qualifier;
  std::string_view field;
};
constexpr std::array<OtherPayerAmount, 7> kOtherPayerAmounts = {{
    {"F2", "Patient Responsible"},
    {"AU", "Coverage Amount"},
    {"D8", "Discount Amount"},
    {"DY", "Per Day Limit"},
    {"F5", "Patient Amount Paid"},
    {"T", "Tax"},
    {"T2", "Pre-Tax Claim Total"},
}};

// A claim remittance row holds more groups than loop 2320 takes CAS
// segments.
constexpr int kClaimAdjustmentGroups = 5;
constexpr int kReasonsPerGroup = 6;

// Payers that want the other subscriber's identifier as stored.
constexpr std::string_view kPayerWithStoredIdentifier = "WA00";

constexpr std::size_t kPayerNameLength = 35;

std::string_view InsuranceTypeOfPrimaryPayer(std::string_view carrier_type) {
  for (const InsuranceTypeCode& entry : kPrimaryPayerInsuranceTypes) {
    if (entry.carrier_type == carrier_type) return entry.code;
  }
  return "OT";
}

std::string AmountSegment(std::string_view qualifier, std::string_view amount) {
  std::string amt = BeginSegment("AMT");
  AddElement(amt, qualifier);
  AddLastElement(amt, amount);
  return amt;
}

class OtherSubscriberLoops {
 public:
  explicit OtherSubscriberLoops(LoopContext& context)
      : context_(context),
        file_(context.file),
        dm_(context.practice),
        policy_(context.run.other_fields()),
        secondary_(context.run.bills_second_policy()) {}

  void WriteLoops() {
    WriteSubscriber();
    WriteDemographics();
    WriteCoverage();
    if (ReceivedRemittance()) WriteOutpatientAdjudication();
    WriteSubscriberName();
    WritePayer();
  }

  void WriteAdjustments() {
    if (file_.RemittanceState != kFound && BuildClaimAdjustments(context_)) {
      file_.RemittanceState = std::string(kCreated);
    }
    if (file_.RemittanceState == kNotFound) return;
    db::Table& row = ClaimRemittanceRow();
    for (int group = 1; group <= kClaimAdjustmentGroups; ++group) {
      const auto cas = AdjustmentSegment(row, std::to_string(group) + " ");
      if (cas) Write(Target::MainFile, "2320", *cas);
    }
    Write(Target::MainFile, "2320", AmountSegment("D", PayerPaid(row).Text()));
    if (FieldText(dm_.tblInsurance, "Type") == "Medicare" && !file_.ClaimAllowed.IsZero()) {
      Write(Target::MainFile, "2320", AmountSegment("B6", file_.ClaimAllowed.Text()));
    }
    for (const OtherPayerAmount& amount : kOtherPayerAmounts) {
      const double value = Amount(row, amount.field);
      if (value != 0) {
        Write(Target::MainFile, "2320", AmountSegment(amount.qualifier, AmountText(value)));
      }
    }
  }

 private:
  void Write(Target target, std::string_view loop, const std::string& segment) {
    file_.WriteSegment(target, PatientLabel(dm_, loop), segment);
  }

  // The adjudication of a received remittance is known when the claim's
  // loops are written; a created one only at the claim's end.
  bool ReceivedRemittance() const { return secondary_ && file_.RemittanceState != kNotFound; }

  // tblEOBClaimLevel on the claim's row. (The builder stood it there; the
  // service lines read it without moving it, but a look-up costs little.)
  db::Table& ClaimRemittanceRow() {
    db::Table& rows = dm_.tblEOBClaimLevel;
    const std::int64_t claim_number = db::CurrentClaimNumber(dm_);
    if (rows.Eof() || rows.FieldByName("Claim Number").AsInteger() != claim_number) {
      rows.FindKey({claim_number});
    }
    return rows;
  }

  // AMT*D. A received remittance row tells the payment of the claim as the
  // payer adjudicated it, which for a claim split by the line limit (at
  // the selection or during the build) is more than the lines this claim
  // carries. The claim reports the payment of its own lines (their SVD02)
  // less the claim-level adjustments it reports, so that it balances:
  // CLM02 = AMT*D + claim CAS + line CAS. For an unsplit claim whose
  // remittance balances this is the row's "Payer Amount Paid".
  base::Cents PayerPaid(db::DataSet& row) {
    if (file_.RemittanceState != kFound) return FieldCents(row, "Payer Amount Paid");
    base::Cents claim_adjustments;
    for (int group = 1; group <= kClaimAdjustmentGroups; ++group) {
      for (int reason = 1; reason <= kReasonsPerGroup; ++reason) {
        claim_adjustments +=
            FieldCents(row, std::to_string(group) + " Amount " + std::to_string(reason));
      }
    }
    return file_.ClaimPrimaryPaid.Abs() - claim_adjustments;
  }

  static double Amount(db::DataSet& row, std::string_view field) {
    return row.FieldByName(field).AsFloat();
  }

  std::string CaseText(std::string_view field) {
    return WithoutSeparators(FieldText(dm_.tblCase, field));
  }

  // --- 2320 --------------------------------------------------------------

  void WriteSubscriber() {
    const std::string type = FieldText(dm_.tblOtherInsurance, "Type");
    std::string sbr = BeginSegment("SBR");
    AddElement(sbr, secondary_ ? "P" : "S");
    AddElement(sbr, CaseText(policy_.relationship));
    AddElement(sbr, CaseText(policy_.policy));
    AddElement(sbr, "");
    if (secondary_) {
      AddElement(sbr, InsuranceTypeOfPrimaryPayer(type));
    } else {
      AddElement(sbr, type == "Medicaid" ? "MC" : "MI");
    }
    for (int empty = 6; empty <= 8; ++empty) AddElement(sbr, "");
    AddLastElement(sbr, ClaimFilingIndicator(type));
    Write(Target::StageB, "2320", sbr);
  }

  void WriteDemographics() {
    db::Table& holder = dm_.tblOtherInsured;
    const std::string birth_date =
        UsableDate(holder, "Date of Birth", context_.clock.Now().date.year);
    if (birth_date.empty()) {
      HaltRun(context_, "Date of Birth is required for " + FieldText(holder, "Chart Number") +
                            ", creation halted.");
    }
    std::string dmg = BeginSegment("DMG");
    AddElement(dmg, "D8");
    AddElement(dmg, birth_date);
    AddLastElement(dmg, GenderCode(FieldText(holder, "Sex")));
    Write(Target::StageC, "2320", dmg);
  }

  // OI: the assignment of benefits to the other payer and who signed for
  // it, and the release of information.
  void WriteCoverage() {
    const bool accepts = dm_.tblCase.FieldByName(policy_.accepts_assignment).AsBoolean();
    std::string oi = BeginSegment("OI");
    AddElement(oi, "");
    AddElement(oi, "");
    AddElement(oi, accepts ? "Y" : "N");
    const bool patient_signed = dm_.tblPatient.FieldByName("Signature on File").AsBoolean();
    AddElement(oi, PatientSignatureSource(
                       patient_signed, accepts,
                       dm_.tblCaseProvider.FieldByName("Signature on File").AsBoolean()));
    AddElement(oi, "");
    AddLastElement(oi, patient_signed ? "Y" : "N");
    Write(Target::StageC, "2320", oi);
  }

  // MOA: Medicare's outpatient adjudication, when the received row holds
  // any of it.
  void WriteOutpatientAdjudication() {
    db::Table& row = ClaimRemittanceRow();
    const double rate = Amount(row, "Reimbursement Rate");
    const double payable = Amount(row, "HCPCS Payable");
    const double renal = Amount(row, "ESRD Paid");
    const double professional = Amount(row, "Professional Component Billed");
    const bool remarks = !FieldText(row, "Remark Code 1").empty();
    if (rate == 0 && payable == 0 && renal == 0 && professional == 0 && !remarks) return;
    std::string moa = BeginSegment("MOA");
    AddElement(moa, AmountText(rate));
    AddElement(moa, AmountText(payable));
    for (int n = 1; n <= 5; ++n) {
      AddElement(moa, WithoutSeparators(FieldText(row, "Remark Code " + std::to_string(n))));
    }
    AddElement(moa, renal == 0 ? std::string() : AmountText(renal));
    AddLastElement(moa, professional == 0 ? std::string() : AmountText(professional));
    Write(Target::StageC, "2320", StripTrailingDelimiters(moa));
  }

  // --- 2330A -------------------------------------------------------------

  void WriteSubscriberName() {
    constexpr std::string_view kLoop = "2330A";
    db::Table& holder = dm_.tblOtherInsured;
    const std::string entity_type = EntityTypeQualifier(FieldText(holder, "EntityType"));
    const bool organisation = entity_type == "2";
    const std::string last = FieldText(holder, "Last Name");
    const std::string first = FieldText(holder, "First Name");
    const std::string policy = FieldText(dm_.tblCase, policy_.policy);
    const bool stored_identifier =
        FieldText(dm_.tblInsurance, "EMC Payor Number") == kPayerWithStoredIdentifier;

    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "IL");
    AddElement(nm1, entity_type);
    AddElement(nm1, WithoutSeparators(organisation ? last + first : last));
    AddElement(nm1, organisation ? std::string() : WithoutSeparators(first));
    AddElement(nm1, organisation ? std::string()
                                 : CleanAlphaNumeric(FieldText(holder, "Middle Initial")));
    AddElement(nm1, "");
    AddElement(nm1, "");
    AddElement(nm1, "MI");
    AddLastElement(nm1, stored_identifier ? WithoutSeparators(policy) : CleanAlphaNumeric(policy));
    Write(Target::StageC, kLoop, StripTrailingDelimiters(nm1));

    // The address is optional in this loop; an empty one is left out
    // rather than sent as an empty N3 or N4.
    const std::string street = CleanAlphaNumeric(FieldText(holder, "Street 1"));
    if (!street.empty()) {
      std::string n3 = BeginSegment("N3");
      AddLastElement(n3, street);
      Write(Target::StageC, kLoop, n3);
    }
    std::string n4 = BeginSegment("N4");
    AddElement(n4, CleanAlphaNumeric(FieldText(holder, "City")));
    AddElement(n4, CleanAlphaNumeric(FieldText(holder, "State")));
    AddLastElement(n4, CleanAlphaNumeric(FieldText(holder, "Zip Code")));
    n4 = StripTrailingDelimiters(n4);
    if (n4 != "N4") Write(Target::StageC, kLoop, n4);
  }

  // --- 2330B -------------------------------------------------------------

  void WritePayer() {
    constexpr std::string_view kLoop = "2330B";
    db::Table& payer = dm_.tblOtherInsurance;
    std::string identifier = CleanAlphaNumeric(FieldText(payer, "EMC Extra 1"));
    if (identifier.empty()) identifier = CleanAlphaNumeric(FieldText(payer, "EMC Payor Number"));
    const std::string name =
        TrimBlanks(CleanAlphaNumeric(TextPart(FieldText(payer, "Name"), 0, kPayerNameLength)));

    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "PR");
    AddElement(nm1, "2");
    AddElement(nm1, name);
    for (int empty = 4; empty <= 7; ++empty) AddElement(nm1, "");
    AddElement(nm1, identifier.empty() ? "" : "PI");
    AddLastElement(nm1, identifier);
    Write(Target::StageC, kLoop, StripTrailingDelimiters(nm1));

    if (ReceivedRemittance()) {
      const base::Date adjudicated =
          ClaimRemittanceRow().FieldByName("Adjudication Date").AsDate();
      if (IsUsableDate(adjudicated)) {
        std::string dtp = BeginSegment("DTP");
        AddElement(dtp, "573");
        AddElement(dtp, "D8");
        AddLastElement(dtp, DateCCYYMMDD(adjudicated));
        Write(Target::StageC, kLoop, dtp);
      }
    }

    const std::string claim_office = CleanAlphaNumeric(FieldText(payer, "EMC Sub ID"));
    if (!claim_office.empty()) Write(Target::StageC, kLoop, ReferenceSegment("FY", claim_office));
  }

  LoopContext& context_;
  TANSIFile& file_;
  db::TdmOrvaneCurrent& dm_;
  // The case's fields of the other payer's policy.
  const db::PolicySlotFields& policy_;
  const bool secondary_;
};

}  // namespace

void WriteOtherSubscriberLoops(LoopContext& context) {
  OtherSubscriberLoops(context).WriteLoops();
}

void WriteClaimAdjustments(LoopContext& context) {
  if (!context.run.bills_second_policy()) return;
  OtherSubscriberLoops(context).WriteAdjustments();
}

}  // namespace emc::x12
