#include "practice_db/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "practice_db/new_practice.h"
#include "practice_db/security_settings.h"
#include "tests/support/scratch_folder.h"

namespace emc::db {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = key.find(';', start);
    fields.push_back(Upper(key.substr(start, end - start)));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

const TableDef& Def(const char* name) {
  const TableDef* def = FindPracticeTable(name);
  EXPECT_NE(def, nullptr) << name;
  return *def;
}

int FieldPosition(const TableDef& def, const std::string& field) {
  for (std::size_t i = 0; i < def.fields.size(); ++i)
    if (def.fields[i].name == field) return static_cast<int>(i);
  return -1;
}

// Fields and indexes per table, counted from the product's layout.
struct TableShape {
  const char* name;
  int fields;
  int indexes;
};

constexpr TableShape kShapes[] = {
    {"qzecr", 70, 2},  {"qzopt", 7, 0},    {"qzcla", 57, 13}, {"qztrn", 122, 15},
    {"qzcas", 227, 11}, {"qzpat", 52, 6},  {"qzins", 51, 3},  {"qzphy", 58, 2},
    {"qzrph", 50, 2},  {"qzadd", 26, 3},   {"qzpro", 65, 3},  {"qzdia", 7, 1},
    {"qzpins", 8, 2},  {"qzpra", 24, 0},   {"qzbsp", 15, 0},  {"qzERC", 134, 1},
    {"qzERT", 23, 2},  {"qzpcl", 7, 1},    {"qzPAX", 5, 1},   {"qzclb", 5, 0},
    {"QZCLC", 8, 0},   {"QZCLD", 15, 0},   {"QZCLM", 5, 0},   {"QZTRR", 2, 0},
    {"QZPLG", 3, 0},   {"QZTRB", 4, 0},    {"QZTRC", 13, 0},  {"QZERA", 7, 0},
    {"QZPRS", 5, 0},   {"QZPRN", 6, 0},    {"QZCLU", 6, 0},   {"QZBCO", 6, 0},
    {"EDIPayers", 9, 0}, {"qzpwd", 4, 1},  {"qzsec", 7, 1},
};

TEST(CatalogueTest, HoldsEveryTableWithItsFieldAndIndexCounts) {
  ASSERT_EQ(PracticeTables().size(), std::size(kShapes));
  for (const TableShape& shape : kShapes) {
    const TableDef* def = FindPracticeTable(shape.name);
    ASSERT_NE(def, nullptr) << shape.name;
    EXPECT_EQ(def->fields.size(), static_cast<std::size_t>(shape.fields)) << shape.name;
    EXPECT_EQ(def->indexes.size(), static_cast<std::size_t>(shape.indexes)) << shape.name;
  }
}

TEST(CatalogueTest, FindsTablesWhateverTheCaseAndExtension) {
  EXPECT_EQ(FindPracticeTable("QZCLA.ADT"), FindPracticeTable("qzcla"));
  EXPECT_EQ(FindPracticeTable("qzerc.adt")->name, "qzERC");
  EXPECT_EQ(FindPracticeTable("qzccd"), nullptr);  // a free table, not the dictionary's
  EXPECT_EQ(FindPracticeTable("qzcl"), nullptr);
}

TEST(CatalogueTest, FieldNamesAreUniqueWithinEachTable) {
  for (const TableDef& def : PracticeTables()) {
    std::vector<std::string> names;
    for (const FieldDef& field : def.fields) names.push_back(Lower(field.name));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << def.name;
  }
}

TEST(CatalogueTest, IndexKeysNameFieldsOfTheirTable) {
  for (const TableDef& def : PracticeTables()) {
    for (const IndexDef& index : def.indexes) {
      for (const std::string& key : SplitKey(index.key)) {
        const bool found = std::any_of(def.fields.begin(), def.fields.end(),
                                       [&](const FieldDef& f) { return Upper(f.name) == key; });
        EXPECT_TRUE(found) << def.name << " " << index.name << " " << key;
      }
    }
  }
}

TEST(CatalogueTest, TextFieldsHaveSizesAndOthersNone) {
  for (const TableDef& def : PracticeTables()) {
    for (const FieldDef& field : def.fields) {
      if (field.type == FieldType::kText) {
        EXPECT_GT(field.size, 0) << def.name << " " << field.name;
      } else {
        EXPECT_EQ(field.size, 0) << def.name << " " << field.name;
      }
    }
  }
}

// Fields by position, where the order itself carries meaning.
struct FieldSpot {
  const char* table;
  int position;
  const char* name;
  FieldType type;
  int size;
};

constexpr FieldSpot kSpots[] = {
    {"qzecr", 0, "Code", FieldType::kText, 5},
    {"qzecr", 36, "Filename ID", FieldType::kInteger, 0},
    {"qzecr", 48, "GroupPractice", FieldType::kLogical, 0},
    {"qzecr", 69, "Is_Claims_Manager", FieldType::kLogical, 0},
    {"qzopt", 2, "Data Version Number", FieldType::kInteger, 0},
    {"qzcla", 0, "Claim Number", FieldType::kAutoInc, 0},
    {"qzcla", 25, "Secondary Submission Cnt", FieldType::kSmallInt, 0},
    {"qzcla", 41, "Amount", FieldType::kBcd, 0},
    {"qzcla", 56, "Diagnosis_Code8_POA", FieldType::kText, 1},
    {"qztrn", 2, "Entry Number", FieldType::kAutoInc, 0},
    {"qztrn", 25, "Diagnosis 1", FieldType::kLogical, 0},
    {"qztrn", 54, "Documentation", FieldType::kMemo, 0},
    {"qztrn", 71, "Unapplied Amount", FieldType::kMoney, 0},
    {"qztrn", 121, "NDCPrescriptionNumber", FieldType::kText, 30},
    {"qzcas", 1, "Case Number", FieldType::kAutoInc, 0},
    {"qzcas", 15, "Insurance Carrier #1", FieldType::kText, 5},
    {"qzcas", 226, "Other_Provider_Type", FieldType::kText, 1},
    {"qzpat", 19, "Date of Birth", FieldType::kDate, 0},
    {"qzins", 49, "PayerType", FieldType::kText, 20},
    {"qzins", 50, "NPIONLY", FieldType::kLogical, 0},
    {"qzphy", 52, "Taxonomy_Code", FieldType::kText, 10},
    {"qzpro", 13, "Only Print on Insurance", FieldType::kText, 20},
    {"qzERC", 2, "1 Group Code", FieldType::kText, 2},
    {"qzERC", 3, "1 Reason Code 1", FieldType::kText, 5},
    {"qzERC", 4, "1 Amount 1", FieldType::kFloat, 0},
    {"qzERC", 5, "1 Units 1", FieldType::kFloat, 0},
    {"qzERC", 21, "2 Group Code", FieldType::kText, 2},
    {"qzERC", 115, "6 Units 6", FieldType::kFloat, 0},
    {"qzERC", 116, "Adjudication Date", FieldType::kDate, 0},
    {"qzERC", 133, "Payer Amount Paid", FieldType::kFloat, 0},
    {"qzERT", 0, "Unique ID", FieldType::kAutoInc, 0},
    {"qzERT", 22, "Claim Number", FieldType::kInteger, 0},
    {"qzclb", 3, "Claim Body", FieldType::kBlob, 0},
    {"qzpwd", 0, "User name", FieldType::kText, 64},
    {"qzpwd", 1, "Password", FieldType::kText, 80},
    {"qzpwd", 2, "Date Created", FieldType::kDateTime, 0},
    {"qzpwd", 3, "Date Modified", FieldType::kDateTime, 0},
    {"qzsec", 0, "Code", FieldType::kText, 10},
    {"qzsec", 1, "Password", FieldType::kText, 20},
};

TEST(CatalogueTest, KeepsFieldsInStoredOrder) {
  for (const FieldSpot& spot : kSpots) {
    const TableDef& def = Def(spot.table);
    ASSERT_GT(def.fields.size(), static_cast<std::size_t>(spot.position)) << spot.table;
    const FieldDef& field = def.fields[spot.position];
    EXPECT_EQ(field.name, spot.name) << spot.table << " #" << spot.position;
    EXPECT_EQ(field.type, spot.type) << spot.table << " " << spot.name;
    EXPECT_EQ(field.size, spot.size) << spot.table << " " << spot.name;
  }
}

TEST(CatalogueTest, NamesIndexesWithTheirKeys) {
  struct IndexSpot {
    const char* table;
    const char* index;
    const char* key;
    bool unique;
  };
  const IndexSpot spots[] = {
      {"qzecr", "PRIMARY", "CODE", true},
      {"qzcla", "IDXRECEIVER1PROVIDER", "EMC RECEIVER 1;PROVIDER;INSURANCE CARRIER 1", false},
      {"qzcla", "IDXRECEIVER2PROVIDER", "EMC RECEIVER 2;PROVIDER;INSURANCE CARRIER 2", false},
      {"qzcla", "IDXBATCH3", "BATCH NUMBER 3", false},
      {"qztrn", "PRIMARY", "CHART NUMBER;CASE NUMBER;ENTRY NUMBER;TOOTH NUMBER", true},
      {"qztrn", "IDXCLAIM", "CLAIM NUMBER;DATE FROM;ENTRY NUMBER", false},
      {"qztrn", "IDCCLAIMREJECTION", "CLAIM REJECTION CODE", false},
      {"qzcas", "IDXINSCARRIER2", "INSURANCE CARRIER #2", false},
      {"qzpat", "FULL NAME", "LAST NAME;FIRST NAME;MIDDLE INITIAL;CHART NUMBER", false},
      {"qzpins", "IDXINSPROV", "INSURANCE CODE;PROVIDER CODE", false},
      {"qzdia", "PRIMARY", "CODE 1", true},
      {"qzpwd", "PRIMARY", "USER NAME", true},
  };
  for (const IndexSpot& spot : spots) {
    const TableDef& def = Def(spot.table);
    auto it = std::find_if(def.indexes.begin(), def.indexes.end(),
                           [&](const IndexDef& index) { return index.name == spot.index; });
    ASSERT_NE(it, def.indexes.end()) << spot.table << " " << spot.index;
    EXPECT_EQ(it->key, spot.key) << spot.table << " " << spot.index;
    EXPECT_EQ(it->unique, spot.unique) << spot.table << " " << spot.index;
  }
}

TEST(CatalogueTest, CustomCaseDataTableCarriesTheAmbulanceFields) {
  const TableDef& def = CustomCaseDataTable();
  EXPECT_EQ(def.name, "qzccd");
  ASSERT_EQ(def.fields.size(), 21u);
  EXPECT_EQ(def.fields[0].name, "Chart Number");
  EXPECT_EQ(def.fields[1].name, "Case Number");
  for (const char* name :
       {"Transportation", "HospAdmit", "TransType", "TransToFor", "PatientWeight",
        "MilesTraveled", "OriginInfo", "DestinInfo", "PurposeOfTrip", "PurposeOfStretcher",
        "Stretcher", "Restraints", "Shock", "Hemorragh", "Emergency", "MedNecessary",
        "Services", "BedConfinedBefore", "BedConfinedAfter"}) {
    EXPECT_GE(FieldPosition(def, name), 2) << name;
  }
  ASSERT_EQ(def.indexes.size(), 1u);
  EXPECT_EQ(def.indexes[0].name, "PRIMARY");
  EXPECT_EQ(def.indexes[0].key, "CHART NUMBER;CASE NUMBER");
}

// The catalogue laid out by the engine: what a new practice really holds.
class CreatedCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = CreatePractice(folder_.Sub("practice"), SecuritySettings{});
  }

  testing::ScratchFolder folder_;
  std::unique_ptr<Connection> connection_;
};

TEST_F(CreatedCatalogueTest, EveryTableOpensWithItsFieldsInOrder) {
  for (const TableDef& def : PracticeTables()) {
    ASSERT_TRUE(connection_->TableExists(def.name)) << def.name;
    Table table(*connection_);
    table.SetTableName(def.name + ".adt");
    table.Open();
    ASSERT_EQ(table.fields().size(), def.fields.size()) << def.name;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
      EXPECT_EQ(table.fields()[i].name, def.fields[i].name) << def.name;
      EXPECT_EQ(table.fields()[i].type, def.fields[i].type) << def.name << " "
                                                            << def.fields[i].name;
      EXPECT_EQ(table.fields()[i].size, def.fields[i].size) << def.name << " "
                                                            << def.fields[i].name;
    }
  }
}

TEST_F(CreatedCatalogueTest, EveryIndexIsFoundInAnyLetterCase) {
  for (const TableDef& def : PracticeTables()) {
    Table table(*connection_);
    table.SetTableName(Upper(def.name));
    table.Open();
    for (const IndexDef& index : def.indexes) {
      for (const std::string& name : {index.name, Lower(index.name)}) {
        table.SetIndexName(name);
        std::vector<std::string> fields;
        for (const std::string& field : table.IndexFields()) fields.push_back(Upper(field));
        EXPECT_EQ(fields, SplitKey(index.key)) << def.name << " " << name;
      }
    }
  }
}

TEST_F(CreatedCatalogueTest, MixedCaseIndexNamesOfTheProgramAreFound) {
  Table claims(*connection_);
  claims.SetTableName("qzcla.adt");
  claims.Open();
  for (const char* name : {"idxReceiver1Provider", "idxBatch1", "Primary", "IdxInsCo2"}) {
    EXPECT_NO_THROW(claims.SetIndexName(name)) << name;
  }
  Table lines(*connection_);
  lines.SetTableName("qztrn.adt");
  lines.Open();
  EXPECT_NO_THROW(lines.SetIndexName("idxClaim"));
  EXPECT_NO_THROW(lines.SetIndexName("IdxEntryNumber"));
}

TEST_F(CreatedCatalogueTest, UniqueIndexesRefuseADuplicateKey) {
  Table receivers(*connection_);
  receivers.SetTableName("qzecr");
  receivers.Open();
  receivers.Append();
  receivers.FieldByName("Code").SetString("RIR1");
  receivers.Post();
  receivers.Append();
  receivers.FieldByName("Code").SetString("RIR1");
  try {
    receivers.Post();
    FAIL() << "a second receiver RIR1 was accepted";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.engine_code(), kErrKeyViolation);
  }
}

TEST_F(CreatedCatalogueTest, NewPracticeHasTheOptionsRecordAndTheSecureUser) {
  Table options(*connection_);
  options.SetTableName("qzopt");
  options.Open();
  EXPECT_EQ(options.RecordCount(), 1);
  options.First();
  EXPECT_EQ(options.FieldByName("Data Version Number").AsInteger(), kPracticeDataVersion);

  const SecuritySettings security;
  Dictionary users;
  users.SetPath(folder_.Sub("practice/qzddf.add"));
  users.SetUserName("ADSSYS");
  users.SetPassword(security.default_admin_password);
  users.Connect();
  EXPECT_TRUE(users.UserExists("Secure"));

  Connection secure;
  secure.SetPath(folder_.Sub("practice/qzddf.add"));
  secure.SetUserName("Secure");
  secure.SetPassword(security.secure_user_password);
  secure.Connect();
  EXPECT_TRUE(secure.TableExists("qzpwd.adt"));
}

TEST_F(CreatedCatalogueTest, APracticeCannotBeLaidOutTwice) {
  EXPECT_THROW(CreatePractice(folder_.Sub("practice"), SecuritySettings{}), EngineError);
}

TEST_F(CreatedCatalogueTest, CustomCaseDataIsAFreeTableOfThePracticeFolder) {
  Connection folder;
  folder.SetPath(folder_.Sub("practice"));
  folder.Connect();
  folder.CreateTable(CustomCaseDataTable());

  EXPECT_TRUE(std::filesystem::exists(folder_.Sub("practice/qzccd.adt")));
  // The dictionary connection reaches it after its own tables.
  EXPECT_TRUE(connection_->TableExists("QZCCD"));
  Table custom(*connection_);
  custom.SetTableName("qzccd");
  custom.Open();
  custom.SetIndexName("primary");
  EXPECT_EQ(custom.fields().size(), CustomCaseDataTable().fields.size());
}

}  // namespace
}  // namespace emc::db
