// The boxes of the tracker's "Claim Information" page and the columns of its
// "Transaction Information" grid: which field each shows, what it takes,
// and how a typed text is checked before it is written.
//
// The per-claim table keeps six adjustment groups; the page shows and
// writes the first five only.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace emc::remittance {

enum class BoxKind {
  kText,    // written as typed (cut to the field's size)
  kAmount,  // money: a number, kept to the cent
  kNumber,  // a rate or a count of units: a number
  kDate,    // "mm/dd/yyyy", or "mm/dd/yy" with the century window from 1950
};

struct ClaimBox {
  std::string name;     // "edInsPaid", "ed2Reason3"
  std::string caption;  // "Insurance Paid:"; "" for the boxes of an adjustment row
  std::string field;    // "Payer Amount Paid", "2 Reason Code 3"
  BoxKind kind = BoxKind::kText;
  int max_length = 0;   // characters a person may type; 0 for no limit
};

// Every box of the page, in page order: the value boxes, the remark codes,
// then per group its code and six rows of reason, amount and units.
const std::vector<ClaimBox>& ClaimBoxes();
const ClaimBox* FindClaimBox(std::string_view name);

// The grid's columns: the line table's fields with their display widths.
struct GridColumn {
  std::string field;
  int width = 0;
  BoxKind kind = BoxKind::kText;
  bool read_only = false;  // the claim number, "Unique ID" and "Did Edit" are the program's
};
const std::vector<GridColumn>& TransactionColumns();
const GridColumn* FindTransactionColumn(std::string_view field);

// The value `text` gives a field of `kind`: null for an empty text, else the
// checked value. nullopt when the text is not a number (or date).
std::optional<db::Value> BoxValue(BoxKind kind, std::string_view text);

// "\"12x\" in Insurance Paid is not a number.  Please enter a number and
// save again." (or "... is not a date ..."), naming the box by `label`.
std::string NotANumberMessage(BoxKind kind, std::string_view label, std::string_view text);

// The text a box shows for a stored value: amounts with two decimals when
// they have cents, dates as "mm/dd/yyyy", others as the field reads.
std::string BoxText(BoxKind kind, const db::Field& field);

}  // namespace emc::remittance
