#include "remittance/remittance_import.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/engine_value.h"
#include "remittance/amount_text.h"

namespace emc::remittance {

namespace {

constexpr int kClaimAdjustmentGroups = 5;
constexpr int kReasonsPerGroup = 6;

// The claim-level AMT qualifiers and the fields their AMT02 goes into.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kClaimAmounts{{
    {"D8", "Discount Amount"},
    {"DY", "Per Day Limit"},
    {"T", "Tax"},
    {"T2", "Pre-Tax Claim Total"},
    {"AU", "Coverage Amount"},
    {"F5", "Patient Amount Paid"},
}};

// A segment of a normalised line: the line without its terminator.
class Segment {
 public:
  Segment(std::string_view text, char separator) : text_(text), separator_(separator) {}

  // "CLP" for "CLP*...": the tag followed by the separator.
  bool Is(std::string_view tag) const {
    return text_.size() > tag.size() && text_.starts_with(tag) && text_[tag.size()] == separator_;
  }

  // The text after the n-th separator up to the next one (or the end); ""
  // when the segment has fewer elements.
  std::string_view Element(int n) const {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
      start = text_.find(separator_, start);
      if (start == std::string_view::npos) return {};
      ++start;
    }
    const std::size_t end = text_.find(separator_, start);
    return end == std::string_view::npos ? text_.substr(start) : text_.substr(start, end - start);
  }

 private:
  std::string_view text_;
  char separator_;
};

std::string ElementName(std::string_view tag, int n) {
  return std::string(tag) + (n < 10 ? "0" : "") + std::to_string(n);
}

// The field values of one record to append, checked as they are taken: the
// first element that is not what its field needs becomes the refusal.
class RecordValues {
 public:
  void Text(const std::string& field, std::string_view value) {
    if (!value.empty()) values_.emplace_back(field, std::string(value));
  }
  void Integer(std::string field, std::int64_t value) {
    values_.emplace_back(std::move(field), value);
  }
  void Date(std::string field, base::Date value) {
    if (!value.empty()) values_.emplace_back(std::move(field), value);
  }
  void Money(const std::string& field, const std::string& element, std::string_view value) {
    if (value.empty()) return;
    if (const std::optional<base::Cents> amount = base::Cents::Parse(value)) {
      values_.emplace_back(field, amount->Dollars());
    } else {
      Refuse(element, value, field);
    }
  }
  void Quantity(const std::string& field, const std::string& element, std::string_view value) {
    if (value.empty()) return;
    if (const std::optional<double> quantity = ParseQuantity(value)) {
      values_.emplace_back(field, *quantity);
    } else {
      Refuse(element, value, field);
    }
  }
  void Refuse(std::string_view element, std::string_view value, std::string_view field) {
    if (refusal_.empty()) {
      refusal_ = std::string(element) + " \"" + std::string(value) + "\" (" + std::string(field) +
                 ") is not a number";
    }
  }
  void RefuseWith(const std::string& refusal) {
    if (refusal_.empty()) refusal_ = refusal;
  }

  const std::string& refusal() const { return refusal_; }

  void AppendTo(db::Table& table) const {
    table.Append();
    for (const auto& [field, value] : values_) table.FieldByName(field).SetValue(value);
    table.Post();
  }

 private:
  std::vector<std::pair<std::string, db::Value>> values_;
  std::string refusal_;
};

// The fields one CAS fills: a group code, then per triple a reason, an
// amount and units.
struct AdjustmentFields {
  std::string group_code;
  std::array<std::array<std::string, 3>, kReasonsPerGroup> triples;
  std::array<std::array<std::string, 2>, kReasonsPerGroup> element_names;  // amount, units

  explicit AdjustmentFields(const std::string& prefix) : group_code(prefix + "Group Code") {
    for (int m = 1; m <= kReasonsPerGroup; ++m) {
      const std::string suffix = " " + std::to_string(m);
      triples[m - 1] = {prefix + "Reason Code" + suffix, prefix + "Amount" + suffix,
                        prefix + "Units" + suffix};
      element_names[m - 1] = {ElementName("CAS", 3 * m), ElementName("CAS", 3 * m + 1)};
    }
  }
};

// The line table's fields ("Group Code", "Reason Code 1", ...) and the
// claim table's groups ("1 Group Code", ... "5 Units 6"), named once.
const AdjustmentFields& LineAdjustmentFields() {
  static const AdjustmentFields fields("");
  return fields;
}

const AdjustmentFields& ClaimAdjustmentFields(int group) {
  static const std::array<AdjustmentFields, kClaimAdjustmentGroups> fields{
      AdjustmentFields("1 "), AdjustmentFields("2 "), AdjustmentFields("3 "),
      AdjustmentFields("4 "), AdjustmentFields("5 ")};
  return fields[group - 1];
}

// CAS01 into the group code, then CAS02 to CAS19 in triples into reason,
// amount and units.
void TakeAdjustment(RecordValues& record, const Segment& cas, const AdjustmentFields& fields) {
  record.Text(fields.group_code, cas.Element(1));
  for (int m = 1; m <= kReasonsPerGroup; ++m) {
    const int first = 3 * m - 1;
    const auto& [reason, amount, units] = fields.triples[m - 1];
    const auto& [amount_element, units_element] = fields.element_names[m - 1];
    record.Text(reason, cas.Element(first));
    record.Money(amount, amount_element, cas.Element(first + 1));
    record.Quantity(units, units_element, cas.Element(first + 2));
  }
}

// The records of one claim to write.
struct ClaimTracking {
  std::int64_t claim_number = 0;
  bool overwrite = false;
  RecordValues claim_row;
  std::vector<RecordValues> line_rows;
};

// Claims to write are kept until this many wait, then written together:
// each transaction costs the disk a flush, which would otherwise bound the
// import to a few hundred claims a second. A claim is never split between
// transactions.
constexpr std::size_t kClaimsPerTransaction = 500;

// What is known of the CLP being read.
struct ClaimPayment {
  std::string chart_number;         // CLP01
  std::string patient_responsible;  // CLP05
  std::string paid;                 // CLP04
  bool processed_as_primary = false;
  std::vector<std::string> claim_adjustments;  // up to five claim-level CAS
  std::string moa;
  std::array<std::string, kClaimAmounts.size()> amounts;
  bool service_level = false;
  std::vector<std::string> service_adjustments;  // CAS of the current SVC
  int matched_services = 0;

  // What becomes of the claim, decided at its first matched service.
  enum class Decision { kNone, kWrite, kKeep } decision = Decision::kNone;
  ClaimTracking tracking;
};

// The standing answer of "Yes to All" or "No to All".
enum class StandingAnswer { kNone, kYesToAll, kNoToAll };

class Import {
 public:
  Import(db::Connection& connection, base::UserInterface& ui)
      : connection_(connection),
        ui_(ui),
        transactions_(connection),
        claims_(connection),
        claim_rows_(connection),
        line_rows_(connection),
        remove_claim_rows_(connection),
        remove_line_rows_(connection) {
    Open(transactions_, "qztrn", "IDXENTRYNUMBER");
    Open(claims_, "qzcla", "PRIMARY");
    Open(claim_rows_, "qzERC", "IDXCLAIMNUMBER");
    Open(line_rows_, "qzERT", "IDXCLAIMNUMBER");
    remove_claim_rows_.SetSql("delete from qzERC where [Claim Number] = ?");
    remove_line_rows_.SetSql("delete from qzERT where [Claim Number] = ?");
  }

  RemittanceImport Run(std::istream& in) {
    result_.file_read = true;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
      std::string_view text = line;
      if (first) {
        first = false;
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        text = WithoutLeadingBlanks(text);
        // The element separator is the fourth character of the ISA.
        if (text.size() < 4) break;
        separator_ = text[3];
      }
      Read(text);
    }
    EndClaim();
    WritePending();
    return std::move(result_);
  }

 private:
  static void Open(db::Table& table, const char* name, const char* index) {
    table.SetTableName(name);
    table.Open();
    table.SetIndexName(index);
  }

  static std::string_view WithoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
  }

  // Indented segments (as some payers lay their files out) read as others.
  void Read(std::string_view text) {
    text = WithoutLeadingBlanks(text);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    if (text.empty()) return;
    text.remove_suffix(1);  // the segment terminator
    const Segment segment(text, separator_);
    if (segment.Is("BPR")) {
      TakePaymentDate(segment.Element(16));
    } else if (segment.Is("CLP")) {
      StartClaim(segment);
    } else if (segment.Is("SVC")) {
      claim_.service_adjustments.clear();
      claim_.service_level = true;
    } else if (segment.Is("CAS")) {
      if (claim_.service_level) {
        claim_.service_adjustments.emplace_back(text);
      } else if (claim_.claim_adjustments.size() < kClaimAdjustmentGroups) {
        claim_.claim_adjustments.emplace_back(text);
      }
    } else if (segment.Is("MOA")) {
      if (!claim_.service_level) claim_.moa = text;
    } else if (segment.Is("AMT")) {
      if (!claim_.service_level) TakeClaimAmount(segment);
    } else if (segment.Is("REF") && segment.Element(1) == "6R") {
      TakeService(segment.Element(2));
    }
  }

  // BPR16, CCYYMMDD. It stays in force for the claims that follow.
  void TakePaymentDate(std::string_view text) {
    payment_date_ = {};
    payment_date_refusal_.clear();
    if (text.empty()) return;
    std::optional<base::Date> date;
    if (text.size() == 8 && ParseQuantity(text) && text.front() != '-') {
      date = base::Date::Parse(std::string(text.substr(4, 2)) + "/" + std::string(text.substr(6, 2)) +
                             "/" + std::string(text.substr(0, 4)));
    }
    if (date) {
      payment_date_ = *date;
    } else {
      payment_date_refusal_ =
          "BPR16 \"" + std::string(text) + "\" (Adjudication Date) is not a date";
    }
  }

  void StartClaim(const Segment& clp) {
    EndClaim();
    claim_ = ClaimPayment{};
    const std::string_view status = clp.Element(2);
    claim_.processed_as_primary = status == "1" || status == "19";
    claim_.chart_number = clp.Element(1);
    claim_.patient_responsible = clp.Element(5);
    claim_.paid = clp.Element(4);
  }

  void TakeClaimAmount(const Segment& amt) {
    for (std::size_t n = 0; n < kClaimAmounts.size(); ++n) {
      if (amt.Element(1) == kClaimAmounts[n].first) claim_.amounts[n] = amt.Element(2);
    }
  }

  // A REF*6R: the service's practice transaction, by entry number. (The
  // checks are those of the claim's tracking in any order; the cheap ones
  // come first.)
  void TakeService(std::string_view control_number) {
    if (!claim_.processed_as_primary) return;
    const std::optional<std::int64_t> entry = db::ParseInteger(control_number);
    if (!entry || *entry == 0) return;
    if (!transactions_.FindKey({*entry})) return;
    if (db::TrimRight(transactions_.FieldByName("Chart Number").AsString()) !=
        db::TrimRight(claim_.chart_number)) {
      return;
    }
    const std::int64_t claim_number = transactions_.FieldByName("Claim Number").AsInteger();
    if (!HasSecondInsurance(claim_number)) return;

    if (++claim_.matched_services == 1) Decide(claim_number);
    if (claim_.decision != ClaimPayment::Decision::kWrite) return;
    for (const std::string& cas : claim_.service_adjustments) {
      RecordValues& row = claim_.tracking.line_rows.emplace_back();
      row.Integer("Entry Number", *entry);
      row.Text("Chart Number", claim_.chart_number);
      row.Integer("Claim Number", claim_number);
      TakeAdjustment(row, Segment(cas, separator_), LineAdjustmentFields());
    }
  }

  // Whether the practice claim exists and has a second insurance. The
  // services of a CLP are mostly of one claim: its answer is kept.
  bool HasSecondInsurance(std::int64_t claim_number) {
    if (claim_number != last_claim_number_) {
      last_claim_number_ = claim_number;
      last_claim_has_second_insurance_ =
          claims_.FindKey({claim_number}) &&
          !claims_.FieldByName("Insurance Carrier 2").AsString().empty();
    }
    return last_claim_has_second_insurance_;
  }

  // The first matched service of the CLP: write the claim, or keep the
  // tracking it has.
  void Decide(std::int64_t claim_number) {
    claim_.tracking.claim_number = claim_number;
    // A claim paid twice in one file finds the tracking of its first CLP.
    for (const ClaimTracking& waiting : pending_) {
      if (waiting.claim_number == claim_number) {
        WritePending();
        break;
      }
    }
    if (claim_rows_.FindKey({claim_number})) {
      if (!OverwriteExisting(claim_number)) {
        claim_.decision = ClaimPayment::Decision::kKeep;
        ++result_.claims_kept;
        return;
      }
      claim_.tracking.overwrite = true;
    }
    claim_.decision = ClaimPayment::Decision::kWrite;
    TakeClaimRow();
  }

  bool OverwriteExisting(std::int64_t claim_number) {
    if (standing_ != StandingAnswer::kNone) return standing_ == StandingAnswer::kYesToAll;
    const base::Answer answer = ui_.ShowMessage(
        base::MessageKind::kConfirmation,
        "Remittance tracking already exists for claim " + std::to_string(claim_number) +
            ", would you like to overwrite this information?",
        base::Buttons::kYesNoNoToAllYesToAll);
    switch (answer) {
      case base::Answer::kYesToAll:
        standing_ = StandingAnswer::kYesToAll;
        return true;
      case base::Answer::kNoToAll:
        standing_ = StandingAnswer::kNoToAll;
        return false;
      case base::Answer::kYes:
        return true;
      default:
        return false;
    }
  }

  void TakeClaimRow() {
    RecordValues& row = claim_.tracking.claim_row;
    row.Integer("Claim Number", claim_.tracking.claim_number);
    row.Text("Chart Number", claim_.chart_number);
    if (!payment_date_refusal_.empty()) row.RefuseWith(payment_date_refusal_);
    row.Date("Adjudication Date", payment_date_);
    row.Money("Patient Responsible", "CLP05", claim_.patient_responsible);
    row.Money("Payer Amount Paid", "CLP04", claim_.paid);
    for (std::size_t n = 0; n < claim_.claim_adjustments.size(); ++n) {
      TakeAdjustment(row, Segment(claim_.claim_adjustments[n], separator_),
                     ClaimAdjustmentFields(static_cast<int>(n) + 1));
    }
    if (!claim_.moa.empty()) {
      const Segment moa(claim_.moa, separator_);
      row.Quantity("Reimbursement Rate", "MOA01", moa.Element(1));
      row.Money("HCPCS Payable", "MOA02", moa.Element(2));
      for (int n = 1; n <= 5; ++n) row.Text("Remark Code " + std::to_string(n), moa.Element(n + 2));
      row.Money("ESRD Paid", "MOA08", moa.Element(8));
      row.Money("Professional Component Billed", "MOA09", moa.Element(9));
    }
    for (std::size_t n = 0; n < kClaimAmounts.size(); ++n) {
      row.Money(std::string(kClaimAmounts[n].second), "AMT02", claim_.amounts[n]);
    }
  }

  // A refused claim is told about; the others wait for their transaction.
  void EndClaim() {
    if (claim_.decision != ClaimPayment::Decision::kWrite) return;
    claim_.decision = ClaimPayment::Decision::kNone;
    ClaimTracking& tracking = claim_.tracking;
    std::string refusal = tracking.claim_row.refusal();
    for (const RecordValues& row : tracking.line_rows) {
      if (refusal.empty()) refusal = row.refusal();
    }
    if (!refusal.empty()) {
      const std::string text = "Remittance tracking for claim " +
                               std::to_string(tracking.claim_number) +
                               " was not imported: " + refusal + ".";
      result_.refused.push_back(text);
      ui_.Error(text);
      return;
    }
    pending_.push_back(std::move(tracking));
    if (pending_.size() >= kClaimsPerTransaction) WritePending();
  }

  // Each claim's old records go and its new ones come in the transaction,
  // so a claim is written whole or not at all.
  void WritePending() {
    if (pending_.empty()) return;
    connection_.BeginTransaction();
    try {
      for (const ClaimTracking& tracking : pending_) {
        if (tracking.overwrite) DeleteTracking(tracking.claim_number);
        tracking.claim_row.AppendTo(claim_rows_);
        for (const RecordValues& row : tracking.line_rows) row.AppendTo(line_rows_);
      }
      connection_.Commit();
    } catch (...) {
      for (db::Table* table : {&claim_rows_, &line_rows_}) {
        if (table->state() != db::DataSetState::kBrowse) table->Cancel();
      }
      connection_.Rollback();
      pending_.clear();
      throw;
    }
    for (const ClaimTracking& tracking : pending_) {
      ++result_.claims_written;
      if (tracking.overwrite) ++result_.claims_overwritten;
      result_.line_rows_written += static_cast<int>(tracking.line_rows.size());
    }
    pending_.clear();
  }

  // The claim number is bound, as every value from the file.
  void DeleteTracking(std::int64_t claim_number) {
    for (db::Query* remove : {&remove_line_rows_, &remove_claim_rows_}) {
      remove->Bind(1, claim_number);
      remove->ExecSql();
    }
  }

  db::Connection& connection_;
  base::UserInterface& ui_;
  db::Table transactions_;
  db::Table claims_;
  db::Table claim_rows_;
  db::Table line_rows_;
  db::Query remove_claim_rows_;
  db::Query remove_line_rows_;
  char separator_ = '*';
  std::int64_t last_claim_number_ = -1;
  bool last_claim_has_second_insurance_ = false;
  base::Date payment_date_;
  std::string payment_date_refusal_;
  StandingAnswer standing_ = StandingAnswer::kNone;
  ClaimPayment claim_;
  std::vector<ClaimTracking> pending_;
  RemittanceImport result_;
};

}  // namespace

RemittanceImport ImportRemittanceTracking(db::Connection& connection, base::UserInterface& ui,
                                          const std::filesystem::path& era_file) {
  std::ifstream in(era_file, std::ios::binary);
  if (!in) return {};
  // Look-ups of the same claim's transactions and claim repeat from one
  // service to the next; the snapshot answers them without reading.
  db::ReadSnapshot snapshot(connection);
  return Import(connection, ui).Run(in);
}

}  // namespace emc::remittance
