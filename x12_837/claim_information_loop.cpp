#include "x12_837/claim_information_loop.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/ascii_text.h"
#include "x12_837/ambulance_segments.h"
#include "x12_837/claim_conditions.h"
#include "x12_837/claim_dates.h"
#include "x12_837/claim_notes.h"
#include "x12_837/code_sets.h"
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

// The diagnoses of a claim after the first, in the order they are sent.
constexpr std::array<std::string_view, 7> kOtherDiagnoses = {
    "Diagnosis Code 2", "Diagnosis Code 3", "Diagnosis Code 4", "Diagnosis_Code5",
    "Diagnosis_Code6",  "Diagnosis_Code7",  "Diagnosis_Code8"};

class ClaimInformation {
 public:
  explicit ClaimInformation(LoopContext& context)
      : context_(context),
        file_(context.file),
        dm_(context.practice),
        kase_(dm_.tblCase),
        carrier_(dm_.tblInsurance) {}

  void WriteHeader() {
    WriteClaim();
    WriteClaimDates(context_);
    WriteAttachment();
    WriteContract(TaggedNotes(FieldText(kase_, "EMC Notes")));
  }

  void WriteDetails() {
    const TaggedNotes notes(FieldText(kase_, "EMC Notes"));
    WriteReferences();
    WriteFileInformation(notes);
    WriteNote(notes);
    WriteAmbulanceTransport(context_, notes);
    WriteSpinalManipulation();
    WriteAmbulanceCertification(context_, notes);
    WriteConditionSegments(context_);
    WriteDiagnoses();
    WriteHomeHealthCare();
  }

  void WriteAmounts() {
    WritePatientAmountPaid();
    WritePurchasedServiceAmount();
  }

 private:
  void Write(Target target, const std::string& text) {
    file_.WriteSegment(target, PatientLabel(dm_, "2300"), text);
  }

  // Whether the billed policy accepts assignment.
  bool AcceptsAssignment() {
    return kase_.FieldByName(context_.run.billed_fields().accepts_assignment).AsBoolean();
  }

  // --- CLM ---------------------------------------------------------------

  void WriteClaim() {
    const std::string chart = FieldText(dm_.tblPatient, "Chart Number");
    file_.WriteUnterminated(Target::MainFile, PatientLabel(dm_, "2300"),
                            "CLM*" + WithoutSeparators(chart) + "*");

    file_.ClaimPlaceOfService = FieldText(dm_.tblTransaction, "Place of Service");
    std::string frequency = WithoutSeparators(FieldText(dm_.tblClaim, "Frequency_Type"));
    if (frequency.empty()) frequency = "1";
    const bool accepts = AcceptsAssignment();
    const bool patient_signed = dm_.tblPatient.FieldByName("Signature on File").AsBoolean();
    std::string assignment = WithoutSeparators(FieldText(kase_, "Assignment_Indicator"));
    if (assignment.empty()) assignment = accepts ? "A" : "C";

    // The second piece begins with the separator that ends CLM02.
    std::string rest(1, kElementSeparator);
    AddElement(rest, "");  // CLM03
    AddElement(rest, "");  // CLM04
    AddElement(rest, Composite({WithoutSeparators(file_.ClaimPlaceOfService), "", frequency}));
    AddElement(rest, ReadsTrue(dm_.tblClaimsProvider, "Signature on File") ? "Y" : "N");
    AddElement(rest, assignment);
    AddElement(rest, accepts ? "Y" : "N");
    AddElement(rest, patient_signed ? "Y" : "N");
    AddElement(rest, PatientSignatureSource(dm_, accepts));
    AddElement(rest, RelatedCauses());
    AddElement(rest, ReadsTrue(kase_, "EPSDT") ? "01" : "");
    for (int element = 13; element <= 19; ++element) AddElement(rest, "");
    AddLastElement(rest, WithoutSeparators(FieldText(kase_, "Timely_Filing_Indicator")));
    file_.WriteSegment(Target::StageA, "", StripTrailingDelimiters(rest));
  }

  // CLM11: one cause only; an auto accident hides employment.
  std::string RelatedCauses() {
    const std::string accident = FieldText(kase_, "Related to Accident");
    if (accident == "Auto") {
      return Composite({"AA", "", "", WithoutSeparators(FieldText(kase_, "Accident State"))});
    }
    if (!ReadsTrue(kase_, "Related to Employment")) return accident == "Yes" ? "OA" : "";
    return "EM";
  }

  // --- PWK, CN1 ------------------------------------------------------------

  // Paperwork sent apart from the claim. An attachment that does not travel
  // with the claim ("AA") names its control number; PWK05 and PWK06 go
  // together, so without a number neither is sent.
  void WriteAttachment() {
    const std::string report_type = WithoutSeparators(FieldText(kase_, "Report type code"));
    if (report_type.empty()) return;
    const std::string transmission =
        WithoutSeparators(FieldText(kase_, "Report transmission code"));
    const std::string control_number =
        WithoutSeparators(FieldText(kase_, "Attachment Control Number"));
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

  // The first of the fields that holds a value; "" when none does.
  static std::string FirstStored(
      std::initializer_list<std::pair<db::DataSet*, const char*>> fields) {
    for (const auto& [record, field] : fields) {
      if (record == nullptr) continue;
      std::string value = FieldText(*record, field);
      if (!value.empty()) return value;
    }
    return {};
  }

  void WriteReferences() {
    db::Table& provider = dm_.tblClaimsProvider;
    db::DataSet* facility = file_.FacilityState == kFound ? &dm_.tblFacility : nullptr;
    WriteReference("4N",
                   WithoutSeparators(FieldText(kase_, "Service Authorization Exception Code")));
    WriteReference("EW", CleanAlphaNumeric(FirstStored({{&kase_, "Mammography_Certification"},
                                                        {&provider, "Mammography_Cert_Num"},
                                                        {facility, "Mammography_Certification"}})));
    WriteReference("9F", CleanAlphaNumeric(FieldText(kase_, "Medicaid_Referral_Access_Number")));
    WriteReference("G1", CleanAlphaNumeric(FieldText(kase_, "Prior Authorization No")));
    WriteReference("F8", CleanAlphaNumeric(FieldText(kase_, "Medicaid Original Ref No")));
    if (WantsCliaNumber()) {
      WriteReference("X4", WithoutSeparators(
                               FirstStored({{&kase_, "CLIA_Number"}, {&provider, "CLIA Number"}})));
    }
    WriteReference("LX", WithoutSeparators(FieldText(kase_, "IDE Number")));
    if (FieldText(kase_, "Demonstration_Code") == "45") WriteReference("P4", "45");
  }

  bool WantsCliaNumber() {
    const std::string type = FieldText(carrier_, "Type");
    if (type == "Medicare" || type == "Medicaid") return true;
    const std::string payer = FieldText(carrier_, "EMC Payor Number");
    for (std::string_view listed : kCliaPayers) {
      if (payer == listed) return true;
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
    if (FieldText(dm_.tblPractice, "Practice Type") != "Chiropractic") return;
    std::string condition = CleanAlphaNumeric(FieldText(kase_, "Nature of Condition"));
    if (condition.empty()) condition = "F";
    std::string cr2 = BeginSegment("CR2");
    for (int element = 1; element <= 7; ++element) AddElement(cr2, "");
    AddElement(cr2, condition);
    for (int element = 9; element <= 11; ++element) AddElement(cr2, "");
    AddLastElement(cr2, IsUsableDate(kase_.FieldByName("Last Xray Date").AsDate()) ? "Y" : "N");
    Write(Target::StageB, cr2);
  }

  // The code column of the billed carrier's diagnosis code set.
  std::string DiagnosisColumn() {
    const std::string carrier_code =
        FieldText(dm_.tblClaim, context_.run.billed_fields().carrier);
    if (FieldText(carrier_, "Code") != carrier_code) return "Code 1";
    return std::string(CodeSetColumn(FieldText(carrier_, "Diagnosis Code Set")));
  }

  // The code of the carrier's code set, cleaned (without its decimal
  // point); "" for a diagnosis that tblDiag does not hold.
  std::string DiagnosisCode(const std::string& column, std::string_view claim_field) {
    const std::string diagnosis = FieldText(dm_.tblClaim, claim_field);
    if (diagnosis.empty() || !dm_.tblDiag.FindKey({diagnosis})) return {};
    return CleanAlphaNumeric(FieldText(dm_.tblDiag, column));
  }

  // The principal diagnosis and up to seven more, without gaps.
  void WriteDiagnoses() {
    const std::string column = DiagnosisColumn();
    std::string hi = BeginSegment("HI");
    AddElement(hi, Composite({"BK", DiagnosisCode(column, "Diagnosis Code 1")}));
    for (std::string_view field : kOtherDiagnoses) {
      const std::string code = DiagnosisCode(column, field);
      if (!code.empty()) AddElement(hi, Composite({"BF", code}));
    }
    Write(Target::StageB, StripTrailingDelimiters(hi));
    // The builder left tblDiag on the principal diagnosis.
    dm_.tblDiag.FindKey({FieldText(dm_.tblClaim, "Diagnosis Code 1")});
  }

  void WriteHomeHealthCare() {
    const std::string discipline = WithoutSeparators(FieldText(kase_, "Discipline_Type_Code"));
    const std::string rendered = FieldText(kase_, "Total_Visits_Rendered");
    const std::string projected = FieldText(kase_, "Total_Visits_Projected");
    if (!IsEmptyOrZero(discipline) || !IsEmptyOrZero(rendered) || !IsEmptyOrZero(projected)) {
      std::string cr7 = BeginSegment("CR7");
      AddElement(cr7, discipline);
      AddElement(cr7, rendered);
      AddLastElement(cr7, projected);
      file_.WriteSegment(Target::StageB, PatientLabel(dm_, "2305"), StripTrailingDelimiters(cr7));
    }

    // HSD02 to HSD08 in the order of the segment.
    const std::array<std::string, 7> delivery = {
        FieldText(kase_, "Number_of_Visits"),
        WithoutSeparators(FieldText(kase_, "Frequency_Period")),
        FieldText(kase_, "Frequency_Count"),
        FieldText(kase_, "Duration"),
        FieldText(kase_, "Number_of_Units"),
        WithoutSeparators(FieldText(kase_, "Pattern_Code")),
        WithoutSeparators(FieldText(kase_, "Time_Code"))};
    bool any = false;
    for (const std::string& value : delivery) any = any || !IsEmptyOrZero(value);
    if (!any) return;
    std::string hsd = BeginSegment("HSD");
    AddElement(hsd, "VS");
    for (const std::string& value : delivery) AddElement(hsd, value);
    file_.WriteSegment(Target::StageB, PatientLabel(dm_, "2305"), StripTrailingDelimiters(hsd));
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
    const bool wanted =
        FieldText(carrier_, "EMC Payor Number") == "MC087" ||
        (!dm_.tblClaimsProvider.FieldByName("Medicare Particp Provider").AsBoolean() &&
         !AcceptsAssignment() && base::UpperCaseAscii(FieldText(carrier_, "Type")) == "MEDICARE");
    if (!wanted) return;
    // Payments are stored negative.
    if (!file_.ClaimPatientPaid.IsZero()) WriteAmount("F5", file_.ClaimPatientPaid.Abs().Text());
  }

  // The cost of the purchased services; else the case's lab charges; else
  // the charges of the purchased services.
  void WritePurchasedServiceAmount() {
    for (base::Cents amount :
         {file_.ClaimPurchasedCost, FieldCents(kase_, "Lab Charges"), file_.ClaimPurchasedAmount}) {
      if (!amount.IsZero()) {
        WriteAmount("NE", amount.Text());
        return;
      }
    }
  }

  LoopContext& context_;
  TANSIFile& file_;
  db::TdmOrvaneCurrent& dm_;
  db::Table& kase_;
  db::Table& carrier_;
};

}  // namespace

void WriteClaimHeader(LoopContext& context) { ClaimInformation(context).WriteHeader(); }

void WriteClaimDetails(LoopContext& context) { ClaimInformation(context).WriteDetails(); }

void WriteClaimAmounts(LoopContext& context) { ClaimInformation(context).WriteAmounts(); }

}  // namespace emc::x12
