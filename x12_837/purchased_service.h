// Purchased services: services that another party (a laboratory, an
// imaging centre) performed and the practice bought and bills. A service
// counts as purchased when the claim's facility buys for the practice, or
// when the line itself says so.
//
// The tests read the data sets the claim file builder positioned:
// tblFacility (meaningful only while TANSIFile::FacilityState is "Found"),
// tblTransaction on the line and tblProcedure on its procedure.

#pragma once

#include <string_view>

#include "x12_837/loop_context.h"

namespace emc::x12 {

// The claim's facility buys services for the practice: it was found and
// its "Purchased_Services" is set. (Loops 2310C and 2420B.)
bool FacilityPurchases(LoopContext& context);

// What the purchase tests of one service line found.
struct LinePurchase {
  // Venipuncture ("36415") and specimen handling ("99000") in the office
  // ("Place of Service" "11" or "12") are never purchased.
  bool excluded = false;
  bool facility_purchases = false;
  // Not excluded, and the procedure's "Purchased Service" is set or one of
  // "Modifier 1" to "Modifier 3" begins with "WU" or "90".
  bool by_itself = false;

  // The line's money counts in the claim's purchased-service totals.
  bool IsPurchasedServiceLine() const { return !excluded && (by_itself || facility_purchases); }
  // The line names the laboratory (REF F4) and the purchased service
  // provider (loop 2420B).
  bool IsPurchaseLine() const { return facility_purchases || by_itself; }
  // The line carries its own purchase (PS1).
  bool IsPurchaseByLine() const { return by_itself; }
};

// The tests for the line on which tblTransaction stands; `procedure_code`
// is the line's code as the claim sends it.
LinePurchase PurchaseOfLine(LoopContext& context, std::string_view procedure_code);

}  // namespace emc::x12
