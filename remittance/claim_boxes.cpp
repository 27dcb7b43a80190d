#include "remittance/claim_boxes.h"


#include "remittance/amount_text.h"

namespace emc::remittance {

namespace {

constexpr int kShownGroups = 5;
constexpr int kReasonsPerGroup = 6;

std::vector<ClaimBox> MakeClaimBoxes() {
  std::vector<ClaimBox> boxes{
      {"edAdjDate", "Adjudication Date:", "Adjudication Date", BoxKind::kDate, 10},
      {"edInsPaid", "Insurance Paid:", "Payer Amount Paid", BoxKind::kAmount, 0},
      {"edCoverage", "Coverage Amount:", "Coverage Amount", BoxKind::kAmount, 0},
      {"edPatResp", "Patient Responsible:", "Patient Responsible", BoxKind::kAmount, 0},
      {"edPaid", "Patient Paid:", "Patient Amount Paid", BoxKind::kAmount, 0},
      {"edESRDPaid", "ESRD Paid:", "ESRD Paid", BoxKind::kAmount, 0},
      {"edDiscount", "Discount:", "Discount Amount", BoxKind::kAmount, 0},
      {"edPerDay", "Per Day Limit:", "Per Day Limit", BoxKind::kAmount, 0},
      {"edTax", "Tax:", "Tax", BoxKind::kAmount, 0},
      {"edPreTax", "Pre-Tax Claim:", "Pre-Tax Claim Total", BoxKind::kAmount, 0},
      {"edHCPCS", "HCPCS Payable:", "HCPCS Payable", BoxKind::kAmount, 0},
      {"edProComponent", "Professional Component Billed:", "Professional Component Billed",
       BoxKind::kAmount, 0},
      {"edReimburse", "Reimbursement Rate %:", "Reimbursement Rate", BoxKind::kNumber, 0},
  };
  for (int n = 1; n <= 5; ++n) {
    const std::string number = std::to_string(n);
    boxes.push_back({"edRemark" + number, "Remark Code " + number + ":", "Remark Code " + number,
                     BoxKind::kText, 30});
  }
  for (int group = 1; group <= kShownGroups; ++group) {
    const std::string g = std::to_string(group);
    boxes.push_back(
        {"edGroupCode" + g, "Group Code " + g + ":", g + " Group Code", BoxKind::kText, 2});
    // The first group's boxes are "edReason1", the others' "ed2Reason1".
    const std::string prefix = group == 1 ? "ed" : "ed" + g;
    for (int row = 1; row <= kReasonsPerGroup; ++row) {
      const std::string m = std::to_string(row);
      boxes.push_back({prefix + "Reason" + m, "", g + " Reason Code " + m, BoxKind::kText, 5});
      boxes.push_back({prefix + "Amount" + m, "", g + " Amount " + m, BoxKind::kAmount, 0});
      boxes.push_back({prefix + "Units" + m, "", g + " Units " + m, BoxKind::kNumber, 0});
    }
  }
  return boxes;
}

std::vector<GridColumn> MakeTransactionColumns() {
  std::vector<GridColumn> columns{{"Entry Number", 10, BoxKind::kNumber, false},
                                  {"Chart Number", 8, BoxKind::kText, false},
                                  {"Group Code", 2, BoxKind::kText, false}};
  for (int m = 1; m <= kReasonsPerGroup; ++m) {
    const std::string n = std::to_string(m);
    columns.push_back({"Reason Code " + n, 5, BoxKind::kText, false});
    columns.push_back({"Amount " + n, 10, BoxKind::kAmount, false});
    columns.push_back({"Units " + n, 10, BoxKind::kNumber, false});
  }
  columns.push_back({"Claim Number", 10, BoxKind::kNumber, true});
  columns.push_back({"Unique ID", 10, BoxKind::kNumber, true});
  columns.push_back({"Did Edit", 5, BoxKind::kText, true});
  return columns;
}

// "mm/dd/yy": years below 50 are of this century, the others of the last.
std::optional<base::Date> ParseBoxDate(std::string_view text) {
  const std::size_t last_slash = text.rfind('/');
  if (last_slash != std::string_view::npos && text.size() - last_slash - 1 == 2) {
    const std::optional<double> year = ParseQuantity(text.substr(last_slash + 1));
    if (!year) return std::nullopt;
    const int full = static_cast<int>(*year) + (*year < 50 ? 2000 : 1900);
    return base::Date::Parse(std::string(text.substr(0, last_slash + 1)) + std::to_string(full));
  }
  const std::optional<base::Date> date = base::Date::Parse(text);
  if (date && date->empty()) return std::nullopt;  // blanks only
  return date;
}

}  // namespace

const std::vector<ClaimBox>& ClaimBoxes() {
  static const std::vector<ClaimBox> boxes = MakeClaimBoxes();
  return boxes;
}

const ClaimBox* FindClaimBox(std::string_view name) {
  for (const ClaimBox& box : ClaimBoxes()) {
    if (box.name == name) return &box;
  }
  return nullptr;
}

const std::vector<GridColumn>& TransactionColumns() {
  static const std::vector<GridColumn> columns = MakeTransactionColumns();
  return columns;
}

const GridColumn* FindTransactionColumn(std::string_view field) {
  for (const GridColumn& column : TransactionColumns()) {
    if (column.field == field) return &column;
  }
  return nullptr;
}

std::optional<db::Value> BoxValue(BoxKind kind, std::string_view text) {
  if (text.empty()) return db::Value{};
  switch (kind) {
    case BoxKind::kText:
      return db::Value{std::string(text)};
    case BoxKind::kAmount:
      if (const std::optional<base::Cents> amount = base::Cents::Parse(text)) {
        return db::Value{amount->Dollars()};
      }
      return std::nullopt;
    case BoxKind::kNumber:
      if (const std::optional<double> number = ParseQuantity(text)) return db::Value{*number};
      return std::nullopt;
    case BoxKind::kDate:
      if (const std::optional<base::Date> date = ParseBoxDate(text)) return db::Value{*date};
      return std::nullopt;
  }
  return std::nullopt;
}

std::string NotANumberMessage(BoxKind kind, std::string_view label, std::string_view text) {
  const bool date = kind == BoxKind::kDate;
  return "\"" + std::string(text) + "\" in " + std::string(label) + " is not a " +
         (date ? "date" : "number") + ".  Please enter a " + (date ? "date" : "number") +
         " and save again.";
}

std::string BoxText(BoxKind kind, const db::Field& field) {
  if (field.IsNull()) return {};
  if (kind == BoxKind::kAmount) {
    return FixedTwoDecimals(base::Cents::OfAmount(field.AsFloat()));
  }
  return field.AsString();
}

}  // namespace emc::remittance
