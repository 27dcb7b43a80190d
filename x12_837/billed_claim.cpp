#include "x12_837/billed_claim.h"

#include "practice_db/claim_selection.h"
#include "x12_837/code_sets.h"
#include "x12_837/element_values.h"
#include "x12_837/provider_identity.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

PersonRecord ReadPerson(db::DataSet& person, int current_year) {
  return PersonRecord{
      FieldText(person, "Chart Number"),   FieldText(person, "EntityType"),
      FieldText(person, "Last Name"),      FieldText(person, "First Name"),
      FieldText(person, "Middle Initial"), FieldText(person, "Street 1"),
      FieldText(person, "Street 2"),       FieldText(person, "City"),
      FieldText(person, "State"),          FieldText(person, "Zip Code"),
      UsableDate(person, "Date of Birth", current_year),
      FieldText(person, "Sex"),            FieldText(person, "Social Security Number"),
      person.FieldByName("Signature on File").AsBoolean(),
  };
}

CarrierRecord ReadCarrier(db::DataSet& carrier) {
  return CarrierRecord{
      FieldText(carrier, "Type"),     FieldText(carrier, "Name"),
      FieldText(carrier, "Plan Name"), FieldText(carrier, "EMC Payor Number"),
      FieldText(carrier, "EMC Sub ID"), FieldText(carrier, "Street 1"),
      FieldText(carrier, "City"),     FieldText(carrier, "State"),
      FieldText(carrier, "Zip Code"), FieldText(carrier, "Practice ID Number"),
      carrier.FieldByName("NPIONLY").AsBoolean(), IsNpiOnlyCarrier(carrier),
  };
}

CaseRecord ReadCase(db::DataSet& kase, const db::PolicySlotFields& policy, int current_year) {
  return CaseRecord{
      FieldText(kase, "Chart Number"),
      kase.FieldByName(policy.accepts_assignment).AsBoolean(),
      FieldText(kase, policy.group),
      FieldText(kase, policy.policy),
      FieldText(kase, policy.relationship),
      FieldText(kase, policy.casualty_claim),
      FieldText(kase, "Insurance_Type_Code"),
      FieldText(kase, "Guarantor"),
      FieldText(kase, "Death Indicator") == "Dead",
      UsableDate(kase, "Date Tot Disability From", current_year),
      ReadsTrue(kase, "Pregnancy Indicator"),
  };
}

CaseDates ReadCaseDates(db::DataSet& kase, int current_year) {
  auto date = [&kase, current_year](std::string_view field) {
    return UsableDate(kase, field, current_year);
  };
  CaseDates dates{
      date("Date First Consulted"),      date("Date Last Seen PCP"),
      date("Date of Injury/Illness"),    std::nullopt,
      date("Date Similar Symptoms"),     date("Last Xray Date"),
      date("Prescription Date"),         date("Date Tot Disability From"),
      date("Date Part Disability From"), date("Date Tot Disability To"),
      date("Date Part Disability To"),   date("Last worked Date"),
      date("Date Unable to Work To"),    date("Hospital Date From"),
      date("Hospital Date To"),          date("Date assumed care"),
      date("Date relinquished care"),
  };
  if (!FieldText(kase, "Date of Manifestation").empty()) {
    dates.manifestation = DateCCYYMMDD(kase.FieldByName("Date of Manifestation").AsDate());
  }
  return dates;
}

CaseDetails ReadCaseDetails(db::DataSet& kase) {
  return CaseDetails{
      FieldText(kase, "EMC Notes"),
      FieldText(kase, "Assignment_Indicator"),
      FieldText(kase, "Related to Accident"),
      FieldText(kase, "Accident State"),
      ReadsTrue(kase, "Related to Employment"),
      FieldText(kase, "Illness Indicator"),
      FieldText(kase, "EPSDT"),
      {FieldText(kase, "EPSDT_Code_1"), FieldText(kase, "EPSDT_Code_2"),
       FieldText(kase, "EPSDT_Code_3")},
      FieldText(kase, "Timely_Filing_Indicator"),
      FieldText(kase, "Report type code"),
      FieldText(kase, "Report transmission code"),
      FieldText(kase, "Attachment Control Number"),
      FieldText(kase, "Service Authorization Exception Code"),
      FieldText(kase, "Mammography_Certification"),
      FieldText(kase, "Medicaid_Referral_Access_Number"),
      FieldText(kase, "Prior Authorization No"),
      FieldText(kase, "Medicaid Original Ref No"),
      FieldText(kase, "CLIA_Number"),
      FieldText(kase, "IDE Number"),
      FieldText(kase, "Demonstration_Code"),
      FieldText(kase, "Nature of Condition"),
      FieldText(kase, "Code_Category"),
      FieldText(kase, "Condition_Indicator"),
      kase.FieldByName("Certification_Code_Applies").AsBoolean(),
      FieldText(kase, "Homebound indicator"),
      FieldCents(kase, "Lab Charges"),
      HomeHealthCare{
          FieldText(kase, "Discipline_Type_Code"),
          FieldText(kase, "Total_Visits_Rendered"),
          FieldText(kase, "Total_Visits_Projected"),
          FieldText(kase, "Number_of_Visits"),
          FieldText(kase, "Frequency_Period"),
          FieldText(kase, "Frequency_Count"),
          FieldText(kase, "Duration"),
          FieldText(kase, "Number_of_Units"),
          FieldText(kase, "Pattern_Code"),
          FieldText(kase, "Time_Code"),
      },
  };
}

ClaimProviderFields ReadClaimProvider(db::DataSet& provider) {
  return ClaimProviderFields{
      ReadsTrue(provider, "Signature on File"),
      FieldText(provider, "Mammography_Cert_Num"),
      FieldText(provider, "CLIA Number"),
      provider.FieldByName("Medicare Particp Provider").AsBoolean(),
  };
}

// The diagnoses of a claim, in the order they are sent.
constexpr std::array<std::string_view, 8> kDiagnosisFields = {
    "Diagnosis Code 1", "Diagnosis Code 2", "Diagnosis Code 3", "Diagnosis Code 4",
    "Diagnosis_Code5",  "Diagnosis_Code6",  "Diagnosis_Code7",  "Diagnosis_Code8"};

// Each diagnosis in the code column of the billed carrier's code set: a
// claim whose carrier is not the one tblInsurance stands on takes the
// first set.
std::array<std::string, 8> ReadDiagnoses(db::TdmOrvaneCurrent& dm, const db::ClaimRunKind& run) {
  db::DataSet& carrier = dm.tblInsurance;
  const std::string column =
      FieldText(carrier, "Code") != FieldText(dm.tblClaim, run.billed_fields().carrier)
          ? std::string("Code 1")
          : std::string(CodeSetColumn(FieldText(carrier, "Diagnosis Code Set")));
  std::array<std::string, 8> codes;
  for (std::size_t n = 0; n < kDiagnosisFields.size(); ++n) {
    const std::string diagnosis = FieldText(dm.tblClaim, kDiagnosisFields[n]);
    if (!diagnosis.empty() && dm.tblDiag.FindKey({diagnosis})) {
      codes[n] = FieldText(dm.tblDiag, column);
    }
  }
  // The builder left tblDiag on the principal diagnosis.
  dm.tblDiag.FindKey({FieldText(dm.tblClaim, "Diagnosis Code 1")});
  return codes;
}

}  // namespace

BilledClaim ReadBilledClaim(db::TdmOrvaneCurrent& practice, const db::ClaimRunKind& run,
                            int current_year, bool facility_found) {
  BilledClaim claim;
  claim.number = db::CurrentClaimNumber(practice);
  claim.case_number = FieldText(practice.tblClaim, "Case Number");
  claim.secondary = run.bills_second_policy();
  claim.patient = ReadPerson(practice.tblPatient, current_year);
  claim.insured = ReadPerson(practice.tblInsured, current_year);
  claim.carrier = ReadCarrier(practice.tblInsurance);
  claim.kase = ReadCase(practice.tblCase, run.billed_fields(), current_year);
  const std::string& guarantor = claim.kase.guarantor;
  if (!guarantor.empty() && guarantor != claim.patient.chart &&
      practice.tblGuarantor.FindKey({guarantor})) {
    claim.guarantor = ReadPerson(practice.tblGuarantor, current_year);
  }

  claim.frequency_type = FieldText(practice.tblClaim, "Frequency_Type");
  claim.place_of_service = FieldText(practice.tblTransaction, "Place of Service");
  claim.chiropractic = FieldText(practice.tblPractice, "Practice Type") == "Chiropractic";
  claim.provider = ReadClaimProvider(practice.tblClaimsProvider);
  claim.case_provider_signed =
      practice.tblCaseProvider.FieldByName("Signature on File").AsBoolean();
  if (facility_found) {
    claim.facility_mammography_certification =
        FieldText(practice.tblFacility, "Mammography_Certification");
  }
  claim.details = ReadCaseDetails(practice.tblCase);
  claim.dates = ReadCaseDates(practice.tblCase, current_year);
  claim.ambulance = ReadAmbulanceRecord(practice);
  claim.diagnoses = ReadDiagnoses(practice, run);
  return claim;
}

}  // namespace emc::x12
