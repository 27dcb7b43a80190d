#include "x12_837/claim_information_loop.h"

#include <array>
#include <string>
#include <string_view>

#include "base/ascii_text.h"
#include "x12_837/ambulance_segments.h"
#include "x12_837/claim_conditions.h"
#include "x12_837/claim_dates.h"
#include "x12_837/claim_notes.h"
#include "x12_837/element_text.h"
#include "x12_837/element_values.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

constexpr std::size_t kNoteTextLength = 80;  // K301, NTE02

// CN101 to CN106 and their longest values.
constexpr std::array<std::size_t, 6> kContractElementLengths = {2, 18, 6, 30, 6, 30};

// Payers that want the CLIA number also when they are neither Medicare nor
// Medicaid.
constexpr std::array<std::string_view, 4> kCliaPayers = {"HT000004-001", "MC048", "MC021", "MC035"};

class ClaimInformation {
 public:
  ClaimInformation(TANSIFile& file, const BilledClaim& claim)
      : file_(file), claim_(claim), kase_(claim.kase), details_(claim.details) {}

  void WriteHeader(base::RunConditions& conditions) {
    WriteClaim();
    WriteClaimDates(file_, conditions, claim_);
    WriteAttachment();
    WriteContract(TaggedNotes(details_.emc_notes));
  }

  void WriteDetails() {
    const TaggedNotes notes(details_.emc_notes);
    WriteReferences();
    WriteFileInformation(notes);
    WriteNote(notes);
    WriteAmbulanceTransport(file_, claim_.patient.chart, claim_.ambulance, notes);
    WriteSpinalManipulation();
    WriteAmbulanceCertification(file_, claim_.patient.chart, claim_.ambulance, notes);
    WriteConditionSegments(file_, claim_);
    WriteDiagnoses();
    WriteHomeHealthCare();
  }

  void WriteAmounts() {
    WritePatientAmountPaid();
    WritePurchasedServiceAmount();
  }

 private:
  void Write(Target target, const std::string& text) {
    file_.WriteSegment(target, Label("2300"), text);
  }

  std::string Label(std::string_view loop) const { return LoopLabel(loop, claim_.patient.chart); }

  // --- CLM ---------------------------------------------------------------

  void WriteClaim() {
    file_.WriteUnterminated(Target::MainFile, Label("2300"),
                            "CLM*" + WithoutSeparators(claim_.patient.chart) + "*");

    file_.ClaimPlaceOfService = claim_.place_of_service;
    std::string frequency = WithoutSeparators(claim_.frequency_type);
    if (frequency.empty()) frequency = "1";
    const bool accepts = kase_.accepts_assignment;
    std::string assignment = WithoutSeparators(details_.assignment_indicator);
    if (assignment.empty()) assignment = accepts ? "A" : "C";

    // The second piece begins with the separator that ends CLM02.
    std::string rest(1, kElementSeparator);
    AddElement(rest, "");  // CLM03
    AddElement(rest, "");  // CLM04
    AddElement(rest, Composite({WithoutSeparators(file_.ClaimPlaceOfService), "", frequency}));
    AddElement(rest, claim_.provider.signature_on_file ? "Y" : "N");
    AddElement(rest, assignment);
    AddElement(rest, accepts ? "Y" : "N");
    AddElement(rest, claim_.patient.signature_on_file ? "Y" : "N");
    AddElement(rest, PatientSignatureSource(claim_.patient.signature_on_file, accepts,
                                            claim_.case_provider_signed));
    AddElement(rest, RelatedCauses());
    AddElement(rest, details_.epsdt == "True" ? "01" : "");
    for (int element = 13; element <= 19; ++element) AddElement(rest, "");
    AddLastElement(rest, WithoutSeparators(details_.timely_filing));
    file_.WriteSegment(Target::StageA, "", StripTrailingDelimiters(rest));
  }

  // CLM11: one cause only; an auto accident hides employment.
  std::string RelatedCauses() {
    const std::string& accident = details_.accident;
    if (accident == "Auto") {
      return Composite({"AA", "", "", WithoutSeparators(details_.accident_state)});
    }
    if (!details_.employment) return accident == "Yes" ? "OA" : "";
    return "EM";
  }

  // --- PWK, CN1 ------------------------------------------------------------

  // Paperwork sent apart from the claim. An attachment that does not travel
  // with the claim ("AA") names its control number; PWK05 and PWK06 go
  // together, so without a number neither is sent.
  void WriteAttachment() {
    const std::string report_type = WithoutSeparators(details_.report_type);
    if (report_type.empty()) return;
    const std::string transmission = WithoutSeparators(details_.report_transmission);
    const std::string control_number = WithoutSeparators(details_.attachment_control_number);
    std::string pwk = BeginSegment("PWK");
    AddElement(pwk, report_type);
    AddElement(pwk, transmission);
    if (transmission != "AA" && !control_number.empty()) {
      AddElement(pwk, "");
      AddElement(pwk, "");
      AddElement(pwk, "AC");
      AddElement(pwk, control_number);
    }
    Write(Target::StageA, StripTrailingDelimiters(pwk));
  }

  // The contract note: the elements the person typed behind "CN1:", with
  // "*" between them. Each is note-cleaned and cut to its longest value;
  // elements beyond CN106 are not sent.
  void WriteContract(const TaggedNotes& notes) {
    const std::string note = notes.ContractNote();
    if (note.empty()) return;
    const std::string typed = note.substr(kContractTag.size());
    std::string cn1 = BeginSegment("CN1");
    std::size_t start = 0;
    for (std::size_t length : kContractElementLengths) {
      const std::size_t star = typed.find(kElementSeparator, start);
      const std::string value = TrimBlanks(CleanReserved(
          typed.substr(start, star == std::string::npos ? std::string::npos : star - start)));
      AddElement(cn1, TextPart(value, 0, length));
      if (star == std::string::npos) break;
      start = star + 1;
    }
    cn1 = StripTrailingDelimiters(cn1);
    if (cn1 != "CN1") Write(Target::StageA, cn1);
  }

  // --- References ----------------------------------------------------------

  void WriteReference(std::string_view qualifier, const std::string& value) {
    if (value.empty()) return;
    std::string ref = BeginSegment("REF");
    AddElement(ref, qualifier);
    AddLastElement(ref, value);
    Write(Target::StageB, ref);
  }

  // The first of the values that is stored; "" when none is.
  static const std::string& FirstStored(std::initializer_list<const std::string*> values) {
    static const std::string kNone;
    for (const std::string* value : values) {
      if (!value->empty()) return *value;
    }
    return kNone;
  }

  void WriteReferences() {
    const ClaimProviderFields& provider = claim_.provider;
    WriteReference("4N", WithoutSeparators(details_.authorization_exception));
    WriteReference("EW", CleanAlphaNumeric(
                             FirstStored({&details_.mammography_certification,
                                          &provider.mammography_certification,
                                          &claim_.facility_mammography_certification})));
    WriteReference("9F", CleanAlphaNumeric(details_.medicaid_referral));
    WriteReference("G1", CleanAlphaNumeric(details_.prior_authorization));
    WriteReference("F8", CleanAlphaNumeric(details_.original_reference));
    if (WantsCliaNumber()) {
      WriteReference("X4", WithoutSeparators(
                               FirstStored({&details_.clia_number, &provider.clia_number})));
    }
    WriteReference("LX", WithoutSeparators(details_.ide_number));
    if (details_.demonstration_code == "45") WriteReference("P4", "45");
  }

  bool WantsCliaNumber() {
    const std::string& type = claim_.carrier.type;
    if (type == "Medicare" || type == "Medicaid") return true;
    for (std::string_view listed : kCliaPayers) {
      if (claim_.carrier.payer_number == listed) return true;
    }
    return false;
  }

  // --- Notes ---------------------------------------------------------------

  // The text of a note from its character `from` (counted from 1), at most
  // 80 characters, note-cleaned.
  static std::string NoteText(const std::string& note, std::size_t from) {
    return TrimBlanks(CleanReserved(TextPart(note, from - 1, kNoteTextLength)));
  }

  // K3 from "@K3 ...": the text from the note's fifth character.
  void WriteFileInformation(const TaggedNotes& notes) {
    const std::string text = NoteText(notes.Find(kFileInformationTag), 5);
    if (!text.empty()) Write(Target::StageB, "K3*" + text);
  }

  // NTE from "@NTE ...": the text from the note's sixth character; a note
  // without text sends nothing (NTE02 is required).
  void WriteNote(const TaggedNotes& notes) {
    const std::string text = NoteText(notes.Find(kClaimNoteTag), 6);
    if (!text.empty()) Write(Target::StageB, "NTE*ADD*" + text);
  }

  // --- CR2, HI, 2305 -------------------------------------------------------

  void WriteSpinalManipulation() {
    if (!claim_.chiropractic) return;
    std::string condition = CleanAlphaNumeric(details_.nature_of_condition);
    if (condition.empty()) condition = "F";
    std::string cr2 = BeginSegment("CR2");
    for (int element = 1; element <= 7; ++element) AddElement(cr2, "");
    AddElement(cr2, condition);
    for (int element = 9; element <= 11; ++element) AddElement(cr2, "");
    AddLastElement(cr2, claim_.dates.last_xray.empty() ? "N" : "Y");
    Write(Target::StageB, cr2);
  }

  // The principal diagnosis and up to seven more, without gaps.
  void WriteDiagnoses() {
    std::string hi = BeginSegment("HI");
    AddElement(hi, Composite({"BK", CleanAlphaNumeric(claim_.diagnoses.front())}));
    for (std::size_t n = 1; n < claim_.diagnoses.size(); ++n) {
      const std::string code = CleanAlphaNumeric(claim_.diagnoses[n]);
      if (!code.empty()) AddElement(hi, Composite({"BF", code}));
    }
    Write(Target::StageB, StripTrailingDelimiters(hi));
  }

  void WriteHomeHealthCare() {
    const HomeHealthCare& care = details_.home_health;
    const std::string discipline = WithoutSeparators(care.discipline);
    if (!IsEmptyOrZero(discipline) || !IsEmptyOrZero(care.visits_rendered) ||
        !IsEmptyOrZero(care.visits_projected)) {
      std::string cr7 = BeginSegment("CR7");
      AddElement(cr7, discipline);
      AddElement(cr7, care.visits_rendered);
      AddLastElement(cr7, care.visits_projected);
      file_.WriteSegment(Target::StageB, Label("2305"), StripTrailingDelimiters(cr7));
    }

    // HSD02 to HSD08 in the order of the segment.
    const std::array<std::string, 7> delivery = {care.visits,
                                                 WithoutSeparators(care.frequency_period),
                                                 care.frequency_count,
                                                 care.duration,
                                                 care.units,
                                                 WithoutSeparators(care.pattern_code),
                                                 WithoutSeparators(care.time_code)};
    bool any = false;
    for (const std::string& value : delivery) any = any || !IsEmptyOrZero(value);
    if (!any) return;
    std::string hsd = BeginSegment("HSD");
    AddElement(hsd, "VS");
    for (const std::string& value : delivery) AddElement(hsd, value);
    file_.WriteSegment(Target::StageB, Label("2305"), StripTrailingDelimiters(hsd));
  }

  // --- Claim amounts -------------------------------------------------------

  void WriteAmount(std::string_view qualifier, const std::string& amount) {
    std::string amt = BeginSegment("AMT");
    AddElement(amt, qualifier);
    AddLastElement(amt, amount);
    Write(Target::MainFile, amt);
  }

  // What the patient paid, for the payer "MC087" and for Medicare claims of
  // a provider who neither takes part in Medicare nor accepts assignment.
  void WritePatientAmountPaid() {
    const CarrierRecord& carrier = claim_.carrier;
    const bool wanted = carrier.payer_number == "MC087" ||
                        (!claim_.provider.medicare_participant && !kase_.accepts_assignment &&
                         base::UpperCaseAscii(carrier.type) == "MEDICARE");
    if (!wanted) return;
    // Payments are stored negative.
    if (!file_.ClaimPatientPaid.IsZero()) WriteAmount("F5", file_.ClaimPatientPaid.Abs().Text());
  }

  // The cost of the purchased services; else the case's lab charges; else
  // the charges of the purchased services.
  void WritePurchasedServiceAmount() {
    for (base::Cents amount :
         {file_.ClaimPurchasedCost, details_.lab_charges, file_.ClaimPurchasedAmount}) {
      if (!amount.IsZero()) {
        WriteAmount("NE", amount.Text());
        return;
      }
    }
  }

  TANSIFile& file_;
  const BilledClaim& claim_;
  const CaseRecord& kase_;
  const CaseDetails& details_;
};

}  // namespace

void WriteClaimHeader(TANSIFile& file, base::RunConditions& conditions,
                      const BilledClaim& claim) {
  ClaimInformation(file, claim).WriteHeader(conditions);
}

void WriteClaimDetails(TANSIFile& file, const BilledClaim& claim) {
  ClaimInformation(file, claim).WriteDetails();
}

void WriteClaimAmounts(TANSIFile& file, const BilledClaim& claim) {
  ClaimInformation(file, claim).WriteAmounts();
}

}  // namespace emc::x12
