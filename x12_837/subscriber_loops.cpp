#include "x12_837/subscriber_loops.h"

#include <array>
#include <string>
#include <string_view>

#include "base/ascii_text.h"
#include "x12_837/element_text.h"
#include "x12_837/element_values.h"
#include "x12_837/provider_identity.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

// Longest values the claim file's version takes.
constexpr std::size_t kNameSuffixLength = 10;  // NM107
constexpr std::size_t kReferenceLength = 30;   // REF02
constexpr std::size_t kPayerNameLength = 35;   // NM103 of the payer

constexpr std::string_view kSelf = "18";

// Payers that want the payer's address in the claim.
constexpr std::array<std::string_view, 4> kPayersWithAddress = {"PAPER", "TWCCP", "01260", "PRINT"};

// A name field stored as "SMITH,JR" or "ANN,MRS": the text before the first
// comma, and what follows it ("" without a comma).
struct CommaParts {
  std::string before;
  std::string after;
};

CommaParts SplitAtComma(std::string_view name) {
  const std::size_t comma = name.find(',');
  if (comma == std::string_view::npos) return {std::string(name), ""};
  return {std::string(name.substr(0, comma)), std::string(name.substr(comma + 1))};
}

// "EntityType" 2 is an organisation. Any other value is a person, an empty
// one of an older record too, as the name elements and NM102
// (EntityTypeQualifier) treat it.
bool IsOrganisation(db::DataSet& record) { return FieldText(record, "EntityType") == "2"; }

class SubscriberLoops {
 public:
  explicit SubscriberLoops(LoopContext& context)
      : context_(context),
        file_(context.file),
        dm_(context.practice),
        carrier_(dm_.tblInsurance),
        policy_(context.run.billed_fields()),
        secondary_(context.run.bills_second_policy()),
        carrier_type_(FieldText(carrier_, "Type")),
        current_year_(context.clock.Now().date.year) {}

  void Write() {
    file_.CurrentClaimNumber = -1;
    self_ = PatientIsSubscriber();
    WriteSubscriberLevel();
    WriteSubscriberName();
    WritePayer();
    WriteResponsibleParty();
    if (!self_) {
      CheckPolicyHolder();
      WritePatientLevel();
      WritePatientName();
    }
  }

 private:
  bool PatientIsSubscriber() {
    db::Table& insured = dm_.tblInsured;
    db::Table& patient = dm_.tblPatient;
    const std::string insured_chart = FieldText(insured, "Chart Number");
    return insured_chart.empty() ||
           (insured_chart == PatientChart() &&
            FieldText(insured, "Last Name") == FieldText(patient, "Last Name") &&
            FieldText(insured, "First Name") == FieldText(patient, "First Name"));
  }

  std::string PatientChart() { return FieldText(dm_.tblPatient, "Chart Number"); }
  std::string CaseNumber() { return FieldText(dm_.tblClaim, "Case Number"); }
  bool IsMedicare() const { return carrier_type_ == "Medicare"; }

  void Write(std::string_view loop, const std::string& text) {
    file_.WriteSegment(Target::MainFile, PatientLabel(dm_, loop), text);
  }

  // --- 2000B -------------------------------------------------------------

  void WriteSubscriberLevel() {
    ++file_.HLCount;
    std::string hl = BeginSegment("HL");
    AddElement(hl, std::to_string(file_.HLCount));
    AddElement(hl, "1");  // a transaction set holds one billing provider level
    AddElement(hl, "22");
    AddLastElement(hl, self_ ? "0" : "1");
    // The subscriber's level is traced by the insured's chart number.
    file_.WriteSegment(Target::MainFile,
                       LoopLabel("2000B", FieldText(dm_.tblInsured, "Chart Number")), hl);

    WriteSubscriberInformation();
    if (self_ && IsDeceased()) WritePatientInformation("2000B", "");
  }

  void WriteSubscriberInformation() {
    db::Table& kase = dm_.tblCase;
    std::string group = WithoutSeparators(FieldText(kase, policy_.group));
    if (IsMedicare() && (secondary_ || base::EqualsIgnoringCase(group, "NONE"))) {
      group.clear();
    }
    std::string insurance_type;
    if (secondary_) {
      insurance_type = WithoutSeparators(FieldText(kase, "Insurance_Type_Code"));
      if (insurance_type == "0") insurance_type = IsMedicare() ? "47" : "";
    }
    std::string sbr = BeginSegment("SBR");
    AddElement(sbr, secondary_ ? "S" : "P");
    AddElement(sbr, self_ ? kSelf : "");
    AddElement(sbr, group);
    AddElement(sbr, WithoutSeparators(FieldText(carrier_, "Plan Name")));
    AddElement(sbr, insurance_type);
    AddElement(sbr, "");
    AddElement(sbr, "");
    AddElement(sbr, "");
    AddLastElement(sbr, ClaimFilingIndicator(carrier_type_));
    Write("2000B", sbr);
  }

  bool IsDeceased() { return FieldText(dm_.tblCase, "Death Indicator") == "Dead"; }

  // PAT of the subscriber (a deceased patient who is the subscriber) or of
  // the patient: the relationship, the date of death of a deceased patient
  // and the pregnancy flag.
  void WritePatientInformation(std::string_view loop, const std::string& relationship) {
    std::string death_qualifier;
    std::string death_date;
    if (IsDeceased()) {
      death_qualifier = "D8";
      death_date = UsableDate(dm_.tblCase, "Date Tot Disability From", current_year_);
      if (death_date.empty()) {
        HaltRun(context_, "Date Total Disability From is required for " + PatientChart() +
                              ", creation halted.");
      }
    }
    std::string pat = BeginSegment("PAT");
    AddElement(pat, relationship);
    AddElement(pat, "");
    AddElement(pat, "");
    AddElement(pat, "");
    AddElement(pat, death_qualifier);
    AddElement(pat, death_date);
    AddElement(pat, "");
    AddElement(pat, "");
    AddLastElement(pat, ReadsTrue(dm_.tblCase, "Pregnancy Indicator") ? "Y" : "");
    Write(loop, StripTrailingDelimiters(pat));
  }

  // --- 2010BA ------------------------------------------------------------

  void WriteSubscriberName() {
    db::Table& insured = dm_.tblInsured;
    const bool organisation = IsOrganisation(insured);
    const CommaParts last = SplitAtComma(FieldText(insured, "Last Name"));
    const CommaParts first = SplitAtComma(FieldText(insured, "First Name"));
    std::string last_name = last.before;
    if (organisation) last_name += FieldText(insured, "First Name");
    const std::string policy = FieldText(dm_.tblCase, policy_.policy);
    const std::string member_id = FieldText(carrier_, "EMC Payor Number") == "WA00"
                                      ? WithoutSeparators(policy)
                                      : CleanAlphaNumeric(policy);

    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "IL");
    AddElement(nm1, EntityTypeQualifier(insured));
    AddElement(nm1, WithoutSeparators(last_name));
    AddElement(nm1, organisation ? "" : WithoutSeparators(first.before));
    AddElement(nm1, organisation ? "" : CleanAlphaNumeric(FieldText(insured, "Middle Initial")));
    // NM106, the name prefix, is not used by the claim file's version: the
    // part of "First Name" after its comma is not sent.
    AddElement(nm1, "");
    AddElement(nm1, TextPart(RemoveBlanks(last.after), 0, kNameSuffixLength));
    // NM108 and NM109 go together: a policy without a number sends neither.
    if (!member_id.empty()) {
      AddElement(nm1, "MI");
      AddElement(nm1, member_id);
    }
    Write("2010BA", StripTrailingDelimiters(nm1));

    if (self_) {
      WriteAddress("2010BA", insured, false);
      WriteDemographics("2010BA", insured,
                        "Date of Birth is required for patient/guarantor " +
                            FieldText(insured, "Chart Number") + ", creation halted.");
    }
    const std::string casualty_claim = FieldText(dm_.tblCase, policy_.casualty_claim);
    if (!casualty_claim.empty()) {
      std::string ref = BeginSegment("REF");
      AddElement(ref, "Y4");
      AddLastElement(ref, TextPart(WithoutSeparators(casualty_claim), 0, kReferenceLength));
      // Traced under the patient's loop, as the practice's staff know it.
      Write("2010CA", ref);
    }
  }

  // N3 and N4 of a person or carrier record, each value cleaned. A segment
  // whose every element is empty is left out: it would carry nothing but
  // separators. A partly filled one is written, so that the receiver's
  // report names the missing part.
  void WriteAddress(std::string_view loop, db::DataSet& record, bool with_street_2) {
    std::string n3 = BeginSegment("N3");
    AddElement(n3, CleanAlphaNumeric(FieldText(record, "Street 1")));
    if (with_street_2) AddElement(n3, CleanAlphaNumeric(FieldText(record, "Street 2")));
    n3 = StripTrailingDelimiters(n3);
    if (n3 != "N3") Write(loop, n3);

    std::string n4 = BeginSegment("N4");
    AddElement(n4, CleanAlphaNumeric(FieldText(record, "City")));
    AddElement(n4, CleanAlphaNumeric(FieldText(record, "State")));
    AddElement(n4, CleanAlphaNumeric(FieldText(record, "Zip Code")));
    n4 = StripTrailingDelimiters(n4);
    if (n4 != "N4") Write(loop, n4);
  }

  // DMG of a person record; a date of birth that cannot be written halts
  // the run with `message` and leaves DMG02 empty.
  void WriteDemographics(std::string_view loop, db::DataSet& person, const std::string& message) {
    const std::string birth_date = UsableDate(person, "Date of Birth", current_year_);
    if (birth_date.empty()) HaltRun(context_, message);
    std::string dmg = BeginSegment("DMG");
    AddElement(dmg, "D8");
    AddElement(dmg, birth_date);
    AddLastElement(dmg, GenderCode(FieldText(person, "Sex")));
    Write(loop, dmg);
  }

  // --- 2010BB ------------------------------------------------------------

  void WritePayer() {
    const std::string payer_number = FieldText(carrier_, "EMC Payor Number");
    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "PR");
    AddElement(nm1, "2");
    AddElement(nm1, TextPart(CleanAlphaNumeric(FieldText(carrier_, "Name")), 0, kPayerNameLength));
    AddElement(nm1, "");
    AddElement(nm1, "");
    AddElement(nm1, "");
    AddElement(nm1, "");
    AddElement(nm1, "PI");
    AddLastElement(nm1, CleanAlphaNumeric(payer_number));
    Write("2010BB", StripTrailingDelimiters(nm1));

    for (std::string_view listed : kPayersWithAddress) {
      if (payer_number == listed) WriteAddress("2010BB", carrier_, false);
    }
    const std::string sub_id = CleanAlphaNumeric(FieldText(carrier_, "EMC Sub ID"));
    if (!sub_id.empty()) {
      std::string ref = BeginSegment("REF");
      AddElement(ref, "FY");
      AddLastElement(ref, sub_id);
      Write("2010BB", ref);
    }
  }

  // --- 2010BC ------------------------------------------------------------

  // The guarantor, when the case names one other than the patient.
  void WriteResponsibleParty() {
    const std::string guarantor_chart = FieldText(dm_.tblCase, "Guarantor");
    db::Table& guarantor = dm_.tblGuarantor;
    if (guarantor_chart.empty() || guarantor_chart == PatientChart() ||
        !guarantor.FindKey({guarantor_chart})) {
      return;
    }
    const bool organisation = IsOrganisation(guarantor);
    std::string last_name = FieldText(guarantor, "Last Name");
    if (organisation) last_name += FieldText(guarantor, "First Name");
    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "QD");
    AddElement(nm1, EntityTypeQualifier(guarantor));
    AddElement(nm1, WithoutSeparators(last_name));
    AddElement(nm1, organisation ? "" : WithoutSeparators(FieldText(guarantor, "First Name")));
    AddElement(nm1, organisation ? "" : WithoutSeparators(FieldText(guarantor, "Middle Initial")));
    Write("2010BC", StripTrailingDelimiters(nm1));
    WriteAddress("2010BC", guarantor, false);
  }

  // --- 2000C -------------------------------------------------------------

  // A claim whose patient is not the subscriber must not call the patient
  // the policy holder's self, and a Medicare claim must be the insured's own.
  void CheckPolicyHolder() {
    const std::string where =
        "please check chart number " + PatientChart() + " in Case number " + CaseNumber() + ".  ";
    if (FieldText(dm_.tblCase, policy_.relationship) == kSelf) {
      throw InvalidPolicyHolder(
          "Invalid relationship to insured, " + where +
          "The relationship to insured cannot be \"Self\" or the chart number " +
          FieldText(dm_.tblInsured, "Chart Number") +
          " listed as policy holder is invalid for this Case.");
    }
    if (IsMedicare()) {
      throw InvalidPolicyHolder("Invalid chart number for insured, " + where +
                                "The insured must be the patient for all Medicare claims.");
    }
  }

  void WritePatientLevel() {
    ++file_.HLCount;
    std::string hl = BeginSegment("HL");
    AddElement(hl, std::to_string(file_.HLCount));
    AddElement(hl, std::to_string(file_.HLCount - 1));  // the 2000B just written
    AddElement(hl, "23");
    AddLastElement(hl, "0");
    Write("2000C", hl);
    WritePatientInformation("2000C",
                            WithoutSeparators(FieldText(dm_.tblCase, policy_.relationship)));
  }

  // --- 2010CA ------------------------------------------------------------

  void WritePatientName() {
    db::Table& patient = dm_.tblPatient;
    const bool organisation = IsOrganisation(patient);
    std::string last_name = FieldText(patient, "Last Name");
    if (organisation) last_name += FieldText(patient, "First Name");
    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "QC");
    AddElement(nm1, "1");
    AddElement(nm1, WithoutSeparators(last_name));
    AddElement(nm1, organisation ? "" : WithoutSeparators(FieldText(patient, "First Name")));
    AddElement(nm1, organisation ? "" : CleanAlphaNumeric(FieldText(patient, "Middle Initial")));
    Write("2010CA", StripTrailingDelimiters(nm1));

    WriteAddress("2010CA", patient, true);
    WriteDemographics(
        "2010CA", patient,
        "Date of Birth is required for patient " + PatientChart() + ", creation halted.");

    const std::string ssn = CleanAlphaNumeric(FieldText(patient, "Social Security Number"));
    if (!IsMedicare() && !RemoveBlanks(ssn).empty()) {
      std::string ref = BeginSegment("REF");
      AddElement(ref, "SY");
      AddLastElement(ref, ssn);
      Write("2010CA", ref);
    }
  }

  LoopContext& context_;
  TANSIFile& file_;
  db::TdmOrvaneCurrent& dm_;
  db::Table& carrier_;
  // The case's fields of the billed policy.
  const db::PolicySlotFields& policy_;
  const bool secondary_;
  const std::string carrier_type_;
  const int current_year_;
  bool self_ = false;
};

}  // namespace

void WriteSubscriberLoops(LoopContext& context) { SubscriberLoops(context).Write(); }

}  // namespace emc::x12
