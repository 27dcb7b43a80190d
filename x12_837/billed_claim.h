// A claim as a run bills it: the values of the claim's records that the
// subscriber and patient loops write, read once, where the claim file
// builder has found the records, into plain values. The loop writers that
// take a BilledClaim read no data set, so they can be tried on a value made
// in a test, without a practice database.
//
// Dates are kept as the claim file writes them ("yyyymmdd") when they are
// usable dates (IsUsableDate), else as "".

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "practice_db/claim_run_kind.h"
#include "practice_db/practice_data.h"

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
};

// The claim tblClaim stands on, from the records the builder stood
// tblPatient, tblCase, tblInsured and tblInsurance on; tblGuarantor is
// looked up here. Two-digit years of text dates take the century that
// current_year gives them.
BilledClaim ReadBilledClaim(db::TdmOrvaneCurrent& practice, const db::ClaimRunKind& run,
                            int current_year);

}  // namespace emc::x12
