/*
 * Reads, from the practice's data sets, the providers of the loops that ProviderLoopsOfClaim
 * selects into a ClaimProviders value, so that the loop writer reads no data set.
 * ReadClaimProviders fills only the selected slots. With `npi_only`, the referring provider and
 * facility get no carrier number, and the rendering provider's number comes from its PINS row
 * instead of SelectProviderSecondaryID.
 */
#include "x12_837/claim_providers.h"

#include "x12_837/element_values.h"
#include "x12_837/provider_numbers.h"

namespace emc::x12 {

namespace {

// The PINS row of `kind`, found by the holder's "Code", gives qualifier and number as stored, with
// no cleaning here.
ProviderSecondaryId ReadCarrierNumber(db::TdmOrvaneCurrent& dm, NumberHolder kind,
                                      db::DataSet& holder) {
  PinsRow row(dm, kind, FieldText(holder, "Code"));
  return ProviderSecondaryId{row.Get("Pin_Qualifier"), row.Get("Pin Number")};
}

ReferringProvider ReadReferring(db::TdmOrvaneCurrent& dm, bool npi_only) {
  db::Table& referring = dm.tblRefProvider;
  ReferringProvider provider{
      ReadProviderIdentity(referring),
      FieldText(referring, "Extra 2"),
      FieldText(referring, "UPIN"),
      FieldText(referring, "License Number"),
      {},
  };
  // Left empty for NPI-only carriers, since the 2310A writer returns before any secondary REF.
  if (!npi_only) {
    provider.number = ReadCarrierNumber(dm, NumberHolder::kReferringProvider, referring);
  }
  return provider;
}

RenderingProvider ReadRendering(db::TdmOrvaneCurrent& dm, bool npi_only) {
  db::Table& rendering = dm.tblClaimsProvider;
  RenderingProvider provider{
      ReadProviderIdentity(rendering),
      FieldText(rendering, "Taxonomy_Code"),
      dm.tblEMCReceiverX12.FieldByName("GroupPractice").AsBoolean(),
      {},
  };
  // The two branches differ: NPI-only takes the stored row, which the writer sends as is;
  // otherwise the writer maps the selected qualifier to one loop 2310B takes.
  provider.number = npi_only ? ReadCarrierNumber(dm, NumberHolder::kProvider, rendering)
                             : SelectProviderSecondaryID(dm, false, false);
  return provider;
}

ClaimFacility ReadFacility(db::TdmOrvaneCurrent& dm, bool npi_only) {
  db::Table& facility = dm.tblFacility;
  ClaimFacility place{
      FieldText(facility, "Name"),
      FieldText(facility, "Street 1"),
      FieldText(facility, "City"),
      FieldText(facility, "State"),
      FieldText(facility, "Zip Code"),
      FieldText(facility, "Type"),
      FieldText(facility, "Entity_ID_Code"),
      FieldText(facility, "National Provider Identifier"),
      FieldText(facility, "Identifier"),
      facility.FieldByName("Purchased_Services").AsBoolean(),
      {},
      FieldText(dm.tblCase, "Care_Plan_Oversight_Number"),
      FieldText(dm.tblClaimsProvider, "Care_Plan_Oversight_Number"),
      FieldText(dm.tblCase, "Hospice_Number"),
  };
  // The oversight and hospice fallbacks are read above regardless of `npi_only`.
  if (!npi_only) place.number = ReadCarrierNumber(dm, NumberHolder::kFacility, facility);
  return place;
}

}  // namespace

ClaimProviders ReadClaimProviders(db::TdmOrvaneCurrent& practice,
                                  const ProviderLoopsOfClaim& loops, bool npi_only) {
  ClaimProviders providers;
  if (loops.referring) providers.referring = ReadReferring(practice, npi_only);
  if (loops.rendering) providers.rendering = ReadRendering(practice, npi_only);
  if (loops.facility) providers.facility = ReadFacility(practice, npi_only);
  // The supervising provider has no PINS lookup; its only secondary number is the "UPIN".
  if (loops.supervising) {
    db::Table& supervising = practice.tblPCProvider;
    providers.supervising =
        SupervisingProvider{ReadProviderIdentity(supervising), FieldText(supervising, "UPIN")};
  }
  return providers;
}

}  // namespace emc::x12
