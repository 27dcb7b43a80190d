/*
 * Decides, for one service line, whether its service is purchased: from the facility's flag, the
 * procedure's flag and the line's first three modifiers. The builder must have positioned
 * tblFacility, tblTransaction and tblProcedure first.
 */
#include "x12_837/purchased_service.h"

#include <string>

#include "base/ascii_text.h"

namespace emc::x12 {

bool FacilityPurchases(LoopContext& context) {
  return context.file.FacilityState == kFound &&
         context.practice.tblFacility.FieldByName("Purchased_Services").AsBoolean();
}

LinePurchase PurchaseOfLine(LoopContext& context, std::string_view procedure_code) {
  db::Table& line = context.practice.tblTransaction;
  LinePurchase purchase;
  const std::string place = line.FieldByName("Place of Service").AsString();
  purchase.excluded = (procedure_code == "99000" || procedure_code == "36415") &&
                      (place == "11" || place == "12");
  purchase.facility_purchases = FacilityPurchases(context);
  // facility_purchases is set before this return, so an excluded line still reports the facility's
  // flag while by_itself stays false.
  if (purchase.excluded) return purchase;

  bool by_itself = context.practice.tblProcedure.FieldByName("Purchased Service").AsBoolean();
  // "Modifier 4" does not mark a purchase.
  for (const char* field : {"Modifier 1", "Modifier 2", "Modifier 3"}) {
    const std::string modifier = base::UpperCaseAscii(line.FieldByName(field).AsString());
    // Example: modifier "wu" upper-cases to "WU" and marks the line; "9" alone does not.
    if (modifier.starts_with("WU") || modifier.starts_with("90")) by_itself = true;
  }
  purchase.by_itself = by_itself;
  return purchase;
}

}  // namespace emc::x12
