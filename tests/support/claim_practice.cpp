#include "tests/support/claim_practice.h"

#include <stdexcept>

#include "practice_db/new_practice.h"
#include "practice_db/security_settings.h"

namespace emc::testing {

namespace {

using db::Value;

void SetFields(db::Table& table, const Fields& fields) {
  for (const auto& [name, value] : fields) table.FieldByName(name).SetValue(value);
}

Fields With(Fields defaults, const Fields& extra) {
  for (const auto& [name, value] : extra) {
    bool replaced = false;
    for (auto& entry : defaults) {
      if (entry.first == name) {
        entry.second = value;
        replaced = true;
      }
    }
    if (!replaced) defaults.emplace_back(name, value);
  }
  return defaults;
}

}  // namespace

ClaimPractice::ClaimPractice() {
  connection_ = db::CreatePractice(folder_.Sub("practice"), db::SecuritySettings{});
  connection_->SetClock([this] { return clock_.Now(); });
  AddReceiver("RIR1", "ANSI837");
  AddCarrier("CAR1");
  if (AddCase("CH1") != 1) throw std::runtime_error("the first case is not case 1");
  dm_ = std::make_unique<db::TdmOrvaneCurrent>(
      *connection_, db::PracticeDataValues{"Indiana AdminaStar", "RIR1", "14.2.9.1"});
  if (!dm_->tblEMCReceiverX12.FindKey({std::string("RIR1")})) {
    throw std::runtime_error("receiver RIR1 missing");
  }
  dm_->tblCase.SetIndexName("PRIMARY");
}

ClaimPractice::~ClaimPractice() = default;

std::int64_t ClaimPractice::Add(const std::string& table_file, const Fields& fields,
                                const std::string& number_field) {
  db::Table table(*connection_);
  table.SetTableName(table_file);
  table.Open();
  table.Append();
  SetFields(table, fields);
  table.Post();
  return number_field.empty() ? 0 : table.FieldByName(number_field).AsInteger();
}

void ClaimPractice::Update(const std::string& table_file, const std::string& index,
                           const std::vector<Value>& key, const Fields& fields) {
  db::Table table(*connection_);
  table.SetTableName(table_file);
  table.Open();
  table.SetIndexName(index);
  if (!table.FindKey(key)) throw std::runtime_error("no record to update in " + table_file);
  table.Edit();
  SetFields(table, fields);
  table.Post();
}

std::string ClaimPractice::Read(const std::string& table_file, const std::string& index,
                                const std::vector<Value>& key, const std::string& field) {
  db::Table table(*connection_);
  table.SetTableName(table_file);
  table.Open();
  table.SetIndexName(index);
  return table.FindKey(key) ? table.FieldByName(field).AsString() : std::string();
}

int ClaimPractice::Count(const std::string& table_file, const std::string& field,
                         const Value& value) {
  db::Table table(*connection_);
  table.SetTableName(table_file);
  table.Open();
  int count = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    if (table.FieldByName(field).AsValue() == value) ++count;
  }
  return count;
}

void ClaimPractice::AddReceiver(const std::string& code, const std::string& program_file,
                                const Fields& extra) {
  Add("qzecr", With({{"Code", code},
                     {"Name", std::string("Receiver ") + code},
                     {"Program File", program_file},
                     {"Filename ID", std::int64_t{0}},
                     {"Transmission Mode", std::string("Production")}},
                    extra));
}

void ClaimPractice::AddCarrier(const std::string& code, const Fields& extra) {
  Add("qzins", With({{"Code", code},
                     {"Name", std::string("Carrier ") + code},
                     {"Type", std::string("Commercial")},
                     {"EMC Max Transactions", std::int64_t{0}}},
                    extra));
}

std::int64_t ClaimPractice::AddCase(const std::string& chart, const Fields& extra) {
  return Add("qzcas", With({{"Chart Number", chart}, {"Insurance Carrier #1", std::string("CAR1")}},
                           extra),
             "Case Number");
}

std::int64_t ClaimPractice::AddClaim(const Fields& extra) {
  const base::Date yesterday = base::Date::FromSerialDay(StartTime().date.SerialDay() - 1);
  return Add("qzcla",
             With({{"Chart Number", std::string("CH1")},
                   {"Case Number", std::int64_t{1}},
                   {"EMC Receiver 1", std::string("RIR1")},
                   {"Insurance Carrier 1", std::string("CAR1")},
                   {"Provider", std::string("DR1")},
                   {"Primary Billing Method", std::string("E")},
                   {"Claim Status 1", std::string("1")},
                   {"Date Created", yesterday}},
                  extra),
             "Claim Number");
}

std::int64_t ClaimPractice::AddLine(std::int64_t claim_number, const Fields& extra) {
  db::Table claim(*connection_);
  claim.SetTableName("qzcla");
  claim.Open();
  claim.SetIndexName("PRIMARY");
  if (!claim.FindKey({claim_number})) throw std::runtime_error("no such claim");
  return Add("qztrn",
             With({{"Chart Number", claim.FieldByName("Chart Number").AsString()},
                   {"Case Number", claim.FieldByName("Case Number").AsInteger()},
                   {"Claim Number", claim_number},
                   {"Date From", StartTime().date},
                   {"Transaction Type", std::string("A")},
                   {"Procedure Code", std::string("99213")},
                   {"Amount", 100.0},
                   {"Insurance 1 Responsible", true}},
                  extra),
             "Entry Number");
}

std::vector<std::int64_t> ClaimPractice::AddLines(std::int64_t claim_number, int count,
                                                  const Fields& extra) {
  std::vector<std::int64_t> entries;
  for (int i = 0; i < count; ++i) entries.push_back(AddLine(claim_number, extra));
  return entries;
}

std::vector<std::int64_t> ClaimPractice::LinesOfClaim(std::int64_t claim_number) {
  db::Table lines(*connection_);
  lines.SetTableName("qztrn");
  lines.Open();
  lines.SetIndexName("IDXENTRYNUMBER");
  std::vector<std::int64_t> entries;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    if (lines.FieldByName("Claim Number").AsInteger() == claim_number) {
      entries.push_back(lines.FieldByName("Entry Number").AsInteger());
    }
  }
  return entries;
}

}  // namespace emc::testing
