// The loops that open every transaction set: 1000A (submitter name and
// contact), 1000B (receiver), 2000A (billing provider level and specialty),
// 2010AA (billing provider) and, for Illinois Medicaid, 2010AB (pay-to
// provider); and the choice of a provider's secondary identifier for a
// carrier, which the rendering provider loop uses too.
//
// The claim file builder calls WriteBillingProviderLoops right after GS, ST,
// BHT and REF*87, with the data sets on the claim that opens the set:
//
//   tblEMCReceivers    the claim's receiver ("EMC Receiver 1", or 2 in a
//                      secondary run); its "Entity_Type" "2" means the
//                      practice submits and bills, anything else the provider
//   tblEMCReceiverX12  the run's receiver
//   tblClaimsProvider  the claim's provider
//   tblPractice        the practice record
//   tblBSPractice      the billing service, when its "Practice Name" is set
//   tblInsurance       the claim's carrier
//   TANSIFile::GroupNPI  the NPI of the provider's group (may be empty)
//
// Every segment goes to MainFile behind the header label of its loop
// ("Loop1000A" ... "Loop2010AB") and counts in SegmentCount. Nothing here
// stops the run: a missing value leaves an element empty or a REF or PRV
// out.
//
// Provider numbers. "qzpins.adt" (tblPINS) keeps one row per carrier,
// number holder and kind: "Type" "P" for the practice's providers, "R" for
// referring providers, "F" for facilities. A referring provider or a
// facility may carry the same code as a provider, so the look-ups here read
// and write only the "P" row of the carrier and provider (provider_numbers.h).
//
// Taxonomy tables. The group taxonomy ("qzGroupTaxonomy.adt") and the dual
// taxonomy ("qzDualTaxonomy.adt") free tables beside the dictionary are read
// through the data module's qryDualTaxonomy with the carrier code bound as a
// parameter.

#pragma once

#include <string>

#include "practice_db/practice_data.h"
#include "x12_837/loop_context.h"

namespace emc::x12 {

// Loops 1000A, 1000B, 2000A, 2010AA and, when it applies, 2010AB.
void WriteBillingProviderLoops(LoopContext& context);

// A reference qualifier and identifier, e.g. {"1C", "A12345"}.
struct ProviderSecondaryId {
  std::string qualifier;
  std::string identifier;
};

// The secondary identifier of tblClaimsProvider for tblInsurance.
//
// The group form (group_mode on and the claim receiver's "GroupPractice"
// "True") takes the tblPINS row's "Group ID" and "Group_Qualifier", the
// individual form its "Pin Number" and "Pin_Qualifier". What is missing
// comes from the carrier's "Type" (qualifier, and the provider's PIN or
// group ID field of that type) when the practice option
// "Auto_Calc_Blank_Pin_Qualifiers" is on, which also writes the result back
// into the provider's tblPINS row. With biller_code_allowed and the option
// on, a carrier "Biller_Code" wins with qualifier "LU". The qualifier comes
// back upper-cased.
ProviderSecondaryId SelectProviderSecondaryID(db::TdmOrvaneCurrent& practice,
                                              bool group_mode, bool biller_code_allowed);

// "Group_Qualifier" and "Group ID" of the provider's tblPINS row for the
// carrier, both as stored; empty when there is no row.
ProviderSecondaryId SelectPinsGroupID(db::TdmOrvaneCurrent& practice);

}  // namespace emc::x12
