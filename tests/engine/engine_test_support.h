// Fixtures of the engine tests: a fresh dictionary in a temporary folder,
// connected as its administrator, and a small claims table.

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/scratch_folder.h"

namespace emc::db::testing {

inline constexpr char kAdminPassword[] = "Adm1n-pass";

// Runs `body` and expects an EngineError with `engine_code`; returns it.
inline EngineError ExpectEngineError(int engine_code, const std::function<void()>& body) {
  try {
    body();
  } catch (const EngineError& e) {
    EXPECT_EQ(e.engine_code(), engine_code) << e.what();
    return e;
  }
  ADD_FAILURE() << "no EngineError " << engine_code;
  return EngineError(0, 0, "none");
}

// A claims table shaped like the practice's, small.
inline TableDef ClaimsTable() {
  TableDef def;
  def.name = "qzcla.adt";
  def.fields = {
      {"Claim Number", FieldType::kAutoInc, 0},
      {"Chart Number", FieldType::kText, 8},
      {"Case Number", FieldType::kInteger, 0},
      {"EMC Receiver 1", FieldType::kText, 5},
      {"Provider", FieldType::kText, 5},
      {"Insurance Carrier 1", FieldType::kText, 5},
      {"Claim Status 1", FieldType::kText, 1},
      {"Primary Billing Method", FieldType::kText, 1},
      {"Date Created", FieldType::kDate, 0},
      {"Primary Billing Date", FieldType::kDateTime, 0},
      {"Date Modified", FieldType::kDateTime, 0},
      {"Amount", FieldType::kMoney, 0},
      {"Insurance 1 Paid", FieldType::kLogical, 0},
      {"Batch Number 1", FieldType::kSmallInt, 0},
      {"Units", FieldType::kFloat, 0},
      {"Balance", FieldType::kBcd, 0},
      {"Insurance Carrier #1", FieldType::kText, 5},
      {"Referral/Auth", FieldType::kText, 20},
      {"EMC Notes", FieldType::kMemo, 0},
      {"Picture", FieldType::kBlob, 0},
  };
  def.indexes = {
      {"PRIMARY", "CLAIM NUMBER", true},
      {"IDXCHARTCASE", "CHART NUMBER;CASE NUMBER", false},
      {"IDXRECEIVER1PROVIDER", "EMC RECEIVER 1;PROVIDER;INSURANCE CARRIER 1", false},
      {"IDXDATECREATED", "DATE CREATED", false},
  };
  return def;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    Connection::CreateDictionary(DictionaryPath(), kAdminPassword);
    Reconnect(connection_);
  }

  std::string DictionaryPath() const { return dir_.Sub("qzddf.add"); }

  void Reconnect(Connection& connection) const {
    connection.SetPath(DictionaryPath());
    connection.SetUserName("ADSSYS");
    connection.SetPassword(kAdminPassword);
    connection.Connect();
  }

  // Appends a record with the given fields (name, text) through a table.
  void Add(Table& table, const std::vector<std::pair<std::string, std::string>>& fields) {
    table.Append();
    for (const auto& [name, text] : fields) table.FieldByName(name).SetString(text);
    table.Post();
  }

  // The values of `field` from the current record to the end.
  static std::vector<std::string> Walk(Table& table, const std::string& field) {
    std::vector<std::string> seen;
    for (; !table.Eof(); table.Next()) seen.push_back(table.FieldByName(field).AsString());
    return seen;
  }

  // Every value of `field` from the first record on.
  static std::vector<std::string> All(Table& table, const std::string& field) {
    table.First();
    return Walk(table, field);
  }

  emc::testing::ScratchFolder dir_;
  Connection connection_;
};

}  // namespace emc::db::testing
