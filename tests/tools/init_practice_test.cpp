// The new practice and the demo practice of emctool init-practice.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/headless_keyboard.h"
#include "base/host.h"
#include "base/ini_registry.h"
#include "base/posix_program_runner.h"
#include "base/scripted_ui.h"
#include "base/system_clock.h"
#include "practice_db/catalogue.h"
#include "practice_db/demo_practice.h"
#include "engine/engine.h"
#include "practice_db/new_practice.h"
#include "practice_db/practice_data.h"
#include "practice_db/security_settings.h"
#include "tests/support/scratch_folder.h"

namespace emc::db {
namespace {

// The dictionary's tables and the practice's custom case data.
std::vector<TableDef> AllTables() {
  std::vector<TableDef> tables = PracticeTables();
  tables.push_back(CustomCaseDataTable());
  return tables;
}

// Every record of every table, field by field, in stored order.
std::string Contents(Connection& connection) {
  std::string text;
  for (const TableDef& def : AllTables()) {
    Table table(connection);
    table.SetTableName(def.name);
    table.Open();
    text += "[" + def.name + "]\n";
    for (table.First(); !table.Eof(); table.Next()) {
      for (const FieldDef& field : def.fields) {
        text += table.FieldByName(field.name).AsString();
        text += '|';
      }
      text += '\n';
    }
  }
  return text;
}

std::unique_ptr<Connection> MakeDemo(const std::string& folder, int claims, std::uint64_t seed,
                                     DemoPracticeSummary* summary = nullptr) {
  auto connection = CreatePractice(folder, SecuritySettings{});
  DemoPracticeSummary made = FillDemoPractice(*connection, {claims, seed});
  if (summary) *summary = made;
  return connection;
}

// A charge ("Transaction Type" "A" to "H"), not a payment or adjustment.
bool IsCharge(const std::map<std::string, std::string>& transaction) {
  const std::string& type = transaction.at("Transaction Type");
  return !type.empty() && type[0] >= 'A' && type[0] <= 'H';
}

bool IsDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The check digit of a National Provider Identifier (Luhn over "80840" and
// the identifier).
bool IsValidNpi(const std::string& npi) {
  if (npi.size() != 10 || !IsDigits(npi)) return false;
  const std::string digits = "80840" + npi;
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    int d = digits[digits.size() - 1 - i] - '0';
    if (i % 2 == 1) {
      d *= 2;
      if (d > 9) d -= 9;
    }
    sum += d;
  }
  return sum % 10 == 0;
}

TEST(DemoPracticeTest, SameSeedGivesTheSamePracticeAndAnotherSeedAnother) {
  testing::ScratchFolder folder;
  auto first = MakeDemo(folder.Sub("a"), 30, 7);
  auto second = MakeDemo(folder.Sub("b"), 30, 7);
  auto other = MakeDemo(folder.Sub("c"), 30, 8);
  const std::string contents = Contents(*first);
  EXPECT_EQ(contents, Contents(*second));
  EXPECT_NE(contents, Contents(*other));
}

TEST(DemoPracticeTest, EmptyPracticeHoldsOnlyTheOptionsRecord) {
  testing::ScratchFolder folder;
  auto connection = CreatePractice(folder.Sub("practice"), SecuritySettings{});
  EXPECT_FALSE(connection->TableExists("qzccd"));
  for (const TableDef& def : PracticeTables()) {
    Table table(*connection);
    table.SetTableName(def.name);
    table.Open();
    EXPECT_EQ(table.RecordCount(), def.name == "qzopt" ? 1 : 0) << def.name;
  }
}

// The demo practice of one seed, read once for the shape tests.
class DemoShapeTest : public ::testing::Test {
 protected:
  static constexpr int kClaims = 60;

  static void SetUpTestSuite() {
    folder_ = new testing::ScratchFolder;
    connection_ = MakeDemo(folder_->Sub("practice"), kClaims, 1, &summary_).release();
  }
  static void TearDownTestSuite() {
    delete connection_;
    delete folder_;
  }

  // Every record of a table as field name -> text.
  using Record = std::map<std::string, std::string>;
  static std::vector<Record> Records(const char* table_name) {
    const TableDef* def = FindPracticeTable(table_name);
    if (!def) def = &CustomCaseDataTable();
    Table table(*connection_);
    table.SetTableName(table_name);
    table.Open();
    std::vector<Record> records;
    for (table.First(); !table.Eof(); table.Next()) {
      Record record;
      for (const FieldDef& field : def->fields)
        record[field.name] = table.FieldByName(field.name).AsString();
      records.push_back(std::move(record));
    }
    return records;
  }

  static std::set<std::string> Keys(const char* table_name, const char* field) {
    std::set<std::string> keys;
    for (const Record& r : Records(table_name)) keys.insert(r.at(field));
    return keys;
  }

  static testing::ScratchFolder* folder_;
  static Connection* connection_;
  static DemoPracticeSummary summary_;
};

testing::ScratchFolder* DemoShapeTest::folder_ = nullptr;
Connection* DemoShapeTest::connection_ = nullptr;
DemoPracticeSummary DemoShapeTest::summary_;

TEST_F(DemoShapeTest, ReceiverRIR1IsSetUpForAModemRun) {
  std::vector<Record> receivers = Records("qzecr");
  auto rir1 = std::find_if(receivers.begin(), receivers.end(),
                           [](const Record& r) { return r.at("Code") == "RIR1"; });
  ASSERT_NE(rir1, receivers.end());
  const Record& r = *rir1;
  EXPECT_EQ(r.at("Name"), "Indiana AdminaStar");
  EXPECT_EQ(r.at("Program File"), "EMCDX12.EXE");
  EXPECT_EQ(r.at("File Transmit Protocol"), "Zmodem");
  EXPECT_EQ(r.at("Transmission Mode"), "TEST");
  EXPECT_EQ(r.at("GroupPractice"), "False");
  for (const char* field : {"Submitter ID 1", "Submitter Password 1", "Submitter ID 2",
                            "Serial Port", "Baud Rate", "Data Phone", "Filename ID",
                            "Maximum Transactions", "Interchange_SenderID",
                            "Interchange_ReceiverID", "Application_Sender_Code",
                            "Application_Receiver_Code"}) {
    EXPECT_FALSE(r.at(field).empty()) << field;
  }
  // The other receiver belongs to another claims program.
  ASSERT_EQ(receivers.size(), 2u);
  for (const Record& other : receivers) {
    if (other.at("Code") != "RIR1") {
      EXPECT_NE(other.at("Program File").substr(0, 7), "EMCDX12");
    }
  }
}

TEST_F(DemoShapeTest, PracticeAndProvidersCarryNpisTaxIdsAndTaxonomies) {
  const std::vector<Record> practice = Records("qzpra");
  ASSERT_EQ(practice.size(), 1u);
  EXPECT_TRUE(IsValidNpi(practice[0].at("National Provider Identifier")));
  EXPECT_TRUE(IsDigits(practice[0].at("Federal Tax ID")));

  int individuals = 0, groups = 0;
  for (const Record& p : Records("qzphy")) {
    EXPECT_TRUE(IsValidNpi(p.at("National Provider Identifier"))) << p.at("Code");
    const std::string& taxonomy = p.at("Taxonomy_Code");
    EXPECT_EQ(taxonomy.size(), 10u) << p.at("Code");
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(taxonomy.back()))) << p.at("Code");
    (p.at("EntityType") == "2" ? groups : individuals)++;
  }
  EXPECT_GE(individuals, 2);
  EXPECT_GE(groups, 1);
  for (const Record& c : Records("qzpcl")) {
    EXPECT_TRUE(IsValidNpi(c.at("National Provider Identifier")));
  }
  for (const Record& r : Records("qzrph")) {
    EXPECT_TRUE(IsValidNpi(r.at("National Provider Identifier"))) << r.at("Code");
    EXPECT_EQ(r.at("Extra 2").size(), 10u) << r.at("Code");
  }
  EXPECT_FALSE(Records("qzadd").empty());
}

TEST_F(DemoShapeTest, CarriersOfEveryKindSendToRIR1WithPayerNumbers) {
  std::set<std::string> types;
  for (const Record& c : Records("qzins")) {
    types.insert(c.at("Type"));
    EXPECT_FALSE(c.at("EMC Payor Number").empty()) << c.at("Code");
    EXPECT_FALSE(c.at("Procedure Code Set").empty()) << c.at("Code");
    EXPECT_FALSE(c.at("Diagnosis Code Set").empty()) << c.at("Code");
  }
  EXPECT_TRUE(types.count("Medicare"));
  EXPECT_TRUE(types.count("Medicaid"));
  EXPECT_GE(types.size(), 3u);
  // Each provider has its number with each carrier; Medicare and Medicaid
  // number the outside providers and the reference laboratory too.
  std::map<std::string, int> kinds;
  for (const Record& row : Records("qzpins")) kinds[row.at("Type")]++;
  EXPECT_EQ(static_cast<std::size_t>(kinds["P"]),
            Records("qzins").size() * Records("qzphy").size());
  EXPECT_EQ(static_cast<std::size_t>(kinds["R"]), 2 * Records("qzrph").size());
  EXPECT_EQ(kinds["F"], 2);
  EXPECT_EQ(kinds.size(), 3u);
}

TEST_F(DemoShapeTest, PatientsHaveBirthDatesSexAndAddresses) {
  const std::vector<Record> patients = Records("qzpat");
  EXPECT_EQ(static_cast<int>(patients.size()), summary_.patients);
  for (const Record& p : patients) {
    EXPECT_FALSE(p.at("Date of Birth").empty()) << p.at("Chart Number");
    EXPECT_TRUE(p.at("Sex") == "Male" || p.at("Sex") == "Female") << p.at("Chart Number");
    EXPECT_FALSE(p.at("Street 1").empty());
    const std::string& zip = p.at("Zip Code");
    EXPECT_TRUE(IsDigits(zip) && (zip.size() == 5 || zip.size() == 9)) << zip;
  }
}

TEST_F(DemoShapeTest, CasesMixSelfInsuredAndDependantsAndMedicareIsSelf) {
  const std::set<std::string> charts = Keys("qzpat", "Chart Number");
  std::map<std::string, std::string> carrier_types;
  for (const Record& c : Records("qzins")) carrier_types[c.at("Code")] = c.at("Type");
  std::map<std::string, int> relationships;
  int second_policies = 0;
  for (const Record& c : Records("qzcas")) {
    EXPECT_TRUE(charts.count(c.at("Chart Number")));
    EXPECT_TRUE(charts.count(c.at("Insured #1"))) << c.at("Chart Number");
    EXPECT_TRUE(charts.count(c.at("Guarantor"))) << c.at("Chart Number");
    relationships[c.at("Insured Relationship #1")]++;
    const std::string& code = c.at("Insured Relationship Code #1");
    if (c.at("Insured Relationship #1") == "Self") {
      EXPECT_EQ(code, "18");
      EXPECT_EQ(c.at("Insured #1"), c.at("Chart Number"));
    } else {
      EXPECT_NE(code, "18");
      EXPECT_NE(c.at("Insured #1"), c.at("Chart Number"));
    }
    if (carrier_types[c.at("Insurance Carrier #1")] == "Medicare") {
      EXPECT_EQ(c.at("Insured Relationship #1"), "Self");
    }
    if (!c.at("Insurance Carrier #2").empty()) ++second_policies;
  }
  EXPECT_GT(relationships["Self"], 0);
  EXPECT_GT(relationships["Spouse"] + relationships["Child"], 0);
  EXPECT_GT(second_policies, 0);
}

TEST_F(DemoShapeTest, ClaimsAreReadyToBillWithOneToEightChargeLines) {
  const std::set<std::string> diagnoses = Keys("qzdia", "Code 1");
  const std::set<std::string> procedures = Keys("qzpro", "Code 1");
  const std::set<std::string> providers = Keys("qzphy", "Code");
  const std::set<std::string> carriers = Keys("qzins", "Code");
  std::map<std::string, std::vector<Record>> lines_of_claim;
  for (Record& line : Records("qztrn")) {
    if (IsCharge(line)) lines_of_claim[line.at("Claim Number")].push_back(line);
  }

  int primary = 0, secondary = 0, rebill = 0;
  for (const Record& claim : Records("qzcla")) {
    const std::string& number = claim.at("Claim Number");
    EXPECT_TRUE(diagnoses.count(claim.at("Diagnosis Code 1"))) << number;
    EXPECT_TRUE(providers.count(claim.at("Provider"))) << number;
    EXPECT_TRUE(carriers.count(claim.at("Insurance Carrier 1"))) << number;
    const bool is_secondary = claim.at("Claim Status 2") == "1";
    // Billed to the first payer in 2009, never paid: one to rebill.
    const bool is_rebill = !is_secondary && claim.at("Claim Status 1") == "2";
    if (is_rebill) {
      ++rebill;
      EXPECT_EQ(claim.at("Primary Billing Method"), "E");
      EXPECT_EQ(claim.at("EMC Receiver 1"), "RIR1");
      EXPECT_EQ(claim.at("Primary Billing Date").substr(6), "2009") << number;
    } else if (is_secondary) {
      ++secondary;
      EXPECT_EQ(claim.at("Secondary Billing Method"), "E");
      EXPECT_EQ(claim.at("EMC Receiver 2"), "RIR1");
      EXPECT_EQ(claim.at("Claim Status 1"), "2");
    } else {
      ++primary;
      EXPECT_EQ(claim.at("Claim Status 1"), "1");
      EXPECT_EQ(claim.at("Primary Billing Method"), "E");
      EXPECT_EQ(claim.at("EMC Receiver 1"), "RIR1");
    }
    const std::vector<Record>& lines = lines_of_claim[number];
    EXPECT_GE(lines.size(), 1u) << number;
    EXPECT_LE(lines.size(), 8u) << number;
    for (const Record& line : lines) {
      EXPECT_EQ(line.at("Transaction Type"), "A");
      EXPECT_EQ(line.at("Insurance 1 Responsible"), "True");
      EXPECT_TRUE(procedures.count(line.at("Procedure Code"))) << line.at("Procedure Code");
      EXPECT_GT(std::stod(line.at("Amount")), 0.0);
      EXPECT_GE(std::stod(line.at("Units")), 1.0);
      EXPECT_EQ(line.at("Chart Number"), claim.at("Chart Number"));
      EXPECT_EQ(line.at("Date From"), line.at("Date To"));
      EXPECT_TRUE(line.at("Diagnosis 1") == "True" || line.at("Diagnosis 2") == "True" ||
                  line.at("Diagnosis 3") == "True" || line.at("Diagnosis 4") == "True");
      EXPECT_EQ(line.at("Billed to Insured 1"), is_secondary || is_rebill ? "True" : "False");
      if (is_secondary) {
        EXPECT_EQ(line.at("Insurance 1 Paid"), "True");
        EXPECT_LT(std::stod(line.at("Insurance 1 Amount Paid")), 0.0);
        EXPECT_EQ(line.at("Insurance 2 Responsible"), "True");
      } else {
        EXPECT_EQ(line.at("Insurance 1 Paid"), "False");
      }
    }
  }
  EXPECT_EQ(primary, kClaims);
  EXPECT_EQ(primary, summary_.primary_claims);
  EXPECT_EQ(secondary, summary_.secondary_claims);
  EXPECT_GT(secondary, 0);
  EXPECT_EQ(rebill, summary_.rebill_claims);
  EXPECT_GT(rebill, 0);
}

// The first payer's adjudication of a secondary claim, as posted: every
// line's payment, write-off, deductible and coinsurance explain its
// charge, and the received remittance rows say the same.
TEST_F(DemoShapeTest, SecondaryClaimsCarryTheFirstPayersAdjudication) {
  std::map<std::string, Record> transactions;
  for (Record& t : Records("qztrn")) transactions[t.at("Entry Number")] = t;
  std::map<std::string, double> applied;  // charge entry -> sum of applications
  std::map<std::string, double> paid_by_payment;
  for (const Record& a : Records("qzPAX")) {
    const Record& payment = transactions.at(a.at("Payment Reference"));
    EXPECT_NE(std::string("IPKT").find(payment.at("Transaction Type")), std::string::npos);
    EXPECT_EQ(payment.at("Claim Number"), transactions.at(a.at("Charge Reference")).at("Claim Number"));
    applied[a.at("Charge Reference")] += std::stod(a.at("Payment Amount"));
    paid_by_payment[a.at("Payment Reference")] += std::stod(a.at("Payment Amount"));
  }
  std::set<std::string> secondary_claims;
  for (const Record& claim : Records("qzcla")) {
    if (claim.at("Claim Status 2") == "1") secondary_claims.insert(claim.at("Claim Number"));
  }
  int charges = 0;
  for (const auto& [entry, t] : transactions) {
    if (!secondary_claims.count(t.at("Claim Number"))) continue;
    if (IsCharge(t)) {
      ++charges;
      // Paid, written off and left to the patient: the whole charge.
      EXPECT_NEAR(applied[entry], std::stod(t.at("Amount")), 0.001) << entry;
    } else if (t.at("Transaction Type") == "I") {
      EXPECT_NEAR(paid_by_payment[entry], -std::stod(t.at("Amount")), 0.001) << entry;
    }
  }
  EXPECT_GT(charges, 0);

  // Received remittances: a claim row with the payment, line rows whose
  // amounts and the payment make each line's charge.
  const std::vector<Record> claim_rows = Records("qzERC");
  EXPECT_GT(claim_rows.size(), 0u);
  EXPECT_LT(claim_rows.size(), secondary_claims.size());
  std::map<std::string, double> line_adjustments;
  for (const Record& row : Records("qzERT")) {
    double sum = 0;
    for (int n = 1; n <= 6; ++n) {
      const std::string& amount = row.at("Amount " + std::to_string(n));
      if (!amount.empty()) sum += std::stod(amount);
    }
    line_adjustments[row.at("Entry Number")] += sum;
  }
  for (const Record& row : claim_rows) {
    EXPECT_TRUE(secondary_claims.count(row.at("Claim Number")));
    EXPECT_FALSE(row.at("Adjudication Date").empty());
    double paid = 0, charged = 0;
    for (const auto& [entry, t] : transactions) {
      if (t.at("Claim Number") != row.at("Claim Number") || !IsCharge(t)) continue;
      charged += std::stod(t.at("Amount"));
      paid -= std::stod(t.at("Insurance 1 Amount Paid"));
      EXPECT_NEAR(-std::stod(t.at("Insurance 1 Amount Paid")) + line_adjustments[entry],
                  std::stod(t.at("Amount")), 0.001)
          << entry;
    }
    EXPECT_NEAR(std::stod(row.at("Payer Amount Paid")), paid, 0.001);
    EXPECT_GT(charged, paid);
  }
}

TEST_F(DemoShapeTest, CasesNameTheProvidersFacilitiesAndCrossoversOfTheClaimLoops) {
  const std::set<std::string> outside = Keys("qzrph", "Code");
  std::map<std::string, std::string> carrier_types;
  std::map<std::string, std::string> takes_crossovers;
  for (const Record& c : Records("qzins")) {
    carrier_types[c.at("Code")] = c.at("Type");
    takes_crossovers[c.at("Code")] = c.at("Complimentary_Crossover");
  }
  int supervised = 0, primary_care = 0, crossovers = 0, own_crossovers = 0;
  for (const Record& c : Records("qzcas")) {
    if (!c.at("Supervising Provider").empty()) {
      ++supervised;
      EXPECT_TRUE(outside.count(c.at("Supervising Provider")));
      EXPECT_EQ(c.at("Assigned Provider"), "TBW");
    }
    if (!c.at("Primary Care Provider").empty()) {
      ++primary_care;
      EXPECT_TRUE(outside.count(c.at("Primary Care Provider")));
    }
    if (c.at("Policy #2 Crossover Claim") == "True") {
      EXPECT_EQ(carrier_types[c.at("Insurance Carrier #1")], "Medicare");
      EXPECT_FALSE(c.at("Insurance Carrier #2").empty());
      ++(takes_crossovers[c.at("Insurance Carrier #2")] == "True" ? own_crossovers : crossovers);
    }
  }
  EXPECT_GT(supervised, 0);
  EXPECT_GT(primary_care, 0);
  EXPECT_GT(crossovers, 0);
  EXPECT_GT(own_crossovers, 0);

  std::set<std::string> kinds;
  for (const Record& f : Records("qzadd")) {
    kinds.insert(f.at("Entity_ID_Code").empty() ? f.at("Type") : f.at("Entity_ID_Code"));
    if (f.at("Purchased_Services") == "True") {
      EXPECT_EQ(f.at("Type"), "Laboratory");
    }
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"Laboratory", "Hospital", "Miscellaneous", "TL"}));
  bool bought_test = false;
  for (const Record& t : Records("qztrn")) bought_test = bought_test || t.at("Modifier 1") == "90";
  EXPECT_TRUE(bought_test);
}

TEST_F(DemoShapeTest, SomeCasesKeepAnAmbulanceTransportInTheCustomData) {
  EXPECT_TRUE(std::filesystem::exists(folder_->Sub("practice/qzccd.adt")));
  std::set<std::string> cases;
  for (const Record& c : Records("qzcas")) {
    cases.insert(c.at("Chart Number") + "/" + c.at("Case Number"));
  }
  const std::vector<Record> transports = Records("qzccd");
  EXPECT_FALSE(transports.empty());
  for (const Record& t : transports) {
    EXPECT_TRUE(cases.count(t.at("Chart Number") + "/" + t.at("Case Number")));
    EXPECT_EQ(t.at("Transportation"), "True");
    EXPECT_NE(std::string("IRTX").find(t.at("TransType")), std::string::npos);
    EXPECT_NE(std::string("ABCDE").find(t.at("TransToFor")), std::string::npos);
    EXPECT_GT(std::stoi(t.at("PatientWeight")), 0);
  }
}

TEST_F(DemoShapeTest, NoTextHoldsASeparatorOfTheClaimFile) {
  for (const TableDef& def : AllTables()) {
    Table table(*connection_);
    table.SetTableName(def.name);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      for (const FieldDef& field : def.fields) {
        if (field.type != FieldType::kText && field.type != FieldType::kMemo) continue;
        const std::string value = table.FieldByName(field.name).AsString();
        EXPECT_EQ(value.find_first_of("*:~"), std::string::npos)
            << def.name << " " << field.name << " " << value;
      }
    }
  }
}

// The program's own start-up on a practice that init-practice made: the
// sign-on takes the new dictionary over and every data set opens.
TEST(InitPracticeStartTest, DataModuleSignsOnAndOpensEveryDataSet) {
  testing::ScratchFolder folder;
  MakeDemo(folder.Sub("practice"), 10, 1);

  base::ScriptedUserInterface ui;
  base::IniRegistry registry(folder.Sub("registry.ini"));
  base::SystemClock clock;
  base::PosixProgramRunner programs;
  base::HeadlessKeyboard keyboard;
  base::Host host{ui, registry, clock, programs, keyboard, folder.str()};

  TdmOrvaneCurrent dm(host, SecuritySettings{}, folder.Sub("practice"), kServerLocal,
                      PracticeDataValues{"Indiana AdminaStar", "RIR1", "14.2.9.1"});
  EXPECT_TRUE(dm.AdsConnection().connected());
  EXPECT_EQ(dm.AdsConnection().user_name(), "Startup");
  for (Table* table : {&dm.tblEMCReceiverX12, &dm.tblClaim, &dm.tblTransaction, &dm.tblCase,
                       &dm.tblPatient, &dm.tblInsurance, &dm.tblPINS, &dm.tblERA,
                       &dm.mtblEOBTrans}) {
    EXPECT_TRUE(table->active()) << table->table_name();
  }
  EXPECT_TRUE(dm.tblCustomData.active());
  EXPECT_TRUE(dm.tblEMCReceiverX12.FindKey({std::string("RIR1")}));
  EXPECT_EQ(dm.tblOptions.FieldByName("Data Version Number").AsInteger(), kPracticeDataVersion);
  EXPECT_TRUE(ui.messages().empty());
}

// The command itself, when the tool has been built beside the tests.
class InitPracticeCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = std::string(EMC_BINARY_DIR) + "/tools/emctool";
    if (!std::filesystem::exists(tool_)) GTEST_SKIP() << "emctool is not built";
  }

  int Run(const std::string& arguments) {
    const std::string command = tool_ + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string tool_;
  testing::ScratchFolder folder_;
};

TEST_F(InitPracticeCommandTest, MakesADemoPracticeAndRefusesToOverwriteIt) {
  const std::string practice = folder_.Sub("demo/practice");
  EXPECT_EQ(Run("init-practice '" + practice + "' --demo-claims 5 --seed 3"), 0);
  EXPECT_TRUE(std::filesystem::exists(practice + "/qzddf.add"));
  EXPECT_EQ(Run("init-practice '" + practice + "'"), 1);
}

TEST_F(InitPracticeCommandTest, WrongArgumentsShowTheUsage) {
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(Run("init-practice"), 2);
  EXPECT_EQ(Run("init-practice '" + folder_.Sub("x") + "' --demo-claims"), 2);
  EXPECT_EQ(Run("init-practice '" + folder_.Sub("x") + "' --demo-claims many"), 2);
  EXPECT_EQ(Run("init-practice '" + folder_.Sub("x") + "' --colour"), 2);
  EXPECT_EQ(Run("no-such-command"), 2);
  EXPECT_FALSE(std::filesystem::exists(folder_.Sub("x")));
}

}  // namespace
}  // namespace emc::db
