#include "x12_837/billed_claim.h"

#include "practice_db/claim_selection.h"
#include "x12_837/element_values.h"
#include "x12_837/provider_identity.h"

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

}  // namespace

BilledClaim ReadBilledClaim(db::TdmOrvaneCurrent& practice, const db::ClaimRunKind& run,
                            int current_year) {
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
  return claim;
}

}  // namespace emc::x12
