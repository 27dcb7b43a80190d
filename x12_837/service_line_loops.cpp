#include "x12_837/service_line_loops.h"

#include <optional>
#include <string>
#include <string_view>

#include "practice_db/claim_selection.h"
#include "x12_837/code_sets.h"
#include "x12_837/element_text.h"
#include "x12_837/element_values.h"
#include "x12_837/line_adjudication.h"
#include "x12_837/line_documentation.h"
#include "x12_837/line_provider_loops.h"
#include "x12_837/purchased_service.h"
#include "x12_837/service_line_values.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

using db::Table;

// The line's diagnosis pointers as the components of SV107: at most four,
// empty pointers leaving no gap ("1", "", "3" give "1:3").
std::string DiagnosisPointers(db::DataSet& line) {
  std::string joined;
  for (int n = 1; n <= 8; ++n) joined += FieldText(line, "Diagnosis Pointer " + std::to_string(n));
  std::string components;
  for (char pointer : joined.substr(0, 4)) {
    if (!components.empty()) components.push_back(kComponentSeparator);
    components.push_back(pointer);
  }
  return components;
}

class ServiceLineWriter {
 public:
  explicit ServiceLineWriter(LoopContext& context)
      : context_(context),
        file_(context.file),
        dm_(context.practice),
        line_(dm_.tblTransaction),
        chart_(FieldText(dm_.tblPatient, "Chart Number")),
        procedure_code_(ProcedureCodeForCarrier(
            dm_, FieldText(dm_.tblClaim, context.run.billed_fields().carrier))),
        modifiers_(ModifierComponents(line_)),
        purchase_(PurchaseOfLine(context, procedure_code_)),
        documentation_(ReadLineDocumentation(FieldText(line_, "Documentation"))) {}

  void Write() {
    db::RememberBilledEntry(dm_);
    WriteServiceLoop();
    WriteDrugLoop();
    WriteLineRenderingProvider(context_, chart_);
    WriteLinePurchasedServiceProvider(context_, chart_, purchase_);
    if (context_.run.bills_second_policy()) WriteLineAdjudication(context_, chart_);
  }

 private:
  void Write(std::string_view loop, std::string_view segment) {
    file_.WriteSegment(Target::StageC, LoopLabel(loop, chart_), segment);
  }

  void WriteIfAny(std::string_view loop, const std::optional<std::string>& segment) {
    if (segment) Write(loop, *segment);
  }

  // Loop 2400.
  void WriteServiceLoop() {
    WriteLX();
    WriteSV1();
    AddLineMoney();
    WriteHospiceEmployee();
    WriteServiceDate();
    WriteIfAny("2400", MeasurementSegment(documentation_));
    WriteIfAny("2400", ContractSegment(documentation_));
    WriteLineControlNumber();
    WriteReferringLaboratory();
    if (context_.run.bills_second_policy()) WriteApprovedAmount();
    WriteIfAny("2400", K3Segment(documentation_));
    for (const std::string& nte : NoteSegments(documentation_)) Write("2400", nte);
    if (file_.FacilityState == kFound) WritePurchasedService();
  }

  void WriteLX() {
    ++file_.LineNumber;
    ++file_.ClaimLineCount;
    std::string lx = BeginSegment("LX");
    AddLastElement(lx, std::to_string(file_.LineNumber));
    Write("2400", lx);
  }

  void WriteSV1() {
    std::string qualifier = FieldText(dm_.tblProcedure, "Code_ID_Qualifier");
    if (qualifier.empty()) qualifier = "HC";
    const LineQuantity quantity = QuantityOfLine(line_);
    std::string place = FieldText(line_, "Place of Service");
    if (place == file_.ClaimPlaceOfService) place.clear();
    Table& kase = dm_.tblCase;

    std::string sv1 = BeginSegment("SV1");
    AddElement(sv1, CleanAlphaNumeric(qualifier) + kComponentSeparator +
                        CleanAlphaNumeric(procedure_code_) + modifiers_);
    AddElement(sv1, AmountText(line_.FieldByName("Amount").AsFloat()));
    AddElement(sv1, quantity.unit);
    AddElement(sv1, quantity.quantity);
    AddElement(sv1, CleanAlphaNumeric(place));
    AddElement(sv1, "");
    AddElement(sv1, DiagnosisPointers(line_));
    AddElement(sv1, "");
    AddElement(sv1, FieldText(kase, "Emergency") == "True" ? "Y" : "");
    AddElement(sv1, "");
    AddElement(sv1, FieldText(kase, "EPSDT") == "True" ? "Y" : "");
    AddElement(sv1, FieldText(kase, "Family Planning") == "True" ? "Y" : "");
    Write("2400", StripTrailingDelimiters(sv1));
  }

  void AddLineMoney() {
    const base::Cents amount = FieldCents(line_, "Amount");
    file_.ClaimTotalCharge += amount;
    file_.ClaimPatientPaid += FieldCents(line_, "Guarantor Amount Paid");
    file_.ClaimPrimaryPaid += FieldCents(line_, "Insurance 1 Amount Paid");
    file_.ClaimAllowed += FieldCents(line_, "Allowed Amount");
    if (purchase_.IsPurchasedServiceLine()) {
      file_.ClaimPurchasedCost += FieldCents(dm_.tblProcedure, "Cost of Service/Product");
      file_.ClaimPurchasedAmount += amount;
    }
  }

  // CRC*70: hospice services ("Place of Service" 34) say whether the
  // provider is employed by the hospice.
  void WriteHospiceEmployee() {
    if (FieldText(line_, "Place of Service") != "34") return;
    std::string crc = BeginSegment("CRC");
    AddElement(crc, "70");
    AddElement(crc, dm_.tblClaimsProvider.FieldByName("Hospice_Employee").AsBoolean() ? "Y" : "N");
    AddLastElement(crc, "65");
    Write("2400", crc);
  }

  void WriteServiceDate() {
    const base::Date from = line_.FieldByName("Date From").AsDate();
    const base::Date to_field = line_.FieldByName("Date To").AsDate();
    const std::string from_text = DateCCYYMMDD(from);
    const std::string to_text = DateCCYYMMDD(IsUsableDate(to_field) ? to_field : from);
    std::string dtp = BeginSegment("DTP");
    AddElement(dtp, "472");
    if (from_text == to_text) {
      AddElement(dtp, "D8");
      AddLastElement(dtp, from_text);
    } else {
      AddElement(dtp, "RD8");
      AddLastElement(dtp, from_text + "-" + to_text);
    }
    Write("2400", dtp);
  }

  void WriteLineControlNumber() {
    std::string ref = BeginSegment("REF");
    AddElement(ref, "6R");
    AddLastElement(ref, CleanAlphaNumeric(FieldText(line_, "Entry Number")));
    Write("2400", ref);
  }

  // The facility's ID, when the claim's facility was found. (tblFacility
  // keeps standing on an earlier claim's facility when this claim has
  // none.)
  std::string FacilityId() {
    if (file_.FacilityState != kFound) return {};
    return CleanAlphaNumeric(FieldText(dm_.tblFacility, "ID"));
  }

  // REF*F4: a provider whose "Extra 2" is "LAB:" names the laboratory that
  // performed a purchased service.
  void WriteReferringLaboratory() {
    if (!purchase_.IsPurchaseLine() || FieldText(dm_.tblClaimsProvider, "Extra 2") != "LAB:") return;
    const std::string laboratory = FacilityId();
    if (laboratory.empty()) return;
    std::string ref = BeginSegment("REF");
    AddElement(ref, "F4");
    AddLastElement(ref, laboratory);
    Write("2400", ref);
  }

  void WriteApprovedAmount() {
    const double allowed = line_.FieldByName("Allowed Amount").AsFloat();
    if (FieldText(dm_.tblInsurance, "Type") != "Medicare" || allowed == 0) return;
    std::string amt = BeginSegment("AMT");
    AddElement(amt, "AAE");
    AddLastElement(amt, AmountText(allowed));
    Write("2400", amt);
  }

  // PS1: the line's own purchase, at the facility's ID (PS101 is required,
  // so a facility without ID gives none).
  void WritePurchasedService() {
    if (!purchase_.IsPurchaseByLine()) return;
    const std::string provider_id = FacilityId();
    if (provider_id.empty()) return;
    std::string ps1 = BeginSegment("PS1");
    AddElement(ps1, provider_id);
    AddLastElement(ps1, AmountText(line_.FieldByName("Amount").AsFloat()));
    Write("2400", ps1);
  }

  // Loop 2410: the national drug code of the procedure. Its price (CTP)
  // and prescription number (REF*XZ) exist only inside the loop.
  void WriteDrugLoop() {
    const std::string drug = DrugCode();
    if (drug.empty()) return;
    std::string lin = BeginSegment("LIN");
    AddElement(lin, "");
    AddElement(lin, "N4");
    AddLastElement(lin, drug);
    Write("2410", lin);
    WriteIfAny("2410", DrugPricingSegment(documentation_));
    const std::string prescription =
        TrimBlanks(WithoutSeparators(FieldText(line_, "NDCPrescriptionNumber")));
    if (!prescription.empty()) {
      std::string ref = BeginSegment("REF");
      AddElement(ref, "XZ");
      AddLastElement(ref, prescription);
      Write("2410", ref);
    }
  }

  // The procedure's national drug code, digits and letters only ("12345-
  // 6789-01" is sent as 12345678901); one payer takes "99199" instead.
  std::string DrugCode() {
    const std::string ndc = FieldText(dm_.tblProcedure, "National_Drug_Code");
    if (ndc.empty()) return {};
    if (FieldText(dm_.tblInsurance, "EMC Payor Number") == "00039") return "99199";
    return RemoveBlanks(CleanAlphaNumeric(ndc));
  }

  LoopContext& context_;
  TANSIFile& file_;
  db::TdmOrvaneCurrent& dm_;
  Table& line_;
  const std::string chart_;
  const std::string procedure_code_;
  const std::string modifiers_;
  const LinePurchase purchase_;
  const LineDocumentation documentation_;
};

}  // namespace

void WriteServiceLine(LoopContext& context) { ServiceLineWriter(context).Write(); }

}  // namespace emc::x12
