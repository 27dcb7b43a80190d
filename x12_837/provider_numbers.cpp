#include "x12_837/provider_numbers.h"

namespace emc::x12 {

PinsRow::PinsRow(db::TdmOrvaneCurrent& practice, NumberHolder kind, std::string_view holder_code)
    : pins_(practice.tblPINS) {
  // The rows of one carrier and holder code are few: the search walks them
  // for the kind rather than filter the table, which would make every
  // look-up read again what the claims before it read.
  const std::vector<db::Value> key{practice.tblInsurance.FieldByName("Code").AsString(),
                                   std::string(holder_code)};
  const std::string type(1, static_cast<char>(kind));
  found_ = pins_.FindKey(key);
  while (found_ && pins_.FieldByName("Type").AsString() != type) {
    pins_.Next();
    found_ = pins_.AtKey(key);
  }
}

PinsRow::~PinsRow() {
  if (pins_.state() == db::DataSetState::kEdit) pins_.Cancel();
}

std::string PinsRow::Get(std::string_view field) {
  return found_ ? pins_.FieldByName(field).AsString() : std::string();
}

}  // namespace emc::x12
