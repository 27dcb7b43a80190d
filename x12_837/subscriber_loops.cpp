#include "x12_837/subscriber_loops.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/ascii_text.h"
#include "x12_837/element_text.h"
#include "x12_837/element_values.h"
#include "x12_837/loop_context.h"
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

// NM102 of a person or organisation record.
std::string_view EntityTypeQualifier(const PersonRecord& person) {
  return person.IsOrganisation() ? "2" : "1";
}

// N3 and N4 of an address: street (and street 2 when there is one to
// send), city, state, zip code.
struct Address {
  std::string_view street_1;
  std::optional<std::string_view> street_2;
  std::string_view city;
  std::string_view state;
  std::string_view zip;
};

Address PersonAddress(const PersonRecord& person, bool with_street_2) {
  return {person.street_1,
          with_street_2 ? std::optional<std::string_view>(person.street_2) : std::nullopt,
          person.city, person.state, person.zip};
}

class SubscriberLoops {
 public:
  SubscriberLoops(TANSIFile& file, base::RunConditions& conditions, const BilledClaim& claim)
      : file_(file),
        conditions_(conditions),
        claim_(claim),
        carrier_(claim.carrier),
        kase_(claim.kase),
        secondary_(claim.secondary) {}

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
  bool PatientIsSubscriber() const {
    const PersonRecord& insured = claim_.insured;
    const PersonRecord& patient = claim_.patient;
    return insured.chart.empty() ||
           (insured.chart == patient.chart && insured.last_name == patient.last_name &&
            insured.first_name == patient.first_name);
  }

  const std::string& PatientChart() const { return claim_.patient.chart; }
  bool IsMedicare() const { return carrier_.type == "Medicare"; }

  void Write(std::string_view loop, const std::string& text) {
    file_.WriteSegment(Target::MainFile, LoopLabel(loop, PatientChart()), text);
  }

  void Halt(std::string message) {
    HaltRun(file_, conditions_, claim_.number, std::move(message));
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
    file_.WriteSegment(Target::MainFile, LoopLabel("2000B", claim_.insured.chart), hl);

    WriteSubscriberInformation();
    if (self_ && kase_.deceased) WritePatientInformation("2000B", "");
  }

  void WriteSubscriberInformation() {
    std::string group = WithoutSeparators(kase_.group);
    if (IsMedicare() && (secondary_ || base::EqualsIgnoringCase(group, "NONE"))) {
      group.clear();
    }
    std::string insurance_type;
    if (secondary_) {
      insurance_type = WithoutSeparators(kase_.insurance_type_code);
      if (insurance_type == "0") insurance_type = IsMedicare() ? "47" : "";
    }
    std::string sbr = BeginSegment("SBR");
    AddElement(sbr, secondary_ ? "S" : "P");
    AddElement(sbr, self_ ? kSelf : "");
    AddElement(sbr, group);
    AddElement(sbr, WithoutSeparators(carrier_.plan_name));
    AddElement(sbr, insurance_type);
    AddElement(sbr, "");
    AddElement(sbr, "");
    AddElement(sbr, "");
    AddLastElement(sbr, ClaimFilingIndicator(carrier_.type));
    Write("2000B", sbr);
  }

  // PAT of the subscriber (a deceased patient who is the subscriber) or of
  // the patient: the relationship, the date of death of a deceased patient
  // and the pregnancy flag.
  void WritePatientInformation(std::string_view loop, const std::string& relationship) {
    std::string death_qualifier;
    std::string death_date;
    if (kase_.deceased) {
      death_qualifier = "D8";
      death_date = kase_.death_date;
      if (death_date.empty()) {
        Halt("Date Total Disability From is required for " + PatientChart() +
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
    AddLastElement(pat, kase_.pregnant ? "Y" : "");
    Write(loop, StripTrailingDelimiters(pat));
  }

  // --- 2010BA ------------------------------------------------------------

  void WriteSubscriberName() {
    const PersonRecord& insured = claim_.insured;
    const bool organisation = insured.IsOrganisation();
    const CommaParts last = SplitAtComma(insured.last_name);
    const CommaParts first = SplitAtComma(insured.first_name);
    std::string last_name = last.before;
    if (organisation) last_name += insured.first_name;
    const std::string member_id = carrier_.payer_number == "WA00"
                                      ? WithoutSeparators(kase_.policy)
                                      : CleanAlphaNumeric(kase_.policy);

    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "IL");
    AddElement(nm1, EntityTypeQualifier(insured));
    AddElement(nm1, WithoutSeparators(last_name));
    AddElement(nm1, organisation ? "" : WithoutSeparators(first.before));
    AddElement(nm1, organisation ? "" : CleanAlphaNumeric(insured.middle_initial));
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
      WriteAddress("2010BA", PersonAddress(insured, false));
      WriteDemographics("2010BA", insured,
                        "Date of Birth is required for patient/guarantor " + insured.chart +
                            ", creation halted.");
    }
    const std::string& casualty_claim = kase_.casualty_claim;
    if (!casualty_claim.empty()) {
      std::string ref = BeginSegment("REF");
      AddElement(ref, "Y4");
      AddLastElement(ref, TextPart(WithoutSeparators(casualty_claim), 0, kReferenceLength));
      // Traced under the patient's loop, as the practice's staff know it.
      Write("2010CA", ref);
    }
  }

  // N3 and N4 of a person or carrier, each value cleaned. A segment whose
  // every element is empty is left out: it would carry nothing but
  // separators. A partly filled one is written, so that the receiver's
  // report names the missing part.
  void WriteAddress(std::string_view loop, const Address& address) {
    std::string n3 = BeginSegment("N3");
    AddElement(n3, CleanAlphaNumeric(address.street_1));
    if (address.street_2) AddElement(n3, CleanAlphaNumeric(*address.street_2));
    n3 = StripTrailingDelimiters(n3);
    if (n3 != "N3") Write(loop, n3);

    std::string n4 = BeginSegment("N4");
    AddElement(n4, CleanAlphaNumeric(address.city));
    AddElement(n4, CleanAlphaNumeric(address.state));
    AddElement(n4, CleanAlphaNumeric(address.zip));
    n4 = StripTrailingDelimiters(n4);
    if (n4 != "N4") Write(loop, n4);
  }

  // DMG of a person record; a date of birth that cannot be written halts
  // the run with `message` and leaves DMG02 empty.
  void WriteDemographics(std::string_view loop, const PersonRecord& person,
                         const std::string& message) {
    if (person.birth_date.empty()) Halt(message);
    std::string dmg = BeginSegment("DMG");
    AddElement(dmg, "D8");
    AddElement(dmg, person.birth_date);
    AddLastElement(dmg, GenderCode(person.sex));
    Write(loop, dmg);
  }

  // --- 2010BB ------------------------------------------------------------

  void WritePayer() {
    const std::string& payer_number = carrier_.payer_number;
    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "PR");
    AddElement(nm1, "2");
    AddElement(nm1, TextPart(CleanAlphaNumeric(carrier_.name), 0, kPayerNameLength));
    AddElement(nm1, "");
    AddElement(nm1, "");
    AddElement(nm1, "");
    AddElement(nm1, "");
    AddElement(nm1, "PI");
    AddLastElement(nm1, CleanAlphaNumeric(payer_number));
    Write("2010BB", StripTrailingDelimiters(nm1));

    for (std::string_view listed : kPayersWithAddress) {
      if (payer_number == listed) {
        WriteAddress("2010BB",
                     {carrier_.street_1, std::nullopt, carrier_.city, carrier_.state, carrier_.zip});
      }
    }
    const std::string sub_id = CleanAlphaNumeric(carrier_.sub_id);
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
    if (!claim_.guarantor) return;
    const PersonRecord& guarantor = *claim_.guarantor;
    const bool organisation = guarantor.IsOrganisation();
    std::string last_name = guarantor.last_name;
    if (organisation) last_name += guarantor.first_name;
    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "QD");
    AddElement(nm1, EntityTypeQualifier(guarantor));
    AddElement(nm1, WithoutSeparators(last_name));
    AddElement(nm1, organisation ? "" : WithoutSeparators(guarantor.first_name));
    AddElement(nm1, organisation ? "" : WithoutSeparators(guarantor.middle_initial));
    Write("2010BC", StripTrailingDelimiters(nm1));
    WriteAddress("2010BC", PersonAddress(guarantor, false));
  }

  // --- 2000C -------------------------------------------------------------

  // A claim whose patient is not the subscriber must not call the patient
  // the policy holder's self, and a Medicare claim must be the insured's own.
  void CheckPolicyHolder() {
    const std::string where =
        "please check chart number " + PatientChart() + " in Case number " + claim_.case_number +
        ".  ";
    if (kase_.relationship == kSelf) {
      throw InvalidPolicyHolder(
          "Invalid relationship to insured, " + where +
          "The relationship to insured cannot be \"Self\" or the chart number " +
          claim_.insured.chart +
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
    WritePatientInformation("2000C", WithoutSeparators(kase_.relationship));
  }

  // --- 2010CA ------------------------------------------------------------

  void WritePatientName() {
    const PersonRecord& patient = claim_.patient;
    const bool organisation = patient.IsOrganisation();
    std::string last_name = patient.last_name;
    if (organisation) last_name += patient.first_name;
    std::string nm1 = BeginSegment("NM1");
    AddElement(nm1, "QC");
    AddElement(nm1, "1");
    AddElement(nm1, WithoutSeparators(last_name));
    AddElement(nm1, organisation ? "" : WithoutSeparators(patient.first_name));
    AddElement(nm1, organisation ? "" : CleanAlphaNumeric(patient.middle_initial));
    Write("2010CA", StripTrailingDelimiters(nm1));

    WriteAddress("2010CA", PersonAddress(patient, true));
    WriteDemographics(
        "2010CA", patient,
        "Date of Birth is required for patient " + PatientChart() + ", creation halted.");

    const std::string ssn = CleanAlphaNumeric(patient.ssn);
    if (!IsMedicare() && !RemoveBlanks(ssn).empty()) {
      std::string ref = BeginSegment("REF");
      AddElement(ref, "SY");
      AddLastElement(ref, ssn);
      Write("2010CA", ref);
    }
  }

  TANSIFile& file_;
  base::RunConditions& conditions_;
  const BilledClaim& claim_;
  const CarrierRecord& carrier_;
  const CaseRecord& kase_;
  const bool secondary_;
  bool self_ = false;
};

}  // namespace

void WriteSubscriberLoops(TANSIFile& file, base::RunConditions& conditions,
                          const BilledClaim& claim) {
  SubscriberLoops(file, conditions, claim).Write();
}

}  // namespace emc::x12
