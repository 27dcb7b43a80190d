#include "x12_837/code_sets.h"

namespace emc::x12 {

std::string_view CodeSetColumn(std::string_view code_set) {
  if (code_set == "2") return "Code 2";
  if (code_set == "3") return "Code 3";
  return "Code 1";
}

std::string ProcedureCodeForCarrier(db::TdmOrvaneCurrent& practice,
                                    std::string_view carrier_code) {
  std::string_view column = "Code 1";
  if (practice.tblInsurance.FieldByName("Code").AsString() == carrier_code) {
    column = CodeSetColumn(practice.tblInsurance.FieldByName("Procedure Code Set").AsString());
  }
  return practice.tblProcedure.FieldByName(column).AsString().substr(0, 5);
}

}  // namespace emc::x12
