#include "practice_db/claim_selection.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/ascii_text.h"
#include "base/cents.h"
#include "practice_db/catalogue.h"
#include "practice_db/kill_point.h"
#include "practice_db/run_number.h"
#include "practice_db/selection_filter.h"
#include "practice_db/write_batch.h"
#include "practice_db/write_transaction.h"

namespace emc::db {

namespace {

using base::EqualsIgnoringCase;
using base::UpperCaseAscii;

// Sets an index only when it is not the current one already: choosing an
// index cancels the range, and the receiver range that SelectClaims leaves
// on tblClaim must survive the walks that ask for the index it already has.
void UseIndex(Table& table, std::string_view index_name) {
  if (!EqualsIgnoringCase(table.index_name(), index_name)) table.SetIndexName(index_name);
}

// A stored amount in whole currency units, rounded as the practice program
// rounds them (halves to even).
base::Cents WholeUnits(const Field& amount) {
  return base::Cents::OfAmount(amount.AsFloat()).WholeUnits();
}

// Whether the primary payment (stored negative) left part of the line's
// charge for the secondary payer.
bool ChargeExceedsPrimaryPayment(Table& line) {
  return WholeUnits(line.FieldByName("Amount")) >
         -WholeUnits(line.FieldByName("Insurance 1 Amount Paid"));
}

bool IsChargeLine(Table& line) {
  const std::string type = line.FieldByName("Transaction Type").AsString();
  return !type.empty() && type[0] >= 'A' && type[0] <= 'H';
}

// The current record of `table` (its first when the cursor has run off the
// end), or false when the table holds none under its range and filter.
bool ToCurrentRecord(Table& table) {
  if (table.IsEmpty()) return false;
  if (table.Eof()) table.First();
  return true;
}

bool CurrentHasNumber(Table& table, std::string_view field) {
  return ToCurrentRecord(table) && table.FieldByName(field).AsInteger() != 0;
}

bool CurrentHasText(Table& table, std::string_view field) {
  return ToCurrentRecord(table) && !table.FieldByName(field).AsString().empty();
}

class BusyCursor {
 public:
  explicit BusyCursor(base::UserInterface& ui) : ui_(ui) { ui_.SetBusyCursor(true); }
  ~BusyCursor() { ui_.SetBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  base::UserInterface& ui_;
};

// tblTransaction follows tblClaim for as long as the verification report
// is shown, and lets go again even when the report fails.
class DetailLink {
 public:
  DetailLink(Table& detail, Table& master) : detail_(detail) {
    detail_.SetMaster(&master, "Claim Number");
  }
  ~DetailLink() { detail_.SetMaster(nullptr, ""); }
  DetailLink(const DetailLink&) = delete;
  DetailLink& operator=(const DetailLink&) = delete;

 private:
  Table& detail_;
};

// The selection items of a run, in their order, on the billed policy's
// fields.
std::vector<TReportQuestion> BuildSelectionItems(TdmOrvaneCurrent& dm, const ClaimRunKind& run,
                                                 const base::DateTime& now) {
  const PolicySlotFields& billed = run.billed_fields();
  using T = QuestionValueType;
  std::vector<TReportQuestion> items;
  auto add = [&](Table& target, std::string field, bool ask, bool range, T type,
                 std::string from, std::string to) {
    items.push_back({ask, range, false, ExpandToday(from, now.date), ExpandToday(to, now.date),
                     &target, std::move(field), type});
  };
  const std::string status = run.rebill() ? "2" : "1";
  add(dm.tblEMCReceivers, "Code", true, false, T::kText, "", "");
  add(dm.tblClaim, std::string(billed.claim_status), false, false, T::kText, status, status);
  if (run.rebill()) {
    add(dm.tblClaim, std::string(billed.billing_date), false, true, T::kDate, "01/01/1901",
        now.AddDays(-run.rebill_days).ToText());
  }
  add(dm.tblClaim, std::string(billed.billing_method), false, false, T::kText, "E", "E");
  add(dm.tblClaim, "Chart Number", true, true, T::kText, "", "");
  add(dm.tblClaim, "Date Created", true, true, T::kDate, "", "TODAY");
  add(dm.tblClaim, "Billing Code", true, true, T::kText, "", "");
  add(dm.tblClaim, "Provider", true, false, T::kText, "", "");
  add(dm.tblClaim, std::string(billed.carrier), true, false, T::kText, "", "");
  if (run.bills_second_policy()) {
    add(dm.tblTransaction, std::string(run.other_fields().paid), false, false, T::kLogical,
        "True", "True");
  }
  add(dm.tblTransaction, std::string(billed.responsible), false, false, T::kLogical, "True",
      "True");
  return items;
}

// The distinct data sets of the items, in item order.
std::vector<Table*> ItemTargets(const std::vector<TReportQuestion>& items) {
  std::vector<Table*> targets;
  for (const TReportQuestion& item : items) {
    if (std::find(targets.begin(), targets.end(), item.Target) == targets.end()) {
      targets.push_back(item.Target);
    }
  }
  return targets;
}

// Replaces the filters of the items' data sets by the items' conditions and
// switches filtering on. Every condition is made before any filter changes,
// so a value that may not stand in a filter (SelectionValueError) leaves the
// filters as they were.
void ApplySelectionFilters(const std::vector<TReportQuestion>& items) {
  std::vector<std::vector<std::string>> conditions;
  for (const TReportQuestion& item : items) {
    const FieldDef& def = item.Target->FieldByName(item.FieldName).def();
    const std::size_t text_size =
        def.type == FieldType::kText ? static_cast<std::size_t>(def.size) : 0;
    conditions.push_back(QuestionConditions(item, text_size));
  }
  const std::vector<Table*> targets = ItemTargets(items);
  for (Table* target : targets) {
    target->SetFiltered(false);
    target->SetFilter("");
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (const std::string& condition : conditions[i]) {
      items[i].Target->AddFilterCondition(condition);
    }
  }
  for (Table* target : targets) target->SetFiltered(true);
}

const TReportQuestion* FindItem(const std::vector<TReportQuestion>& items,
                                std::string_view field_prefix) {
  for (const TReportQuestion& item : items) {
    if (item.FieldName.starts_with(field_prefix)) return &item;
  }
  return nullptr;
}

std::string RangeText(std::string caption, const TReportQuestion* item) {
  if (item == nullptr || (item->FromValue.empty() && item->ToValue.empty())) {
    return caption + "ALL";
  }
  return caption + item->FromValue + "-" + item->ToValue;
}

std::string MatchText(std::string caption, const TReportQuestion* item) {
  if (item == nullptr || item->FromValue.empty()) return caption + "ALL";
  return caption + item->FromValue;
}

// Whether the current tblClaim record belongs to the run: its receiver uses
// the run receiver's program, it has lines, and its carrier, chart and case
// exist. Leaves tblInsurance on the carrier, tblCase on the case and
// tblTransaction on the claim's first line.
bool ClaimQualifiesForRun(TdmOrvaneCurrent& dm, const PolicySlotFields& billed,
                          std::string_view program_file_prefix) {
  Table& claim = dm.tblClaim;
  const std::string receiver = claim.FieldByName(billed.receiver).AsString();
  if (receiver.empty() || !dm.tblEMCReceivers.FindKey({receiver})) return false;
  const std::string program = dm.tblEMCReceivers.FieldByName("Program File").AsString();
  if (UpperCaseAscii(program.substr(0, 7)) != UpperCaseAscii(program_file_prefix.substr(0, 7))) {
    return false;
  }
  if (!ClaimHasTransactions(dm)) return false;
  const std::string carrier = claim.FieldByName(billed.carrier).AsString();
  if (carrier.empty() || !dm.tblInsurance.FindKey({carrier})) return false;
  const std::string chart = claim.FieldByName("Chart Number").AsString();
  const Field case_number = claim.FieldByName("Case Number");
  if (chart.empty() || case_number.IsNull()) return false;
  if (!dm.tblCase.FindKey({chart, case_number.AsInteger()})) return false;
  return ClaimHasTransactions(dm);
}

// Splits commit in batches of this many claims or this much time: each
// commit forces the disk, and other workstations wait for one batch only.
constexpr int kSplitsPerBatch = 100;
constexpr std::chrono::milliseconds kSplitBatchTime{250};

// Walks the run's claims once and splits every claim with more counted lines
// than its carrier accepts. In a secondary run a line counts only when the
// primary payment left part of it open. True when a claim was split.
bool SplitOversizedClaims(TdmOrvaneCurrent& dm, const ClaimRunKind& run,
                          std::string_view program_file_prefix) {
  Table& claim = dm.tblClaim;
  Table& line = dm.tblTransaction;
  bool split = false;
  WriteBatch splits(dm.AdsConnection(), kSplitsPerBatch, kSplitBatchTime);
  for (claim.First(); !claim.Eof(); claim.Next()) {
    if (!ClaimQualifiesForRun(dm, run.billed_fields(), program_file_prefix)) continue;
    std::int64_t limit = dm.tblInsurance.FieldByName("EMC Max Transactions").AsInteger();
    if (limit < 1) limit = kDefaultTransactionLimit;
    const std::int64_t claim_number = CurrentClaimNumber(dm);
    std::int64_t counted = 0;
    while (!line.Eof() && CurrentTransactionClaimNumber(dm) == claim_number) {
      if (!run.bills_second_policy() || ChargeExceedsPrimaryPayment(line)) {
        if (counted == limit) {
          // Every line from here to the claim's end has moved to new claims
          // (which this walk meets later), so nothing of this claim is left.
          splits.BeginUnit();
          SplitClaim(dm, claim_number, static_cast<int>(limit));
          splits.EndUnit();
          split = true;
          break;
        }
        ++counted;
      }
      line.Next();
    }
  }
  splits.Commit();
  return split;
}

// Appends a copy of the current tblClaim record to tblClaimSplit; the
// engine numbers the copy. Returns the copy's "Claim Number". Only stored
// fields are copied: the calculated ones follow from them.
std::int64_t AppendClaimCopy(TdmOrvaneCurrent& dm) {
  Table& copy = dm.tblClaimSplit;
  const TableDef* stored = FindPracticeTable(copy.table_name());
  if (stored == nullptr) throw std::logic_error("claim table missing from the catalogue");
  // The claim is read whole through the copy's data set: tblClaim, which
  // the walk goes on with, then keeps reading only the fields the walk reads.
  copy.GotoCurrent(dm.tblClaim);
  std::vector<std::pair<std::string_view, Value>> fields;
  for (const FieldDef& def : stored->fields) {
    if (EqualsIgnoringCase(def.name, "Claim Number") || !copy.HasField(def.name)) continue;
    fields.emplace_back(def.name, copy.FieldByName(def.name).AsValue());
  }
  copy.Append();
  for (const auto& [name, value] : fields) copy.FieldByName(name).SetValue(value);
  copy.Post();
  return copy.FieldByName("Claim Number").AsInteger();
}

// The primary payer's adjustment rows of a line (qzERT, keyed by claim and
// line) follow the line to its new claim: the part that carries the line
// reports how it was adjudicated, and its amounts balance the part.
void MoveLineRemittance(TdmOrvaneCurrent& dm, std::int64_t from_claim, std::int64_t entry,
                        std::int64_t to_claim) {
  Table& rows = dm.tblEOBTransLevel;
  if (!rows.active()) return;
  const std::string index = rows.index_name();
  rows.SetIndexName("IDXCLAIMNUMBER");
  while (rows.FindKey({from_claim, entry})) {
    rows.Edit();
    rows.FieldByName("Claim Number").SetInteger(to_claim);
    rows.Post();
  }
  rows.SetIndexName(index);
}

// Leaves a data set in browse state after a failed edit, so that the next
// operation does not trip over the half-made record.
void CancelPendingEdit(Table& table) {
  if (table.state() == DataSetState::kEdit || table.state() == DataSetState::kInsert) {
    table.Cancel();
  }
}

std::int64_t LastBatchNumber(Table& claims, std::string_view index, std::string_view field) {
  claims.SetIndexName(index);
  if (claims.IsEmpty()) return 0;
  claims.Last();
  return claims.FieldByName(field).AsInteger();
}

// The billing marks of one payer: which flags, dates and counters of a
// line and of its claim record the billing.
void MarkLine(Table& line, const PolicySlotFields& payer, const std::string& run_id) {
  line.FieldByName(payer.billed).SetBoolean(true);
  line.FieldByName(payer.run_id).SetString(run_id);
}

void MarkClaim(Table& claim, const PolicySlotFields& payer, std::int64_t batch,
               const base::DateTime& now) {
  claim.FieldByName(payer.billing_date).SetDate(now.date);
  claim.FieldByName(payer.claim_status).SetString("2");
  claim.FieldByName(payer.batch).SetInteger(batch);
  Field count = claim.FieldByName(payer.submission_count);
  count.SetInteger(count.AsInteger() + 1);
  Field initial = claim.FieldByName(payer.initial_billing_date);
  if (initial.AsDate().empty()) initial.SetDate(now.date);
}

struct BillingNote {
  bool wanted = false;
  std::string code;  // the options' "Billing Note Code"
};

// A "Z" transaction on the billed line's claim that tells the account
// history which carrier was billed.
void AppendBillingNote(Table& lines, const BillingNote& note, const std::string& chart,
                       const Value& case_number, std::int64_t claim_number,
                       const std::string& document, const std::string& carrier_name,
                       const std::string& provider, const base::Date& today) {
  lines.Append();
  lines.FieldByName("Chart Number").SetString(chart);
  lines.FieldByName("Case Number").SetValue(case_number);
  lines.FieldByName("Claim Number").SetInteger(claim_number);
  lines.FieldByName("Document Number").SetString(document);
  lines.FieldByName("Date From").SetDate(today);
  lines.FieldByName("Date To").SetDate(today);
  lines.FieldByName("Date Created").SetDate(today);
  lines.FieldByName("Description").SetString(carrier_name.substr(0, 19) + " was billed");
  lines.FieldByName("Attending Provider").SetString(provider);
  lines.FieldByName("Procedure Code").SetString(note.code);
  lines.FieldByName("Transaction Type").SetString("Z");
  lines.FieldByName("Insurance Category").SetString("A");
  lines.FieldByName("Visit Total in Series").SetFloat(100);
  lines.FieldByName("Units").SetFloat(1);
  lines.FieldByName("Price Indicator").SetString("A");
  lines.FieldByName("Documentation Type").SetString("T");
  lines.Post();
}

// A batch of marks ends at the first claim boundary after this many claims
// or this much time, whichever comes first: other workstations' writes
// wait for a batch, never for the whole run.
constexpr int kClaimsPerBatch = 100;
constexpr std::chrono::milliseconds kBatchTime{250};

// What every batch of one marking step shares.
struct MarkingSetup {
  PolicySlot billed = PolicySlot::kFirst;
  std::string run_id;  // tblPrintRun "Run ID"
  BillingNote note;
};

MarkingSetup PrepareMarking(TdmOrvaneCurrent& dm, PolicySlot billed) {
  dm.tblCase.SetFiltered(false);
  dm.tblInsurance.SetFiltered(false);
  UseIndex(dm.tblCase, "PRIMARY");
  MarkingSetup setup;
  setup.billed = billed;
  if (ToCurrentRecord(dm.tblPrintRun)) setup.run_id = dm.tblPrintRun.FieldByName("Run ID").AsString();
  if (ToCurrentRecord(dm.tblOptions)) {
    setup.note.wanted = dm.tblOptions.FieldByName("Create Billing Notes").AsBoolean();
    setup.note.code = dm.tblOptions.FieldByName("Billing Note Code").AsString();
  }
  UseIndex(dm.tblTrnBill, "IDXENTRYNUMBER");
  return setup;
}

std::int64_t NewBatchNumber(Table& claims) {
  const std::int64_t batch = std::max({LastBatchNumber(claims, "idxBatch1", "Batch Number 1"),
                                       LastBatchNumber(claims, "idxBatch2", "Batch Number 2"),
                                       LastBatchNumber(claims, "idxBatch3", "Batch Number 3")}) +
                             1;
  claims.SetIndexName("Primary");
  return batch;
}

// The lines a marking goes through, by position; a page of them at a time
// is in memory.
class PagedEntries {
 public:
  explicit PagedEntries(const ReadEntryPage& read) : read_(read) {}

  std::int64_t At(std::size_t position) {
    if (position < page_.first || position - page_.first >= page_.entries.size()) {
      page_.entries.clear();
      read_(position, page_);
      if (position < page_.first || position - page_.first >= page_.entries.size()) {
        throw std::runtime_error("Line " + std::to_string(position + 1) +
                                 " of the claims file to mark could not be read");
      }
    }
    return page_.entries[position - page_.first];
  }

 private:
  const ReadEntryPage& read_;
  EntryPage page_;
};

// How many lines of BilledEntryList a page of its marking copies.
constexpr std::size_t kListLinesPerPage = 1024;

// Marks entries from marks.done on, up to a batch boundary, inside the
// caller's transaction; advances marks.done past them.
void MarkOneBatch(TdmOrvaneCurrent& dm, const MarkingSetup& setup, PagedEntries& entries,
                  BillingMarks& marks) {
  Table& claims = dm.tblClaimBill;
  if (marks.batch_number == 0) {
    marks.batch_number = NewBatchNumber(claims);
  } else {
    UseIndex(claims, "Primary");
  }
  const base::DateTime now = dm.AdsConnection().Now();
  const auto began = std::chrono::steady_clock::now();
  const PolicySlotFields& payer = FieldsOf(setup.billed);
  const PolicySlotFields& second_payer = FieldsOf(PolicySlot::kSecond);
  Table& lines = dm.tblTrnBill;
  std::int64_t previous_claim = 0;
  bool first = true;
  int claims_marked = 0;
  for (; marks.done < marks.lines; ++marks.done) {
    const std::int64_t entry = entries.At(marks.done);
    if (!lines.FindKey({entry})) continue;
    const std::string chart = lines.FieldByName("Chart Number").AsString();
    const Value case_number = lines.FieldByName("Case Number").AsValue();
    const std::int64_t claim_number = lines.FieldByName("Claim Number").AsInteger();
    const std::string document = lines.FieldByName("Document Number").AsString();
    const bool new_claim = first || claim_number != previous_claim;
    if (new_claim && claims_marked > 0 &&
        (claims_marked >= kClaimsPerBatch ||
         std::chrono::steady_clock::now() - began >= kBatchTime)) {
      return;
    }

    const bool case_found = dm.tblCase.FindKey({chart, case_number});
    const std::string carrier_code =
        case_found ? dm.tblCase.FieldByName(payer.case_carrier).AsString() : std::string();
    const bool carrier_found = !carrier_code.empty() && dm.tblInsurance.FindKey({carrier_code});
    const std::string carrier_name =
        carrier_found ? dm.tblInsurance.FieldByName("Name").AsString() : std::string();

    if (!claims.FindKey({claim_number})) continue;
    // A primary claim of a Medicare carrier that crosses over to the second
    // policy is billed to both payers at once.
    const bool crossover =
        setup.billed == PolicySlot::kFirst && case_found &&
        dm.tblCase.FieldByName("Policy #2 Crossover Claim").AsBoolean() && carrier_found &&
        dm.tblInsurance.FieldByName("Type").AsString() == "Medicare" &&
        !claims.FieldByName(second_payer.carrier).AsString().empty();

    lines.Edit();
    MarkLine(lines, payer, setup.run_id);
    if (crossover) MarkLine(lines, second_payer, setup.run_id);
    lines.Post();

    if (!new_claim) continue;
    first = false;
    previous_claim = claim_number;
    ++claims_marked;

    if (setup.note.wanted && !setup.note.code.empty()) {
      AppendBillingNote(lines, setup.note, chart, case_number, claim_number, document,
                        carrier_name, claims.FieldByName("Provider").AsString(), now.date);
    }
    claims.Edit();
    MarkClaim(claims, payer, marks.batch_number, now);
    if (crossover) MarkClaim(claims, second_payer, marks.batch_number, now);
    claims.Post();
  }
}

void MoveLinesToCopies(TdmOrvaneCurrent& dm, std::int64_t claim_number, int limit) {
  Table& lines = dm.tblTransaction;
  Table& moving = dm.tblTransactionSplit;

  std::int64_t newest = AppendClaimCopy(dm);
  KillPoint("split");

  // Collect the lines to move in the order of the caller's walk, so that the
  // claim keeps exactly the lines the walk has counted so far.
  UseIndex(moving, lines.index_name());
  moving.GotoCurrent(lines);
  std::vector<std::int64_t> entries;
  while (!moving.Eof() && moving.FieldByName("Claim Number").AsInteger() == claim_number) {
    entries.push_back(moving.FieldByName("Entry Number").AsInteger());
    moving.Next();
  }
  if (moving.Eof()) {
    lines.Last();
    lines.Next();
  } else {
    lines.GotoCurrent(moving);
  }

  UseIndex(moving, "IDXENTRYNUMBER");
  int on_newest = 0;
  for (const std::int64_t entry : entries) {
    if (!moving.FindKey({entry})) continue;
    if (on_newest == limit) {
      newest = AppendClaimCopy(dm);
      on_newest = 0;
    }
    moving.Edit();
    moving.FieldByName("Claim Number").SetInteger(newest);
    moving.Post();
    MoveLineRemittance(dm, claim_number, entry, newest);
    ++on_newest;
  }
}

}  // namespace

SelectionRangeTexts RangeTexts(const std::vector<TReportQuestion>& items) {
  return {RangeText("Chart Number Range: ", FindItem(items, "Chart Number")),
          RangeText("Date Created Range: ", FindItem(items, "Date Created")),
          RangeText("Billing Code Range: ", FindItem(items, "Billing Code")),
          MatchText("Provider: ", FindItem(items, "Provider")),
          MatchText("Insurance Carrier Range: ", FindItem(items, "Insurance Carrier"))};
}

std::int64_t NextFilenameId(std::int64_t filename_id) {
  return filename_id > 998 ? 1 : filename_id + 1;
}

bool FilenameIdUsable(std::int64_t filename_id) {
  return filename_id >= 0 && filename_id <= kLargestFilenameId;
}

std::string FilenameIdRefusedMessage(std::int64_t filename_id) {
  return "The receiver's \"Filename ID\" is " + std::to_string(filename_id) +
         ", outside 1 to " + std::to_string(kLargestFilenameId) +
         ".\nCorrect it in the receiver's set-up before sending claims.";
}

ClaimSelection SelectClaims(TdmOrvaneCurrent& dm, const SelectionContext& context,
                            const ClaimRunKind& run, std::string_view program_file_prefix) {
  // The items live for this call only.
  struct ItemsOfThisCall {
    std::vector<TReportQuestion>& items;
    ~ItemsOfThisCall() { items.clear(); }
  } scope{dm.SelectionItems};

  ClaimSelection selection;
  const auto refuse = [&selection](std::string message) {
    selection.conditions.push_back({base::MessageKind::kError, std::move(message), 0});
    selection.stop = true;
    return selection;
  };
  const std::int64_t filename_id = dm.tblEMCReceiverX12.FieldByName("Filename ID").AsInteger();
  if (!FilenameIdUsable(filename_id)) return refuse(FilenameIdRefusedMessage(filename_id));

  Table& claim = dm.tblClaim;
  const std::string_view claim_index = run.billed_fields().receiver_index;
  UseIndex(claim, claim_index);

  const base::DateTime now = context.clock.Now();
  std::vector<TReportQuestion>& items = dm.SelectionItems;
  items = BuildSelectionItems(dm, run, now);

  const bool any_asked =
      std::any_of(items.begin(), items.end(), [](const TReportQuestion& q) { return q.Ask; });
  if (any_asked && !context.questions.Ask(items)) {
    selection.stop = true;
    return selection;
  }

  try {
    ApplySelectionFilters(items);
  } catch (const SelectionValueError& refused) {
    return refuse(refused.what());
  }
  const SelectionRangeTexts ranges = RangeTexts(items);
  std::string receiver_answer = FindItem(items, "Code")->FromValue;

  claim.CancelRange();
  if (!receiver_answer.empty()) {
    // Whatever receiver the person named, the run sends to its own one.
    receiver_answer = run.receiver_key;
    claim.SetRange({receiver_answer}, {receiver_answer});
  }

  if (!CurrentHasNumber(claim, "Claim Number") ||
      !CurrentHasNumber(dm.tblTransaction, "Case Number") ||
      !CurrentHasText(dm.tblInsurance, "Code") || !CurrentHasNumber(dm.tblCase, "Case Number")) {
    selection.conditions.push_back(
        {base::MessageKind::kInformation, std::string(kNoTransactionsMessage), 0});
    return selection;
  }

  bool split = false;
  {
    BusyCursor busy(context.ui);
    UseIndex(dm.tblTransaction, "idxClaim");
    UseIndex(claim, claim_index);
    dm.tblEMCReceivers.FindKey({run.receiver_key});
    // The walk reads claim after claim by key, as the build does; a split
    // writes through the connection, which ends the shared read for it.
    ReadSnapshot snapshot(dm.AdsConnection());
    split = SplitOversizedClaims(dm, run, program_file_prefix);
  }
  if (split) {
    selection.conditions.push_back(
        {base::MessageKind::kInformation, std::string(kClaimSplitMessage), 0});
  }

  Table& receiver = dm.tblEMCReceiverX12;
  const std::string run_number =
      RunFileNumber(NextFilenameId(receiver.FieldByName("Filename ID").AsInteger()),
                    receiver.FieldByName("Unique_Submission_Number").AsString());
  selection.report = {std::string(program_file_prefix.substr(0, 7)),
                      dm.PracticeFolder() + "/EMC/" + run_number + ".TCH", run, receiver_answer,
                      ranges};
  selection.selected = true;
  return selection;
}

bool OfferVerificationReport(TdmOrvaneCurrent& dm, const SelectionContext& context,
                             const VerificationReportRequest& report) {
  if (!context.ui.AskYesNo(kViewVerificationQuestion)) return true;
  if (context.show_verification_report) {
    DetailLink link(dm.tblTransaction, dm.tblClaim);
    context.show_verification_report(report);
  } else {
    context.ui.Information(kVerificationReportUnavailable);
  }
  return context.ui.AskYesNo(kContinueTransmissionQuestion);
}

bool ClaimHasTransactions(TdmOrvaneCurrent& dm) {
  const Field number = dm.tblClaim.FieldByName("Claim Number");
  if (number.IsNull()) return false;
  return dm.tblTransaction.FindKey({number.AsInteger()});
}

void SplitClaim(TdmOrvaneCurrent& dm, std::int64_t claim_number, int limit) {
  // The copies and the moved lines are one change: a claim copy without its
  // lines would stay ready to bill forever. Inside a caller's transaction
  // (a trial selection) the split is part of that one.
  std::optional<WriteTransaction> transaction;
  if (!dm.AdsConnection().InTransaction()) transaction.emplace(dm.AdsConnection());
  try {
    MoveLinesToCopies(dm, claim_number, limit);
  } catch (...) {
    CancelPendingEdit(dm.tblClaimSplit);
    CancelPendingEdit(dm.tblTransactionSplit);
    throw;
  }
  if (transaction) transaction->Commit();
}


bool ClaimUnpaidByPayer(TdmOrvaneCurrent& dm, PolicySlot billed) {
  Table& lines = dm.tblTransactionRebill;
  const std::int64_t claim_number = CurrentClaimNumber(dm);
  lines.SetRange({claim_number}, {claim_number});
  bool unpaid = true;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    if (IsChargeLine(lines) &&
        lines.FieldByName(FieldsOf(billed).paid).AsBoolean()) {
      unpaid = false;
      break;
    }
  }
  lines.CancelRange();
  return unpaid;
}

bool SecondaryClaimOpen(TdmOrvaneCurrent& dm) {
  Table& lines = dm.tblTransactionRebill;
  const std::int64_t claim_number = CurrentClaimNumber(dm);
  lines.SetRange({claim_number}, {claim_number});
  for (lines.First(); !lines.Eof(); lines.Next()) {
    const base::Cents open = WholeUnits(lines.FieldByName("Amount")) +
                             WholeUnits(lines.FieldByName("Insurance 1 Amount Paid"));
    if (open > base::Cents() && lines.FieldByName("Insurance 2 Responsible").AsBoolean() &&
        lines.FieldByName("Insurance 1 Paid").AsBoolean()) {
      return true;
    }
  }
  return false;
}

void RememberBilledEntry(TdmOrvaneCurrent& dm) {
  dm.BilledEntryList.push_back(dm.tblTransaction.FieldByName("Entry Number").AsInteger());
}

void MarkEntriesBilled(TdmOrvaneCurrent& dm, PolicySlot billed, const ReadEntryPage& read,
                       BillingMarks& marks, const KeepMarkProgress& keep) {
  const MarkingSetup setup = PrepareMarking(dm, billed);
  Connection& connection = dm.AdsConnection();
  PagedEntries entries(read);
  while (marks.done < marks.lines) {
    BillingMarks batch = marks;
    {
      WriteTransaction transaction(connection);
      try {
        MarkOneBatch(dm, setup, entries, batch);
        if (keep) keep(batch);
      } catch (...) {
        CancelPendingEdit(dm.tblTrnBill);
        CancelPendingEdit(dm.tblClaimBill);
        throw;
      }
      transaction.Commit();
    }
    marks = batch;
    if (marks.done < marks.lines) KillPoint("marking");
  }
}

void MarkClaimsBilled(TdmOrvaneCurrent& dm, PolicySlot billed) {
  const std::vector<std::int64_t>& list = dm.BilledEntryList;
  BillingMarks marks{list.size(), 0, 0};
  const ReadEntryPage read = [&list](std::size_t position, EntryPage& page) {
    const auto from = list.begin() + static_cast<std::ptrdiff_t>(position);
    page.first = position;
    page.entries.assign(from, from + static_cast<std::ptrdiff_t>(
                                         std::min(kListLinesPerPage, list.size() - position)));
  };
  try {
    MarkEntriesBilled(dm, billed, read, marks, {});
  } catch (...) {
    dm.BilledEntryList.erase(dm.BilledEntryList.begin(),
                             dm.BilledEntryList.begin() + static_cast<std::ptrdiff_t>(marks.done));
    throw;
  }
  dm.BilledEntryList.clear();
}

std::int64_t CurrentClaimNumber(TdmOrvaneCurrent& dm) {
  return dm.tblClaim.FieldByName("Claim Number").AsInteger();
}

std::int64_t CurrentTransactionClaimNumber(TdmOrvaneCurrent& dm) {
  return dm.tblTransaction.FieldByName("Claim Number").AsInteger();
}

}  // namespace emc::db
