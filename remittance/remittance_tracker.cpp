#include "remittance/remittance_tracker.h"

#include <optional>
#include <utility>

#include "engine/engine_value.h"
#include "remittance/amount_text.h"
#include "remittance/claim_balance.h"
#include "remittance/claim_boxes.h"
#include "x12_837/claims_of_run.h"

namespace emc::remittance {

namespace {

constexpr char kOfferedClaims[] = "(Secondary Billing Method = 'E') AND (Claim Status 2 = '1')";

// What the insurance paid on the claim's charges. The claim number is bound,
// never pasted into the statement.
constexpr char kPaidQuery[] =
    "select Sum([Insurance 1 Amount Paid]) as PAID from qztrn\n"
    "where [claim number]=?\n"
    "AND [Transaction Type] in ( 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H' )";

constexpr char kSaveQuestion[] = "Would you like to save the current information?";
constexpr char kNothingChanged[] = "No transactions have been changed/saved.";
constexpr char kEntryNotOfClaim[] =
    "The Entry Number is not assigned to this claim.  Please enter a valid Entry Number and save "
    "again.";
constexpr char kEntryBlank[] =
    "The Entry Number cannot be blank or 0.  Please enter a valid Entry Number and save again.";
constexpr char kCodesBlank[] =
    "The Group Code and Reason Code 1 cannot be blank.  Please enter valid information and save "
    "again.";
constexpr char kRecordInUse[] = "The current record is in use.  This process cannot complete.";
constexpr char kDeleteClaimQuestion[] =
    "Are you sure you want to delete this remittance claim information record, and all "
    "remittance transaction information records associated with it?";

constexpr int kShownGroups = 5;
constexpr int kAmountsPerGroup = 6;

// Claim and entry numbers as typed: digits only.
std::optional<std::int64_t> ParseRecordNumber(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string NotAClaimNumber(std::string_view text) {
  return "\"" + std::string(text) +
         "\" is not a claim number.  Please enter the number of a claim.";
}

std::string BoxLabel(const ClaimBox& box) {
  if (box.caption.empty()) return box.field;
  return box.caption.back() == ':' ? box.caption.substr(0, box.caption.size() - 1) : box.caption;
}

std::string Trimmed(const db::Field& field) { return std::string(db::Trim(field.AsString())); }

// "mm/dd/yyyy", or "" for no date.
std::string DateText(const db::Field& field) {
  const base::Date date = field.AsDate();
  return date.empty() ? std::string() : date.ToText();
}

std::string AmountOf(const db::Field& field) {
  return FixedTwoDecimals(base::Cents::OfAmount(field.AsFloat()));
}

// "1234", "1234 and 1235", "1234, 1235 and 1236".
std::string JoinedNumbers(const std::vector<std::int64_t>& numbers) {
  std::string text;
  for (std::size_t n = 0; n < numbers.size(); ++n) {
    if (n > 0) text += n + 1 == numbers.size() ? " and " : ", ";
    text += std::to_string(numbers[n]);
  }
  return text;
}

void OpenTable(db::Table& table, const char* name, const char* index) {
  table.SetTableName(name);
  table.Open();
  table.SetIndexName(index);
}

// Copies the fields the two records share, by name, except `skip`.
void CopyFields(db::DataSet& from, db::DataSet& to, std::string_view skip = {}) {
  for (const db::FieldDef& def : to.fields()) {
    if (def.name == skip || !from.HasField(def.name)) continue;
    to.FieldByName(def.name).Assign(from.FieldByName(def.name));
  }
}

}  // namespace

RemittanceTracker::RemittanceTracker(db::TdmOrvaneCurrent& dm, base::UserInterface& ui)
    : dm_(dm),
      ui_(ui),
      claims_(dm.AdsConnection()),
      transactions_(dm.AdsConnection()),
      patients_(dm.AdsConnection()),
      claim_rows_(dm.AdsConnection()),
      line_rows_(dm.AdsConnection()) {
  OpenTable(claims_, "qzcla", "PRIMARY");
  OpenTable(transactions_, "qztrn", "IDXENTRYNUMBER");
  OpenTable(patients_, "qzpat", "PRIMARY");
  OpenTable(claim_rows_, "qzERC", "IDXCLAIMNUMBER");
  OpenTable(line_rows_, "qzERT", "PRIMARY");
  ClearBoxes();
}

RemittanceTracker::~RemittanceTracker() = default;

bool RemittanceTracker::Open() {
  ClearBoxes();
  claims_.SetFilter(kOfferedClaims);
  claims_.SetFiltered(true);
  if (claims_.IsEmpty()) {
    ui_.Information("There are no secondary claims to send.");
    return false;
  }
  transaction_page_enabled_ = false;
  page_ = TrackerPage::kClaimInformation;
  return true;
}

std::vector<OfferedClaim> RemittanceTracker::OfferedClaims() {
  std::vector<OfferedClaim> offered;
  for (claims_.First(); !claims_.Eof(); claims_.Next()) {
    OfferedClaim claim{claims_.FieldByName("Claim Number").AsInteger(),
                       Trimmed(claims_.FieldByName("Chart Number")),
                       {},
                       DateText(claims_.FieldByName("Date Created")),
                       AmountOf(claims_.FieldByName("Amount")),
                       claims_.FieldByName("EMC Receiver 1").AsString(),
                       claims_.FieldByName("Insurance Carrier 1").AsString(),
                       claims_.FieldByName("EMC Receiver 2").AsString(),
                       claims_.FieldByName("Insurance Carrier 2").AsString()};
    if (patients_.FindKey({claim.chart_number})) {
      claim.patient_name = Trimmed(patients_.FieldByName("Last Name")) + ", " +
                           Trimmed(patients_.FieldByName("First Name"));
    }
    offered.push_back(std::move(claim));
  }
  return offered;
}

std::string RemittanceTracker::claim_text() const {
  return claim_number_ == 0 ? std::string() : std::to_string(claim_number_);
}

bool RemittanceTracker::ChooseClaim(std::string_view text) {
  std::optional<std::int64_t> claim_number;
  if (!text.empty()) {
    claim_number = ParseRecordNumber(text);
    if (!claim_number) {
      ui_.Error(NotAClaimNumber(text));
      return false;
    }
    if (*claim_number == claim_number_) return true;
    if (!claims_.FindKey({*claim_number})) {
      ui_.Error("Claim " + std::string(text) +
                " is not waiting for a secondary claim.  Please choose a claim from the list.");
      return false;
    }
  } else if (claim_number_ == 0) {
    return true;
  }
  if (!SettleUnsavedEdits()) return false;
  if (claim_number) {
    LoadClaim(*claim_number);
  } else {
    ClearClaim();
  }
  return true;
}

bool RemittanceTracker::HasUnsavedEdits() {
  if (claim_number_ == 0) return false;
  if (boxes_ != saved_boxes_) return true;
  db::Table& rows = dm_.mtblEOBTrans;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (rows.FieldByName("Did Edit").AsBoolean()) return true;
  }
  return false;
}

const std::string& RemittanceTracker::Box(std::string_view name) const {
  static const std::string kNone;
  const auto it = boxes_.find(name);
  return it == boxes_.end() ? kNone : it->second;
}

void RemittanceTracker::SetBox(std::string_view name, std::string text) {
  const auto it = boxes_.find(name);
  if (it != boxes_.end()) it->second = std::move(text);
}

void RemittanceTracker::ShowPage(TrackerPage page) {
  if (page == TrackerPage::kTransactionInformation && !transaction_page_enabled_) return;
  page_ = page;
}

bool RemittanceTracker::editing() const { return record_state_ != RecordState::kBrowse; }

// --- The grid ---------------------------------------------------------------

int RemittanceTracker::RowCount() { return static_cast<int>(dm_.mtblEOBTrans.RecordCount()); }

void RemittanceTracker::GotoRow(int row) {
  db::Table& rows = dm_.mtblEOBTrans;
  rows.First();
  for (int n = 0; n < row && !rows.Eof(); ++n) rows.Next();
}

std::string RemittanceTracker::Cell(int row, std::string_view field) {
  const GridColumn* column = FindTransactionColumn(field);
  if (column == nullptr || row < 0 || row >= RowCount()) return {};
  GotoRow(row);
  return BoxText(column->kind, dm_.mtblEOBTrans.FieldByName(field));
}

bool RemittanceTracker::SetCell(int row, std::string_view field, std::string_view text) {
  if (field == "Entry Number") return ChooseEntry(row, text);
  const GridColumn* column = FindTransactionColumn(field);
  if (column == nullptr || column->read_only || row < 0 || row >= RowCount()) return false;
  const std::optional<db::Value> value = BoxValue(column->kind, text);
  if (!value) {
    ui_.Error(NotANumberMessage(column->kind, field, text));
    return false;
  }
  db::Table& rows = dm_.mtblEOBTrans;
  GotoRow(row);
  rows.Edit();
  rows.FieldByName(field).SetValue(*value);
  rows.FieldByName("Did Edit").SetBoolean(true);
  rows.Post();
  return true;
}

std::vector<EntryChoice> RemittanceTracker::EntryChoices() {
  std::vector<EntryChoice> entries;
  if (!transaction_page_enabled_) return entries;
  for (transactions_.First(); !transactions_.Eof(); transactions_.Next()) {
    entries.push_back({transactions_.FieldByName("Entry Number").AsInteger(),
                       DateText(transactions_.FieldByName("Date From")),
                       Trimmed(transactions_.FieldByName("Procedure Code")),
                       AmountOf(transactions_.FieldByName("Amount"))});
  }
  return entries;
}

bool RemittanceTracker::ChooseEntry(int row, std::string_view text) {
  if (!transaction_page_enabled_) return false;
  if (text.empty()) return true;
  const std::optional<std::int64_t> entry = ParseRecordNumber(text);
  if (!entry || !transactions_.FindKey({*entry})) {
    ui_.Error(kEntryNotOfClaim);
    return false;
  }
  db::Table& rows = dm_.mtblEOBTrans;
  if (RowCount() == 0) {
    rows.Append();
  } else {
    GotoRow(row);
    rows.Edit();
  }
  rows.FieldByName("Entry Number").SetInteger(*entry);
  rows.FieldByName("Chart Number").SetString(chart_number_);
  if (rows.FieldByName("Claim Number").AsInteger() == 0) {
    rows.FieldByName("Claim Number").SetInteger(claim_number_);
  }
  rows.FieldByName("Did Edit").SetBoolean(true);
  rows.Post();
  return true;
}

// --- Buttons ----------------------------------------------------------------

bool RemittanceTracker::Save() {
  if (claim_number_ == 0 || !SaveClaim()) return false;
  ClearClaim();
  return true;
}

bool RemittanceTracker::Ok() {
  if (!SettleUnsavedEdits()) return false;
  ClearClaim();
  return true;
}

bool RemittanceTracker::Cancel() {
  if (!SettleUnsavedEdits()) return false;
  ClearClaim();
  return true;
}

void RemittanceTracker::New() {
  if (page_ == TrackerPage::kTransactionInformation) {
    db::Table& rows = dm_.mtblEOBTrans;
    rows.Append();
    rows.FieldByName("Did Edit").SetBoolean(true);
    rows.Post();
    return;
  }
  if (SettleUnsavedEdits()) ClearClaim();
}

void RemittanceTracker::Delete(int row) {
  if (page_ == TrackerPage::kTransactionInformation) {
    if (row < 0 || row >= RowCount()) return;
    GotoRow(row);
    db::Table& rows = dm_.mtblEOBTrans;
    if (!ui_.AskYesNoDefaultNo("Are you sure you want to delete the remittance transaction "
                               "information record for Entry Number " +
                               rows.FieldByName("Entry Number").AsString() + "?")) {
      return;
    }
    const std::int64_t unique_id = rows.FieldByName("Unique ID").AsInteger();
    try {
      if (unique_id >= 1 && line_rows_.FindKey({unique_id})) line_rows_.Delete();
    } catch (const db::EngineError&) {
      ui_.Error(kRecordInUse);
      return;
    }
    GotoRow(row);
    rows.Delete();
    return;
  }
  if (claim_number_ == 0 || !ui_.AskYesNoDefaultNo(kDeleteClaimQuestion)) return;
  db::Connection& connection = dm_.AdsConnection();
  connection.BeginTransaction();
  try {
    line_rows_.SetFilter("Claim Number = " + std::to_string(claim_number_));
    line_rows_.SetFiltered(true);
    while (!line_rows_.Eof()) line_rows_.Delete();
    line_rows_.SetFiltered(false);
    while (claim_rows_.FindKey({claim_number_})) claim_rows_.Delete();
    connection.Commit();
  } catch (...) {
    line_rows_.SetFiltered(false);
    connection.Rollback();
    throw;
  }
  ClearClaim();
}

// --- Saving -----------------------------------------------------------------

// "Would you like to save the current information?", asked only when the
// loaded claim has unsaved edits: Yes saves them, No lets the caller drop
// them. False when the person cancelled or the save failed: the claim
// stays loaded with its edits.
bool RemittanceTracker::SettleUnsavedEdits() {
  if (!HasUnsavedEdits()) return true;
  switch (ui_.ShowMessage(base::MessageKind::kConfirmation, kSaveQuestion,
                          base::Buttons::kYesNoCancel)) {
    case base::Answer::kYes:
      return SaveClaim();
    case base::Answer::kNo:
      return true;
    default:
      return false;
  }
}

bool RemittanceTracker::CheckBoxes() {
  for (const ClaimBox& box : ClaimBoxes()) {
    const std::string& text = Box(box.name);
    if (!BoxValue(box.kind, text)) {
      ui_.Error(NotANumberMessage(box.kind, BoxLabel(box), text));
      return false;
    }
  }
  return true;
}

bool RemittanceTracker::CheckRows() {
  db::Table& rows = dm_.mtblEOBTrans;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (rows.FieldByName("Entry Number").AsInteger() == 0) {
      ui_.Error(kEntryBlank);
      return false;
    }
    if (Trimmed(rows.FieldByName("Group Code")).empty() ||
        Trimmed(rows.FieldByName("Reason Code 1")).empty()) {
      ui_.Error(kCodesBlank);
      return false;
    }
  }
  return true;
}

bool RemittanceTracker::CheckBalance() {
  std::vector<AdjustmentGroupAmounts> groups;
  for (int group = 1; group <= kShownGroups; ++group) {
    const std::string g = std::to_string(group);
    const std::string prefix = group == 1 ? "ed" : "ed" + g;
    AdjustmentGroupAmounts amounts{Box("edGroupCode" + g), Box(prefix + "Reason1"), {}};
    for (int m = 1; m <= kAmountsPerGroup; ++m) {
      amounts.total += base::Cents::Parse(Box(prefix + "Amount" + std::to_string(m)))
                           .value_or(base::Cents());
    }
    groups.push_back(std::move(amounts));
  }

  std::map<std::int64_t, std::vector<AdjustmentGroupAmounts>> rows_of_entry;
  db::Table& rows = dm_.mtblEOBTrans;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    AdjustmentGroupAmounts row{rows.FieldByName("Group Code").AsString(),
                               rows.FieldByName("Reason Code 1").AsString(), {}};
    for (int m = 1; m <= kAmountsPerGroup; ++m) {
      row.total +=
          base::Cents::OfAmount(rows.FieldByName("Amount " + std::to_string(m)).AsFloat());
    }
    rows_of_entry[rows.FieldByName("Entry Number").AsInteger()].push_back(std::move(row));
  }

  std::vector<CarriedLine> lines;
  for (transactions_.First(); !transactions_.Eof(); transactions_.Next()) {
    if (!x12::LineGoesIntoFile(transactions_, db::PolicySlot::kSecond)) continue;
    const std::int64_t entry = transactions_.FieldByName("Entry Number").AsInteger();
    lines.push_back(
        {entry, base::Cents::OfAmount(transactions_.FieldByName("Amount").AsFloat()),
         base::Cents::OfAmount(transactions_.FieldByName("Insurance 1 Amount Paid").AsFloat())
             .Abs(),
         rows_of_entry[entry]});
  }

  if (const std::optional<std::string> fault = BalanceFault(claim_number_, groups, lines)) {
    ui_.Error(*fault);
    return false;
  }
  return true;
}

// The boxes into the claim-level record and the edited memory rows into the
// line table, in one transaction, after checking them all.
bool RemittanceTracker::SaveClaim() {
  db::Table& rows = dm_.mtblEOBTrans;
  bool any_edited = false;
  for (rows.First(); !rows.Eof() && !any_edited; rows.Next()) {
    any_edited = rows.FieldByName("Did Edit").AsBoolean();
  }
  if (!CheckBoxes()) return false;
  if (any_edited && !CheckRows()) return false;
  if (!CheckBalance()) return false;

  std::vector<std::pair<int, std::int64_t>> stored;  // memory row, its "Unique ID"
  std::vector<std::int64_t> entries;                 // of the rows written
  db::Connection& connection = dm_.AdsConnection();
  connection.BeginTransaction();
  try {
    WriteBoxes();
    int row = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++row) {
      if (!rows.FieldByName("Did Edit").AsBoolean()) continue;
      const std::int64_t unique_id = rows.FieldByName("Unique ID").AsInteger();
      if (unique_id >= 1 && line_rows_.FindKey({unique_id})) {
        line_rows_.Edit();
      } else {
        line_rows_.Append();
      }
      CopyFields(rows, line_rows_, "Unique ID");
      line_rows_.Post();
      stored.emplace_back(row, line_rows_.FieldByName("Unique ID").AsInteger());
      entries.push_back(rows.FieldByName("Entry Number").AsInteger());
    }
    connection.Commit();
  } catch (const db::EngineError& failure) {
    for (db::Table* table : {&claim_rows_, &line_rows_}) {
      if (table->state() != db::DataSetState::kBrowse) table->Cancel();
    }
    connection.Rollback();
    ui_.Error(failure.what());
    return false;
  }
  // The rows learn what was stored, their "Unique ID" first of all.
  for (const auto& [row, unique_id] : stored) {
    GotoRow(row);
    line_rows_.FindKey({unique_id});
    rows.Edit();
    CopyFields(line_rows_, rows);
    rows.FieldByName("Did Edit").SetBoolean(false);
    rows.Post();
  }
  record_state_ = RecordState::kEdit;
  saved_boxes_ = boxes_;
  TellWhatWasSaved(entries);
  return true;
}

void RemittanceTracker::TellWhatWasSaved(const std::vector<std::int64_t>& entries) {
  std::string text = "Claim " + std::to_string(claim_number_);
  if (!chart_number_.empty()) text += " (chart " + chart_number_ + ")";
  text += " has been saved: its claim information";
  if (entries.empty()) {
    text += ".  ";
    text += kNothingChanged;
  } else {
    text += " and the transaction information of Entry Number" +
            std::string(entries.size() > 1 ? "s " : " ") + JoinedNumbers(entries) + ".";
  }
  ui_.Information(text);
}

void RemittanceTracker::WriteBoxes() {
  db::Table& record = claim_rows_;
  if (record_state_ == RecordState::kEdit && record.FindKey({claim_number_})) {
    record.Edit();
  } else {
    record.Append();
    record.FieldByName("Claim Number").SetInteger(claim_number_);
  }
  record.FieldByName("Chart Number").SetString(chart_number_);
  for (const ClaimBox& box : ClaimBoxes()) {
    const db::Value value = *BoxValue(box.kind, Box(box.name));
    if (std::holds_alternative<std::monostate>(value)) {
      record.FieldByName(box.field).Clear();
    } else {
      record.FieldByName(box.field).SetValue(value);
    }
  }
  record.Post();
}

// --- State ------------------------------------------------------------------

void RemittanceTracker::EmptyMemoryTable() {
  db::Table& rows = dm_.mtblEOBTrans;
  rows.First();
  while (!rows.Eof()) rows.Delete();
}

void RemittanceTracker::ClearBoxes() {
  boxes_.clear();
  for (const ClaimBox& box : ClaimBoxes()) boxes_.emplace(box.name, std::string());
  chart_number_.clear();
  case_number_.clear();
  patient_name_.clear();
  claim_created_.clear();
}

// Leaves no claim loaded: clears the boxes, empties the memory table and
// returns to the claim page with the transaction page disabled.
void RemittanceTracker::ClearClaim() {
  ClearBoxes();
  saved_boxes_ = boxes_;
  EmptyMemoryTable();
  record_state_ = RecordState::kBrowse;
  transaction_page_enabled_ = false;
  page_ = TrackerPage::kClaimInformation;
  claim_number_ = 0;
  transactions_.SetFiltered(false);
}

void RemittanceTracker::LoadClaim(std::int64_t claim_number) {
  ClearClaim();
  claim_number_ = claim_number;
  LoadLabels();
  if (claim_rows_.FindKey({claim_number})) {
    record_state_ = RecordState::kEdit;
    for (const ClaimBox& box : ClaimBoxes()) {
      boxes_[box.name] = BoxText(box.kind, claim_rows_.FieldByName(box.field));
    }
    line_rows_.SetFilter("Claim Number = " + std::to_string(claim_number));
    line_rows_.SetFiltered(true);
    db::Table& rows = dm_.mtblEOBTrans;
    for (line_rows_.First(); !line_rows_.Eof(); line_rows_.Next()) {
      rows.Append();
      CopyFields(line_rows_, rows);
      rows.FieldByName("Did Edit").SetBoolean(false);
      rows.Post();
    }
    line_rows_.SetFiltered(false);
  } else {
    record_state_ = RecordState::kInsert;
  }
  if (Box("edInsPaid").empty()) boxes_["edInsPaid"] = PayerPaidOnCharges();
  saved_boxes_ = boxes_;
  transactions_.SetFilter("Claim Number = " + std::to_string(claim_number) + " AND Amount > 0");
  transactions_.SetFiltered(true);
  transaction_page_enabled_ = true;
}

// What the primary payer paid on the loaded claim's charges, as the record
// stores a payment: positive, with two decimals. The lines store payments
// as negative amounts. "" for less than a whole dollar either way.
std::string RemittanceTracker::PayerPaidOnCharges() {
  db::Query paid(dm_.AdsConnection());
  paid.SetSql(kPaidQuery);
  paid.Bind(1, claim_number_);
  paid.Open();
  const base::Cents sum = base::Cents::OfAmount(paid.FieldByName("PAID").AsFloat());
  return sum.Abs() >= base::Cents(100) ? FixedTwoDecimals(-sum) : std::string();
}

void RemittanceTracker::LoadLabels() {
  if (!claims_.FindKey({claim_number_})) return;
  chart_number_ = Trimmed(claims_.FieldByName("Chart Number"));
  case_number_ = claims_.FieldByName("Case Number").AsString();
  const base::Date created = claims_.FieldByName("Date Created").AsDate();
  if (!created.empty()) {
    const std::string text = created.ToText();  // mm/dd/yyyy
    claim_created_ = text.substr(0, 6) + text.substr(8, 2);
  }
  if (patients_.FindKey({chart_number_})) {
    patient_name_ = Trimmed(patients_.FieldByName("Last Name")) + ", " +
                    Trimmed(patients_.FieldByName("First Name"));
  }
}

}  // namespace emc::remittance
