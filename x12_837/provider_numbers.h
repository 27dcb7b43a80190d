// The numbers that carriers gave the practice's providers, the referring
// providers and the facilities: "qzpins.adt" (tblPINS), one row per
// carrier, number holder and kind of holder.
//
// "Type" names the kind of holder: "P" a provider of the practice
// (tblClaimsProvider), "R" a referring or supervising provider
// (tblRefProvider), "F" a facility (tblFacility). The three keep their codes
// in different tables, so one code may name a provider and a referring
// provider at once, and the key (carrier, holder code) alone can find the
// row of the wrong kind. Every look-up therefore names the kind, and a
// write-back edits only the row of the kind it looked up.

#pragma once

#include <string>
#include <string_view>

#include "practice_db/practice_data.h"

namespace emc::x12 {

enum class NumberHolder : char {
  kProvider = 'P',
  kReferringProvider = 'R',
  kFacility = 'F',
};

// Stands tblPINS on the row of `kind` for the billed carrier (tblInsurance
// "Code") and `holder_code` while it lives: the first such row in the order
// of its index ("IDXINSPROV"). An edit that was not posted is cancelled when
// the object ends.
class PinsRow {
 public:
  PinsRow(db::TdmOrvaneCurrent& practice, NumberHolder kind, std::string_view holder_code);
  ~PinsRow();
  PinsRow(const PinsRow&) = delete;
  PinsRow& operator=(const PinsRow&) = delete;

  bool found() const { return found_; }
  // The field of the row as stored; "" when there is no row.
  std::string Get(std::string_view field);
  // The row found, for a write-back.
  db::Table& table() { return pins_; }

 private:
  db::Table& pins_;
  bool found_ = false;
};

}  // namespace emc::x12
