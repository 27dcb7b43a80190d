/*
 * Builds one CAS segment from a remittance row's adjustment group by reading fields named by a
 * prefix, a field name and a reason number. After the group code it writes six reason, amount and
 * units triples, whether or not each one is filled.
 */
#include "x12_837/adjustment_segment.h"

#include "x12_837/element_text.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

constexpr int kReasonsPerGroup = 6;

std::string FieldName(std::string_view prefix, std::string_view field, int n = 0) {
  std::string name = std::string(prefix) + std::string(field);
  // Number 0 leaves the name unnumbered, as for "Group Code"; with prefix "2 " and 3 it gives "2
  // Amount 3".
  if (n > 0) name += " " + std::to_string(n);
  return name;
}

}  // namespace

std::optional<std::string> AdjustmentSegment(db::DataSet& row, std::string_view prefix) {
  const std::string group_code =
      WithoutSeparators(row.FieldByName(FieldName(prefix, "Group Code")).AsString());
  const std::string first_reason =
      WithoutSeparators(row.FieldByName(FieldName(prefix, "Reason Code", 1)).AsString());
  if (TrimBlanks(group_code).empty() || TrimBlanks(first_reason).empty()) return std::nullopt;

  std::string cas = BeginSegment("CAS");
  AddElement(cas, group_code);
  for (int n = 1; n <= kReasonsPerGroup; ++n) {
    const db::Field amount = row.FieldByName(FieldName(prefix, "Amount", n));
    const db::Field units = row.FieldByName(FieldName(prefix, "Units", n));
    AddElement(cas, WithoutSeparators(row.FieldByName(FieldName(prefix, "Reason Code", n)).AsString()));
    if (n == 1) {
      AddElement(cas, AmountText(amount.AsFloat()));
      AddElement(cas, units.AsString());
    } else {
      AddElement(cas, amount.AsFloat() == 0 ? std::string() : AmountText(amount.AsFloat()));
      AddElement(cas, units.AsFloat() == 0 ? std::string() : units.AsString());
    }
  }
  // Unfilled later triples leave empty elements at the end, and stripping them makes a group with
  // one reason end at its last filled element.
  return StripTrailingDelimiters(TrimBlanks(cas));
}

}  // namespace emc::x12
