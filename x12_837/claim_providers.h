// The providers a claim names, as loops 2310A to 2310E write them: read
// once, where the claim file builder has found their records, into plain
// values. The loop writers that take them read no data set, so they can be
// tried on a value made in a test, without a practice database.
//
// Only the providers whose loops the claim gets are read, and of the
// carrier's numbers (tblPINS, provider_numbers.h) only those that the loop
// sends to the billed carrier: an NPI-only carrier (IsNpiOnlyCarrier) takes
// no number of a referring provider or a facility, and takes the rendering
// provider's number as stored instead of its secondary identifier.
//
// Fields are kept as stored.

#pragma once

#include <optional>
#include <string>

#include "practice_db/practice_data.h"
#include "x12_837/billing_provider_loops.h"
#include "x12_837/provider_identity.h"

namespace emc::x12 {

// 2310A: the case's "Referring Provider" (tblRefProvider).
struct ReferringProvider {
  ProviderIdentity identity;
  std::string extra_2;         // "Extra 2": its taxonomy code, as typed
  std::string upin;            // "UPIN"
  std::string license_number;  // "License Number"
  // "Pin_Qualifier" and "Pin Number" of its "R" row; empty without one.
  ProviderSecondaryId number;
};

// 2310B: the claim's "Provider" (tblClaimsProvider).
struct RenderingProvider {
  ProviderIdentity identity;
  std::string taxonomy_code;  // "Taxonomy_Code"
  // The run's receiver (tblEMCReceiverX12) bills as a group practice.
  bool group_practice = false;
  // SelectProviderSecondaryID; for an NPI-only carrier "Pin_Qualifier" and
  // "Pin Number" of the provider's "P" row as stored.
  ProviderSecondaryId number;
};

// 2310C and 2310D: the claim's "Facility" (tblFacility).
struct ClaimFacility {
  std::string name;            // "Name"
  std::string street_1;        // "Street 1"
  std::string city;            // "City"
  std::string state;           // "State"
  std::string zip;             // "Zip Code"
  std::string type;            // "Type": "Laboratory", "Miscellaneous", ...
  std::string entity_id_code;  // "Entity_ID_Code"
  std::string npi;             // "National Provider Identifier"
  std::string identifier;      // "Identifier"
  bool purchases = false;      // "Purchased_Services": it buys for the practice
  ProviderSecondaryId number;  // of its "F" row, as for a referring provider
  // The numbers sent in the place of a missing "F" row, in this order: the
  // case's and the claim provider's "Care_Plan_Oversight_Number", the
  // case's "Hospice_Number".
  std::string case_oversight_number;
  std::string provider_oversight_number;
  std::string hospice_number;
};

// 2310E: the case's "Supervising Provider", or its "Primary Care Provider"
// when it names none (tblPCProvider).
struct SupervisingProvider {
  ProviderIdentity identity;
  std::string upin;  // "UPIN"
};

struct ClaimProviders {
  std::optional<ReferringProvider> referring;
  std::optional<RenderingProvider> rendering;
  std::optional<ClaimFacility> facility;
  std::optional<SupervisingProvider> supervising;
};

// Which of the loops the claim gets, as the builder decided.
struct ProviderLoopsOfClaim {
  bool referring = false;
  bool rendering = false;
  bool facility = false;
  bool supervising = false;
};

// The providers of `loops` from the records the builder stood tblInsurance,
// tblCase, tblRefProvider, tblClaimsProvider, tblFacility and tblPCProvider
// on; npi_only_carrier: IsNpiOnlyCarrier of the billed carrier. Reading the
// rendering provider's secondary identifier may write it back to tblPINS
// (SelectProviderSecondaryID).
ClaimProviders ReadClaimProviders(db::TdmOrvaneCurrent& practice,
                                  const ProviderLoopsOfClaim& loops, bool npi_only_carrier);

}  // namespace emc::x12
