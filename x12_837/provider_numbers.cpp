#include "x12_837/provider_numbers.h"

namespace emc::x12 {

PinsRow::PinsRow(db::TdmOrvaneCurrent& practice, NumberHolder kind, std::string_view holder_code)
    : pins_(practice.tblPINS) {
  pins_.SetFilter(std::string("Type = '") + static_cast<char>(kind) + "'");
  pins_.SetFiltered(true);
  found_ = pins_.FindKey(
      {practice.tblInsurance.FieldByName("Code").AsString(), std::string(holder_code)});
}

PinsRow::~PinsRow() {
  if (pins_.state() == db::DataSetState::kEdit) pins_.Cancel();
  pins_.SetFiltered(false);
  pins_.SetFilter("");
}

std::string PinsRow::Get(std::string_view field) {
  return found_ ? pins_.FieldByName(field).AsString() : std::string();
}

}  // namespace emc::x12
