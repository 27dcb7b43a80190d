// A claim as a run bills it: the values of the claim's records that the
// subscriber, patient and claim information loops write, read once, where
// the claim file builder has found the records, into plain values. The loop writers that
// take a BilledClaim read no data set, so they can be tried on a value made
// in a test, without a practice database.
//
// Dates are kept as the claim file writes them ("yyyymmdd") when they are
// usable dates (IsUsableDate), else as "".

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/cents.h"
#include "practice_db/claim_run_kind.h"
#include "practice_db/practice_data.h"
#include "x12_837/ambulance_segments.h"

namespace emc::x12 {

// A patient, an insured or a guarantor (a record of "qzpat").
struct PersonRecord {
  std::string chart;           // "Chart Number"
  std::string entity_type;     // "EntityType": "2" an organisation, else a person
  std::string last_name;       // "Last Name"
  std::string first_name;      // "First Name"
  std::string middle_initial;  // "Middle Initial"
  std::string street_1;        // "Street 1"
  std::string street_2;        // "Street 2"
  std::string city;            // "City"
  std::string state;           // "State"
  std::string zip;             // "Zip Code"
  std::string birth_date;      // "Date of Birth"
  std::string sex;             // "Sex"
  std::string ssn;             // "Social Security Number"
  bool signature_on_file = false;  // "Signature on File"

  // An empty "EntityType" of an older record is a person too.
  bool IsOrganisation() const { return entity_type == "2"; }
};

// The billed carrier (tblInsurance).
struct CarrierRecord {
  std::string type;          // "Type": "Medicare", ...
  std::string name;          // "Name"
  std::string plan_name;     // "Plan Name"
  std::string payer_number;  // "EMC Payor Number"
  std::string sub_id;        // "EMC Sub ID"
  std::string street_1;      // "Street 1"
  std::string city;          // "City"
  std::string state;         // "State"
  std::string zip;           // "Zip Code"
  std::string practice_id;   // "Practice ID Number"
  bool marked_npi_only = false;  // "NPIONLY" is set
  bool npi_only = false;     // IsNpiOnlyCarrier (provider_identity.h)
};

// The case (tblCase): its fields of the billed policy and the patient's
// state.
struct CaseRecord {
  std::string chart;                // "Chart Number"
  bool accepts_assignment = false;  // "Accept Assignment #n"
  std::string group;                // "Group Number #n" of the billed policy
  std::string policy;               // "Policy Number #n"
  std::string relationship;         // "Insured Relationship Code #n"
  std::string casualty_claim;       // "PC Claim Number n"
  std::string insurance_type_code;  // "Insurance_Type_Code"
  std::string guarantor;            // "Guarantor", a chart number
  bool deceased = false;            // "Death Indicator" is "Dead"
  std::string death_date;           // "Date Tot Disability From"
  bool pregnant = false;            // "Pregnancy Indicator"
};

// The case's dates that loop 2300 sends.
struct CaseDates {
  std::string first_consulted;          // "Date First Consulted"
  std::string last_seen;                // "Date Last Seen PCP"
  std::string injury;                   // "Date of Injury/Illness"
  // "Date of Manifestation" whenever the case holds one, usable or not.
  std::optional<std::string> manifestation;
  std::string similar_symptoms;         // "Date Similar Symptoms"
  std::string last_xray;                // "Last Xray Date"
  std::string prescription;             // "Prescription Date"
  std::string total_disability_from;    // "Date Tot Disability From"
  std::string partial_disability_from;  // "Date Part Disability From"
  std::string total_disability_to;      // "Date Tot Disability To"
  std::string partial_disability_to;    // "Date Part Disability To"
  std::string last_worked;              // "Last worked Date"
  std::string unable_to_work_to;        // "Date Unable to Work To"
  std::string hospital_from;            // "Hospital Date From"
  std::string hospital_to;              // "Hospital Date To"
  std::string assumed_care;             // "Date assumed care"
  std::string relinquished_care;        // "Date relinquished care"
};

// The case's home health care plan (loop 2305).
struct HomeHealthCare {
  std::string discipline;        // "Discipline_Type_Code"
  std::string visits_rendered;   // "Total_Visits_Rendered"
  std::string visits_projected;  // "Total_Visits_Projected"
  std::string visits;            // "Number_of_Visits"
  std::string frequency_period;  // "Frequency_Period"
  std::string frequency_count;   // "Frequency_Count"
  std::string duration;          // "Duration"
  std::string units;             // "Number_of_Units"
  std::string pattern_code;      // "Pattern_Code"
  std::string time_code;         // "Time_Code"
};

// The rest of the case's fields that loop 2300 sends, as stored. Logicals
// that the loop tells apart from an empty field ("EPSDT", "Homebound
// indicator") keep their text: "True", "False" or "".
struct CaseDetails {
  std::string emc_notes;                  // "EMC Notes" (claim_notes.h)
  std::string assignment_indicator;       // "Assignment_Indicator"
  std::string accident;                   // "Related to Accident": "Yes", "Auto", "No"
  std::string accident_state;             // "Accident State"
  bool employment = false;                // "Related to Employment" reads "True"
  std::string illness_indicator;          // "Illness Indicator"
  std::string epsdt;                      // "EPSDT"
  std::array<std::string, 3> epsdt_codes;  // "EPSDT_Code_1" to "EPSDT_Code_3"
  std::string timely_filing;              // "Timely_Filing_Indicator"
  std::string report_type;                // "Report type code"
  std::string report_transmission;        // "Report transmission code"
  std::string attachment_control_number;  // "Attachment Control Number"
  std::string authorization_exception;    // "Service Authorization Exception Code"
  std::string mammography_certification;  // "Mammography_Certification"
  std::string medicaid_referral;          // "Medicaid_Referral_Access_Number"
  std::string prior_authorization;        // "Prior Authorization No"
  std::string original_reference;         // "Medicaid Original Ref No"
  std::string clia_number;                // "CLIA_Number"
  std::string ide_number;                 // "IDE Number"
  std::string demonstration_code;         // "Demonstration_Code"
  std::string nature_of_condition;        // "Nature of Condition"
  std::string code_category;              // "Code_Category"
  std::string condition_indicator;        // "Condition_Indicator"
  bool certification_applies = false;     // "Certification_Code_Applies"
  std::string homebound;                  // "Homebound indicator"
  base::Cents lab_charges;                // "Lab Charges"
  HomeHealthCare home_health;
};

// The claim's "Provider" (tblClaimsProvider), as loop 2300 sends it.
struct ClaimProviderFields {
  bool signature_on_file = false;          // "Signature on File" reads "True"
  std::string mammography_certification;   // "Mammography_Cert_Num"
  std::string clia_number;                 // "CLIA Number"
  bool medicare_participant = false;       // "Medicare Particp Provider"
};

struct BilledClaim {
  std::int64_t number = 0;   // "Claim Number"
  std::string case_number;   // "Case Number" of the claim, as stored
  bool secondary = false;    // the run bills the case's second policy
  PersonRecord patient;
  PersonRecord insured;      // holder of the billed policy
  // The guarantor the case names, when that is not the patient and the
  // record exists.
  std::optional<PersonRecord> guarantor;
  CarrierRecord carrier;
  CaseRecord kase;

  std::string frequency_type;    // the claim's "Frequency_Type"
  std::string place_of_service;  // "Place of Service" of the claim's first line
  bool chiropractic = false;     // the practice's "Practice Type" is "Chiropractic"
  ClaimProviderFields provider;
  // The case's assigned provider (tblCaseProvider) signed for the patient.
  bool case_provider_signed = false;
  // "Mammography_Certification" of the claim's facility; "" without one.
  std::string facility_mammography_certification;
  CaseDetails details;
  CaseDates dates;
  std::optional<AmbulanceRecord> ambulance;
  // "Diagnosis Code 1", "Diagnosis Code 2" to "Diagnosis_Code8" of the
  // claim as the billed carrier's code set has them (tblDiag, code_sets.h);
  // "" for none and for one that tblDiag does not hold.
  std::array<std::string, 8> diagnoses;
};

// The claim tblClaim stands on, from the records the builder stood
// tblTransaction (the claim's first line), tblPatient, tblCase, tblInsured,
// tblInsurance, tblClaimsProvider, tblCaseProvider and, when
// facility_found, tblFacility on; tblGuarantor, tblDiag (left on the
// principal diagnosis) and the ambulance record are looked up here.
// Two-digit years of text dates take the century that current_year gives
// them.
BilledClaim ReadBilledClaim(db::TdmOrvaneCurrent& practice, const db::ClaimRunKind& run,
                            int current_year, bool facility_found);

}  // namespace emc::x12
