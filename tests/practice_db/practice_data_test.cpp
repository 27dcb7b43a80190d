/*
 * Tests for the TdmOrvaneCurrent module. SetUp gives each test a freshly created practice in a
 * scratch folder. Rows or a custom data file are laid in through separate Table and Connection
 * objects before the module is built on the fixture's connection. The tests then check which data
 * sets the module opens, on which table and index, which extra fields it declares, how it stamps
 * modified dates, and how its memory table stays apart from stored data. kOpened holds each data
 * set as a pointer to member, so one loop can check every one of them on any module instance.
 */
#include "practice_db/practice_data.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "practice_db/catalogue.h"
#include "engine/engine.h"
#include "practice_db/new_practice.h"
#include "practice_db/security_settings.h"
#include "tests/support/scratch_folder.h"

namespace emc::db {
namespace {

// Casts each byte to unsigned char before std::toupper, because passing a negative char value to
// it is undefined.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Receiver name, receiver code and program version handed to every module;
// KeepsItsValuesAndStartsWithEmptyLists reads each one back unchanged.
const PracticeDataValues kValues{"Indiana AdminaStar", "RIR1", "14.2.9.1"};

class PracticeDataTest : public ::testing::Test {
 protected:
  // CreatePractice with default SecuritySettings builds a new practice under the scratch folder,
  // so no test sees rows or files left by another.
  void SetUp() override { connection_ = CreatePractice(PracticePath(), SecuritySettings{}); }

  std::string PracticePath() const { return folder_.Sub("practice"); }

  // The module is built on the fixture's own connection; a test checks that AdsConnection()
  // returns this very object.
  std::unique_ptr<TdmOrvaneCurrent> OpenModule() {
    return std::make_unique<TdmOrvaneCurrent>(*connection_, kValues);
  }

  // Lays out the practice's own custom case data table, under `file_name`.
  void AddCustomDataFile(const std::string& file_name) {
    {
      // Uses a connection of its own, pointed at the practice folder; the inner block ends it
      // before the file is renamed.
      Connection folder;
      folder.SetPath(PracticePath());
      folder.Connect();
      folder.CreateTable(CustomCaseDataTable());
    }
    // CreateTable lays the table out as qzccd.adt, so other spellings such as "QzCcD.Adt" are made
    // by renaming. This lets the tests check that the file is found in any letter case.
    if (file_name != "qzccd.adt") {
      std::filesystem::rename(folder_.Sub("practice/qzccd.adt"),
                              folder_.Sub("practice/" + file_name));
    }
  }

  // Appends a transaction with the given diagnosis flags set and returns its
  // entry number.
  std::int64_t AddLineWithDiagnoses(const std::vector<std::string>& flags) {
    // Field names are used exactly as the table spells them. The flags list mixes "Diagnosis 1"
    // with "Diagnosis_5", following the stored field names.
    Table lines(*connection_);
    lines.SetTableName("qztrn");
    lines.Open();
    lines.Append();
    lines.FieldByName("Chart Number").SetString("SMIJA000");
    lines.FieldByName("Case Number").SetInteger(1);
    lines.FieldByName("Transaction Type").SetString("A");
    for (const std::string& flag : flags) lines.FieldByName(flag).SetBoolean(true);
    lines.Post();
    // Entry Number is read after Post. Callers use it as the key for tblTransaction.FindKey, whose
    // index is IDXENTRYNUMBER.
    return lines.FieldByName("Entry Number").AsInteger();
  }

  testing::ScratchFolder folder_;
  std::unique_ptr<Connection> connection_;
};

// table is a pointer to member, so one entry can be applied to any module instance with .*; name
// only labels failure messages.
struct OpenedDataSet {
  Table TdmOrvaneCurrent::*table;
  const char* name;
  const char* table_name;
  const char* index;  // "" for the natural order
};

// Expands to the member pointer and its stringized name, filling the first two fields of
// OpenedDataSet.
#define DATA_SET(member) &TdmOrvaneCurrent::member, #member

// Every data set that the start-up opens, with its table and index.
const OpenedDataSet kOpened[] = {
    {DATA_SET(tblTransactionSplit), "qztrn", ""},
    {DATA_SET(tblEMCReceiverX12), "qzecr", "PRIMARY"},
    {DATA_SET(tblOptions), "qzopt", ""},
    {DATA_SET(tblClaimBill), "qzcla", "PRIMARY"},
    {DATA_SET(tblTrnBill), "qztrn", "IDXENTRYNUMBER"},
    {DATA_SET(tblEMCReceivers), "qzecr", "PRIMARY"},
    {DATA_SET(tblPractice), "qzpra", ""},
    {DATA_SET(tblBSPractice), "qzbsp", ""},
    {DATA_SET(tblTransactionRebill), "qztrn", "IDXCLAIM"},
    {DATA_SET(tblRefProvider), "qzrph", "PRIMARY"},
    {DATA_SET(tblCase), "qzcas", ""},
    {DATA_SET(tblAddress), "qzadd", "PRIMARY"},
    {DATA_SET(tblFacility), "qzadd", "PRIMARY"},
    {DATA_SET(tblProcedure), "qzpro", "PRIMARY"},
    {DATA_SET(tblClaimsProvider), "qzphy", "PRIMARY"},
    {DATA_SET(tblCaseProvider), "qzphy", "PRIMARY"},
    {DATA_SET(tblPCProvider), "qzrph", "PRIMARY"},
    {DATA_SET(tblDiag), "qzdia", "PRIMARY"},
    {DATA_SET(tblPatient), "qzpat", "PRIMARY"},
    {DATA_SET(tblInsurance), "qzins", "PRIMARY"},
    {DATA_SET(tblClaim), "qzcla", "IDXRECEIVER1PROVIDER"},
    {DATA_SET(tblClaimSplit), "qzcla", "IDXRECEIVER1PROVIDER"},
    {DATA_SET(tblTransaction), "qztrn", "IDXENTRYNUMBER"},
    {DATA_SET(tblGuarantor), "qzpat", "PRIMARY"},
    {DATA_SET(tblOtherInsurance), "qzins", "PRIMARY"},
    {DATA_SET(tblPINS), "qzpins", "IDXINSPROV"},
    {DATA_SET(tblInsured), "qzpat", "PRIMARY"},
    {DATA_SET(tblOtherInsured), "qzpat", "PRIMARY"},
    {DATA_SET(tblBillCode), "QZBCO", ""},
    {DATA_SET(tblPax), "qzPAX", "PRIMARY"},
    {DATA_SET(tblEOBClaimLevel), "qzERC", ""},
    {DATA_SET(tblEOBTransLevel), "qzERT", ""},
    {DATA_SET(mtblEOBTrans), "mtblEOBTrans", ""},
    {DATA_SET(tblClass), "qzpcl", ""},
    {DATA_SET(tblProviderGroup), "qzpcl", ""},
    {DATA_SET(tblPracticeSettings), "QZPRS", ""},
    {DATA_SET(tblPrintRun), "QZPRN", ""},
    {DATA_SET(tblClaimBatch), "qzclb", ""},
    {DATA_SET(tblClaimMapping), "QZCLM", ""},
    {DATA_SET(tblClaimChangeLog), "QZCLC", ""},
    {DATA_SET(tblClaimChangeDetail), "QZCLD", ""},
    {DATA_SET(tblPaymentLog), "QZPLG", ""},
    {DATA_SET(tblTransBatch), "QZTRB", ""},
    {DATA_SET(tblTransComponent), "QZTRC", ""},
    {DATA_SET(tblTransResponse), "QZTRR", ""},
    {DATA_SET(tblERA), "QZERA", ""},
};

#undef DATA_SET

// Compares table names without regard to case or a trailing ".ADT". For example, "qzccd.adt"
// becomes "QZCCD" and "QZBCO" stays "QZBCO". The size check keeps a bare ".adt" as ".ADT" rather
// than emptying it.
std::string BaseName(std::string table_name) {
  table_name = Upper(table_name);
  if (table_name.size() > 4 && table_name.ends_with(".ADT")) table_name.resize(table_name.size() - 4);
  return table_name;
}

// Only the actual index name is uppercased, so each expected index in kOpened must be written in
// capitals, or be "" for the natural order.
TEST_F(PracticeDataTest, OpensEveryDataSetOnItsTableWithItsIndex) {
  auto dm = OpenModule();
  for (const OpenedDataSet& expected : kOpened) {
    Table& table = (*dm).*expected.table;
    EXPECT_TRUE(table.active()) << expected.name;
    EXPECT_EQ(BaseName(table.table_name()), BaseName(expected.table_name)) << expected.name;
    EXPECT_EQ(Upper(table.index_name()), expected.index) << expected.name;
  }
}

// tblClaimUpdate already carries its table name though it is left closed; for qryDualTaxonomy only
// its SQL text is checked, not whether it is active.
TEST_F(PracticeDataTest, LeavesTheDataSetsOfOtherConnectionsAndUsesClosed) {
  auto dm = OpenModule();
  EXPECT_FALSE(dm->tblClaimUpdate.active());
  EXPECT_FALSE(dm->tblEDIPayers.active());
  EXPECT_EQ(BaseName(dm->tblClaimUpdate.table_name()), "QZCLU");
  EXPECT_FALSE(dm->workQry.active());
  EXPECT_EQ(dm->qryDualTaxonomy.sql(), "select * from qzDualTaxonomy");
}

TEST_F(PracticeDataTest, KeepsItsValuesAndStartsWithEmptyLists) {
  auto dm = OpenModule();
  EXPECT_EQ(dm->ReceiverName(), "Indiana AdminaStar");
  EXPECT_EQ(dm->ReceiverCode(), "RIR1");
  EXPECT_EQ(dm->ProgramVersion(), "14.2.9.1");
  EXPECT_TRUE(dm->BilledEntryList.empty());
  EXPECT_TRUE(dm->SelectionItems.empty());
  // Comparing addresses shows the module keeps the handed-in connection itself.
  EXPECT_EQ(&dm->AdsConnection(), connection_.get());
}

// The fresh practice's options record must carry kPracticeDataVersion as its data version, and
// tblOptions must be positioned on it.
TEST_F(PracticeDataTest, StandsOnTheOptionsRecord) {
  auto dm = OpenModule();
  EXPECT_EQ(dm->tblOptions.FieldByName("Data Version Number").AsInteger(), kPracticeDataVersion);
}

// With no custom data file, the data set still names QZCCD but stays closed.
TEST_F(PracticeDataTest, WithoutCustomDataFileTheCustomDataSetStaysClosed) {
  auto dm = OpenModule();
  EXPECT_FALSE(dm->tblCustomData.active());
  EXPECT_EQ(BaseName(dm->tblCustomData.table_name()), "QZCCD");
}

// Each pass adds one spelling of the file and removes it at the end, so the next pass finds only
// its own spelling. The module's inner block ends before the file is removed.
TEST_F(PracticeDataTest, CustomDataFileInAnyLetterCaseOpensTheCustomDataSet) {
  for (const char* file_name : {"qzccd.adt", "QZCCD.ADT", "QzCcD.Adt"}) {
    SCOPED_TRACE(file_name);
    AddCustomDataFile(file_name);
    {
      auto dm = OpenModule();
      EXPECT_TRUE(dm->tblCustomData.active());
      EXPECT_EQ(Upper(dm->tblCustomData.index_name()), "PRIMARY");
      EXPECT_TRUE(dm->tblCustomData.HasField("MilesTraveled"));
    }
    std::filesystem::remove(folder_.Sub(std::string("practice/") + file_name));
  }
}

// A file with the right name but no table in it must neither throw nor stop the other data sets
// from opening; tblClaim is checked as one of them.
TEST_F(PracticeDataTest, CustomDataFileThatCannotBeOpenedIsLeftClosedSilently) {
  std::ofstream(folder_.Sub("practice/QZCCD.ADT")) << "not a table of any kind\n";
  std::unique_ptr<TdmOrvaneCurrent> dm;
  ASSERT_NO_THROW(dm = OpenModule());
  EXPECT_FALSE(dm->tblCustomData.active());
  EXPECT_TRUE(dm->tblClaim.active());
}

// Closing covers every entry in kOpened plus the custom data set, and reopening restores the
// custom set because its file exists. Destroying the module leaves the handed-in connection
// connected.
TEST_F(PracticeDataTest, ClosesAndReopensEveryDataSetAndLeavesAHandedInConnection) {
  AddCustomDataFile("qzccd.adt");
  auto dm = OpenModule();
  dm->SetDataSetsActive(false);
  for (const OpenedDataSet& expected : kOpened) {
    EXPECT_FALSE(((*dm).*expected.table).active()) << expected.name;
  }
  EXPECT_FALSE(dm->tblCustomData.active());
  dm->SetDataSetsActive(true);
  EXPECT_TRUE(dm->tblCustomData.active());
  dm.reset();
  EXPECT_TRUE(connection_->connected());
}

// pointers[n - 1] is the expected text of "Diagnosis Pointer n".
struct PointerCase {
  std::vector<std::string> flags;
  std::vector<std::string> pointers;  // "Diagnosis Pointer 1" to "8"
};

// A set flag "Diagnosis n" must show as "n" in pointer n, and a clear flag as "". For example,
// flags 1 and 3 give "1", "", "3" and then five empty pointers. All four lines are appended before
// the module opens.
TEST_F(PracticeDataTest, DiagnosisPointersFollowTheLinesDiagnosisFlags) {
  const PointerCase cases[] = {
      {{"Diagnosis 1", "Diagnosis 3"}, {"1", "", "3", "", "", "", "", ""}},
      {{}, {"", "", "", "", "", "", "", ""}},
      {{"Diagnosis 2", "Diagnosis 4", "Diagnosis_5", "Diagnosis_8"},
       {"", "2", "", "4", "5", "", "", "8"}},
      {{"Diagnosis 1", "Diagnosis 2", "Diagnosis 3", "Diagnosis 4", "Diagnosis_5",
        "Diagnosis_6", "Diagnosis_7", "Diagnosis_8"},
       {"1", "2", "3", "4", "5", "6", "7", "8"}},
  };
  std::vector<std::int64_t> entries;
  for (const PointerCase& c : cases) entries.push_back(AddLineWithDiagnoses(c.flags));

  auto dm = OpenModule();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(dm->tblTransaction.FindKey({entries[i]}));
    for (int n = 1; n <= 8; ++n) {
      EXPECT_EQ(dm->tblTransaction.FieldByName("Diagnosis Pointer " + std::to_string(n))
                    .AsString(),
                cases[i].pointers[n - 1])
          << "line " << i << " pointer " << n;
    }
  }
}

// Diagnosis flags 1 and 2 are set, yet the split cursor's four pointers stay empty; pointer 5 does
// not exist there, and tblTrnBill has no pointers at all.
TEST_F(PracticeDataTest, SplitCursorDeclaresFourPointersThatStayEmpty) {
  AddLineWithDiagnoses({"Diagnosis 1", "Diagnosis 2"});
  auto dm = OpenModule();
  dm->tblTransactionSplit.First();
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(dm->tblTransactionSplit.FieldByName("Diagnosis Pointer " + std::to_string(n))
                  .AsString(),
              "");
  }
  EXPECT_FALSE(dm->tblTransactionSplit.HasField("Diagnosis Pointer 5"));
  EXPECT_FALSE(dm->tblTrnBill.HasField("Diagnosis Pointer 1"));
}

// The claim row is written through a table of its own, which the block ends before the module
// opens.
TEST_F(PracticeDataTest, ClaimDataSetsDeclareEmptyProviderNumbers) {
  {
    Table claims(*connection_);
    claims.SetTableName("qzcla");
    claims.Open();
    claims.Append();
    claims.FieldByName("Chart Number").SetString("SMIJA000");
    claims.FieldByName("EMC Receiver 1").SetString("RIR1");
    claims.Post();
  }
  auto dm = OpenModule();
  // Both claim data sets must declare Provider PIN 1 to 3 and Group ID 1 to 3, each reading empty.
  for (Table* claims : {&dm->tblClaim, &dm->tblClaimSplit}) {
    claims->First();
    for (const char* prefix : {"Provider PIN ", "Group ID "}) {
      for (int n = 1; n <= 3; ++n) {
        const std::string name = prefix + std::to_string(n);
        ASSERT_TRUE(claims->HasField(name)) << name;
        EXPECT_EQ(claims->FieldByName(name).AsString(), "") << name;
      }
    }
  }
  EXPECT_FALSE(dm->tblClaimBill.HasField("Provider PIN 1"));
}

// Each call names an index in a letter case other than the one used in kOpened, or in another case
// of the same name, and must not throw.
TEST_F(PracticeDataTest, IndexNamesAreFoundWhateverTheirCase) {
  auto dm = OpenModule();
  EXPECT_NO_THROW(dm->tblClaim.SetIndexName("idxReceiver2Provider"));
  EXPECT_NO_THROW(dm->tblClaim.SetIndexName("IDXRECEIVER1PROVIDER"));
  EXPECT_NO_THROW(dm->tblTransaction.SetIndexName("idxClaim"));
  EXPECT_NO_THROW(dm->tblCase.SetIndexName("Primary"));
  EXPECT_NO_THROW(dm->tblClaimBill.SetIndexName("idxBatch1"));
}

// The connection's clock is fixed, so a stamped date can be compared exactly. tblClaim must stamp
// Date Modified on Post, while tblBillCode leaves it null.
TEST_F(PracticeDataTest, OnlyTheNamedDataSetsStampDateModified) {
  const base::DateTime now{{2009, 4, 8}, 9, 15, 0, 0};
  connection_->SetClock([now] { return now; });
  auto dm = OpenModule();

  dm->tblClaim.Append();
  dm->tblClaim.FieldByName("Chart Number").SetString("SMIJA000");
  dm->tblClaim.Post();
  EXPECT_EQ(dm->tblClaim.FieldByName("Date Modified").AsDateTime(), now);

  dm->tblBillCode.Append();
  dm->tblBillCode.FieldByName("Code").SetString("A");
  dm->tblBillCode.Post();
  EXPECT_TRUE(dm->tblBillCode.FieldByName("Date Modified").IsNull());
}

// The memory table takes every qzERT field after the first, in order, then Unique ID and Did Edit.
// So a stored row of N fields gives N - 1 + 2 = N + 1 fields.
TEST_F(PracticeDataTest, MemoryTableCopiesTheRemittanceLinesAndMarksEdits) {
  auto dm = OpenModule();
  const TableDef* lines = FindPracticeTable("qzERT");
  const std::vector<FieldDef>& fields = dm->mtblEOBTrans.fields();
  ASSERT_EQ(fields.size(), lines->fields.size() + 1);
  // Every field of the stored row but "Unique ID", in order, then "Unique ID"
  // as a plain integer and "Did Edit".
  for (std::size_t i = 1; i < lines->fields.size(); ++i) {
    EXPECT_EQ(fields[i - 1].name, lines->fields[i].name);
    EXPECT_EQ(fields[i - 1].type, lines->fields[i].type);
  }
  EXPECT_EQ(fields[fields.size() - 2].name, "Unique ID");
  EXPECT_EQ(fields[fields.size() - 2].type, FieldType::kInteger);
  EXPECT_EQ(fields.back().name, "Did Edit");
  EXPECT_EQ(fields.back().type, FieldType::kLogical);

  dm->mtblEOBTrans.Append();
  dm->mtblEOBTrans.FieldByName("Unique ID").SetInteger(41);
  dm->mtblEOBTrans.FieldByName("Group Code").SetString("CO");
  dm->mtblEOBTrans.FieldByName("Did Edit").SetBoolean(true);
  dm->mtblEOBTrans.Post();
  EXPECT_EQ(dm->mtblEOBTrans.RecordCount(), 1);
  // The copy never reaches the practice's table.
  EXPECT_TRUE(dm->tblEOBTransLevel.IsEmpty());
  EXPECT_FALSE(connection_->TableExists("mtblEOBTrans"));
}

// Both modules share one connection, yet a row posted to the first module's memory table is not
// seen by the second.
TEST_F(PracticeDataTest, TwoModulesKeepTheirMemoryTablesApart) {
  auto first = OpenModule();
  auto second = OpenModule();
  first->mtblEOBTrans.Append();
  first->mtblEOBTrans.FieldByName("Entry Number").SetInteger(7);
  first->mtblEOBTrans.Post();
  EXPECT_TRUE(second->mtblEOBTrans.IsEmpty());
}

}  // namespace
}  // namespace emc::db
