/*
 * Builds the practice data module. Both public constructors reach one private constructor: the
 * program's signs on through a TdmMain first, and the tools' one borrows a connected connection.
 * The private constructor binds every data set to that connection, except mtblEOBTrans, which uses
 * a table in a scratch folder. It then names each data set's table, adds calculated fields, opens
 * a fixed list of data sets and moves tblOptions to its first record. tblCustomData opens only
 * when its file is found and closes again if the engine rejects it. Destruction closes the same
 * list and disconnects only the connections the module made.
 */
#include "practice_db/practice_data.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "practice_db/catalogue.h"
#include "practice_db/tdm_main.h"

namespace emc::db {
namespace {

// The file that gives a practice its custom case data set.
constexpr std::string_view kCustomDataFile = "qzccd.adt";

// Compares whole strings, length included, letter by letter under tolower, so "QZCCD.ADT" equals
// "qzccd.adt" but "qzccd.adt.bak" does not.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// "Diagnosis 1" to "Diagnosis 4", then "Diagnosis_5" to "Diagnosis_8": the
// logical fields that say which claim diagnoses a service line points to.
std::string DiagnosisFlagName(int n) {
  // n = 3 gives "Diagnosis 3" and n = 6 gives "Diagnosis_6"; the separator changes after 4.
  return (n <= 4 ? "Diagnosis " : "Diagnosis_") + std::to_string(n);
}

// Pointer n is the digit n when the line points to claim diagnosis n.
void AddDiagnosisPointers(Table& table, int count, bool computed) {
  // Computed: a line whose "Diagnosis 2" is true shows "2" in "Diagnosis Pointer 2", and shows ""
  // when it is false; the one-character width holds the digits 1 to 8.
  for (int n = 1; n <= count; ++n) {
    FieldDef def{"Diagnosis Pointer " + std::to_string(n), FieldType::kText, 1};
    if (computed) {
      const std::string flag = DiagnosisFlagName(n);
      const std::string digit = std::to_string(n);
      // flag and digit are captured by value, so each field keeps its own n after the loop has
      // moved on.
      table.AddCalculatedField(std::move(def), [flag, digit](DataSet& line) -> Value {
        return line.FieldByName(flag).AsBoolean() ? digit : std::string();
      });
    } else {
      // Not computed: every pointer field exists for readers but always evaluates to an empty
      // value.
      table.AddCalculatedField(std::move(def), [](DataSet&) -> Value { return {}; });
    }
  }
}

// Provider numbers that the claim record once carried; declared so that
// readers find them, and always empty.
void AddEmptyProviderNumbers(Table& table) {
  // Adds six text fields of width 25: "Provider PIN 1" to "3" and "Group ID 1" to "3".
  for (const char* prefix : {"Provider PIN ", "Group ID "}) {
    for (int n = 1; n <= 3; ++n) {
      table.AddCalculatedField({prefix + std::to_string(n), FieldType::kText, 25},
                               [](DataSet&) -> Value { return {}; });
    }
  }
}

// The memory table's fields: those of the remittance line table with
// "Unique ID" moved to the end as a plain integer (the copy keeps the stored
// row's number), and "Did Edit", set by the remittance window whenever a row
// is inserted or edited.
TableDef EobTransMemoryTable() {
  // Built from the catalogue's definition of "qzERT", so the memory table follows that table's
  // fields and their order, apart from "Unique ID".
  const TableDef* lines = FindPracticeTable("qzERT");
  TableDef def{"mtblEOBTrans", {}, {}};
  for (const FieldDef& field : lines->fields) {
    if (field.name != "Unique ID") def.fields.push_back(field);
  }
  def.fields.push_back({"Unique ID", FieldType::kInteger, 0});
  def.fields.push_back({"Did Edit", FieldType::kLogical, 0});
  return def;
}

// Sets the server type, points the connection data module at the practice,
// signs on and connects.
std::unique_ptr<TdmMain> SignedOnSession(base::Host& host, SecuritySettings security,
                                         std::string_view practice_folder_argument,
                                         int server_type) {
  auto dm_main = std::make_unique<TdmMain>(host, std::move(security));
  // The default server type is set for the whole process before this module's own, and the path is
  // set before SignOn. The connection is connected only once SignOn has returned, so a failed
  // sign-on leaves it unconnected.
  SetDefaultServerType(server_type);
  dm_main->SetServerType(server_type);
  dm_main->SetConnectPath(practice_folder_argument);
  dm_main->SignOn();
  dm_main->AdsConnection().Connect();
  return dm_main;
}

}  // namespace

TdmOrvaneCurrent::ScratchFolder::ScratchFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "emc-memory-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and creates a folder with a unique name, so two modules
  // never share a memory table.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::filesystem::filesystem_error(
        "cannot make a scratch folder", pattern,
        std::error_code(errno, std::generic_category()));
  }
  path = pattern;
}

TdmOrvaneCurrent::ScratchFolder::~ScratchFolder() {
  // The error_code overload keeps remove_all from throwing out of a destructor; a folder that
  // cannot be removed is left behind.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// The TdmMain is made and signed on while the arguments are evaluated, so its connection exists
// before any data set is built on it.
TdmOrvaneCurrent::TdmOrvaneCurrent(base::Host& host, SecuritySettings security,
                                   std::string_view practice_folder_argument,
                                   int server_type, PracticeDataValues values)
    : TdmOrvaneCurrent(SignedOnSession(host, std::move(security),
                                       practice_folder_argument, server_type),
                       nullptr, std::move(values)) {}

// No TdmMain here: connection_ refers to the caller's connection, so the destructor does not
// disconnect it.
TdmOrvaneCurrent::TdmOrvaneCurrent(Connection& connection, PracticeDataValues values)
    : TdmOrvaneCurrent(nullptr, &connection, std::move(values)) {}

TdmOrvaneCurrent::TdmOrvaneCurrent(std::unique_ptr<TdmMain> dm_main,
                                   Connection* handed_in, PracticeDataValues values)
    : dm_main_(std::move(dm_main)),
      connection_(dm_main_ ? dm_main_->AdsConnection() : *handed_in),
      tblTransactionSplit(connection_),
      tblEMCReceiverX12(connection_),
      tblOptions(connection_),
      tblClaimBill(connection_),
      tblTrnBill(connection_),
      tblEMCReceivers(connection_),
      tblPractice(connection_),
      tblBSPractice(connection_),
      tblTransactionRebill(connection_),
      tblRefProvider(connection_),
      tblCase(connection_),
      tblAddress(connection_),
      tblFacility(connection_),
      tblProcedure(connection_),
      tblClaimsProvider(connection_),
      tblCaseProvider(connection_),
      tblPCProvider(connection_),
      tblDiag(connection_),
      tblPatient(connection_),
      tblInsurance(connection_),
      tblClaim(connection_),
      tblClaimSplit(connection_),
      tblTransaction(connection_),
      tblCustomData(connection_),
      tblGuarantor(connection_),
      tblOtherInsurance(connection_),
      tblPINS(connection_),
      tblInsured(connection_),
      tblOtherInsured(connection_),
      tblBillCode(connection_),
      tblPax(connection_),
      tblEOBClaimLevel(connection_),
      tblEOBTransLevel(connection_),
      mtblEOBTrans(memory_connection_),
      tblClass(connection_),
      tblProviderGroup(connection_),
      tblPracticeSettings(connection_),
      tblPrintRun(connection_),
      tblClaimBatch(connection_),
      tblClaimMapping(connection_),
      tblClaimChangeLog(connection_),
      tblClaimChangeDetail(connection_),
      tblPaymentLog(connection_),
      tblTransBatch(connection_),
      tblTransComponent(connection_),
      tblTransResponse(connection_),
      tblERA(connection_),
      tblClaimUpdate(connection_),
      tblEDIPayers(EDIPayersConnection),
      workQry(connection_),
      qryDualTaxonomy(connection_),
      values_(std::move(values)) {
  // Table names and calculated fields must be in place before the data sets are opened, so set-up
  // runs first.
  SetUpDataSets();
  SetDataSetsActive(true);
  // Positions tblOptions on the options record so its fields can be read at once.
  tblOptions.First();
}

TdmOrvaneCurrent::~TdmOrvaneCurrent() {
  // Data sets are closed before either connection is disconnected. tblClaimUpdate and tblEDIPayers
  // are not in the closing list.
  SetDataSetsActive(false);
  if (dm_main_) connection_.Disconnect();
  memory_connection_.Disconnect();
}

// What each data set is at design: its table, whether it stamps "Date
// Modified", and its calculated fields. Indexes are set as the data sets
// open.
void TdmOrvaneCurrent::SetUpDataSets() {
  // Several data sets share one file, each with its own cursor: four on "qztrn.adt", four on
  // "qzpat.adt" and three on "qzcla.adt". The list covers every data set but mtblEOBTrans,
  // including the two that start-up never opens.
  struct Design {
    Table& table;
    const char* table_name;
    bool stamps;
  };
  const Design designs[] = {
      {tblTransactionSplit, "qztrn.adt", true},
      {tblEMCReceiverX12, "qzecr.adt", true},
      {tblOptions, "qzopt.adt", true},
      {tblClaimBill, "qzcla.adt", true},
      {tblTrnBill, "qztrn.adt", true},
      {tblEMCReceivers, "qzecr.adt", true},
      {tblPractice, "qzpra.adt", true},
      {tblBSPractice, "qzbsp.adt", true},
      {tblTransactionRebill, "qztrn.adt", true},
      {tblRefProvider, "qzrph.adt", true},
      {tblCase, "qzcas.adt", true},
      {tblAddress, "qzadd.adt", true},
      {tblFacility, "qzadd.adt", true},
      {tblProcedure, "qzpro.adt", true},
      {tblClaimsProvider, "qzphy.adt", true},
      {tblCaseProvider, "qzphy.adt", true},
      {tblPCProvider, "qzrph.adt", true},
      {tblDiag, "qzdia.adt", true},
      {tblPatient, "qzpat.adt", true},
      {tblInsurance, "qzins.adt", true},
      {tblClaim, "qzcla.adt", true},
      {tblClaimSplit, "qzcla.adt", true},
      {tblTransaction, "qztrn.adt", true},
      {tblCustomData, "qzccd", true},
      {tblGuarantor, "qzpat.adt", true},
      {tblOtherInsurance, "qzins.adt", true},
      {tblPINS, "qzpins.adt", true},
      {tblInsured, "qzpat.adt", true},
      {tblOtherInsured, "qzpat.adt", true},
      // From here on only tblPax stamps: the remittance tables, the
      // product's look-up and settings tables and the tables of the on-line
      // claims service keep "Date Modified" as their own writers set it.
      {tblBillCode, "QZBCO", false},
      {tblPax, "qzPAX.adt", true},
      {tblEOBClaimLevel, "qzERC.adt", false},
      {tblEOBTransLevel, "qzERT.adt", false},
      {tblClass, "qzpcl", false},
      {tblProviderGroup, "qzpcl", false},
      {tblPracticeSettings, "QZPRS", false},
      {tblPrintRun, "QZPRN", false},
      {tblClaimBatch, "qzclb", false},
      {tblClaimMapping, "QZCLM", false},
      {tblClaimChangeLog, "QZCLC", false},
      {tblClaimChangeDetail, "QZCLD", false},
      {tblPaymentLog, "QZPLG", false},
      {tblTransBatch, "QZTRB", false},
      {tblTransComponent, "QZTRC", false},
      {tblTransResponse, "QZTRR", false},
      {tblERA, "QZERA", false},
      {tblClaimUpdate, "QZCLU", false},
      {tblEDIPayers, "EDIPayers", false},
  };
  for (const Design& design : designs) {
    design.table.SetTableName(design.table_name);
    design.table.SetStampsDateModified(design.stamps);
  }

  // The memory table is created in a fresh, empty scratch folder, so it starts empty for each
  // module and is reached only through memory_connection_.
  memory_connection_.SetPath(memory_folder_.path);
  memory_connection_.Connect();
  memory_connection_.CreateTable(EobTransMemoryTable());
  mtblEOBTrans.SetTableName("mtblEOBTrans");

  // Only the service-line data set gets pointers computed from its flags; the split's data set
  // gets four that are always empty.
  AddDiagnosisPointers(tblTransaction, 8, /*computed=*/true);
  AddDiagnosisPointers(tblTransactionSplit, 4, /*computed=*/false);
  AddEmptyProviderNumbers(tblClaim);
  AddEmptyProviderNumbers(tblClaimSplit);

  // Only the statement is set; neither this method nor SetDataSetsActive opens the query.
  qryDualTaxonomy.SetSql("select * from qzDualTaxonomy");
}

void TdmOrvaneCurrent::SetDataSetsActive(bool active) {
  struct Step {
    Table& table;
    const char* index;  // nullptr: the table's natural order
  };
  const Step steps[] = {
      {tblTransactionSplit, nullptr},
      {tblEMCReceiverX12, "PRIMARY"},
      {tblOptions, nullptr},
      {tblClaimBill, "PRIMARY"},
      {tblTrnBill, "IDXENTRYNUMBER"},
      {tblEMCReceivers, "PRIMARY"},
      {tblPractice, nullptr},
      {tblBSPractice, nullptr},
      {tblTransactionRebill, "idxClaim"},
      {tblRefProvider, "PRIMARY"},
      {tblCase, nullptr},
      {tblAddress, "PRIMARY"},
      {tblFacility, "PRIMARY"},
      {tblProcedure, "PRIMARY"},
      {tblClaimsProvider, "PRIMARY"},
      {tblCaseProvider, "PRIMARY"},
      {tblPCProvider, "PRIMARY"},
      {tblDiag, "PRIMARY"},
      {tblPatient, "PRIMARY"},
      {tblInsurance, "PRIMARY"},
      {tblClaim, "IDXRECEIVER1PROVIDER"},
      {tblClaimSplit, "IDXRECEIVER1PROVIDER"},
      {tblTransaction, "IDXENTRYNUMBER"},
      {tblCustomData, "PRIMARY"},
      {tblGuarantor, "PRIMARY"},
      {tblOtherInsurance, "PRIMARY"},
      {tblPINS, "IDXINSPROV"},
      {tblInsured, "PRIMARY"},
      {tblOtherInsured, "PRIMARY"},
      {tblBillCode, nullptr},
      {tblPax, "PRIMARY"},
      {tblEOBClaimLevel, nullptr},
      {tblEOBTransLevel, nullptr},
      {mtblEOBTrans, nullptr},
      {tblClass, nullptr},
      {tblProviderGroup, nullptr},
      {tblPracticeSettings, nullptr},
      {tblPrintRun, nullptr},
      {tblClaimBatch, nullptr},
      {tblClaimMapping, nullptr},
      {tblClaimChangeLog, nullptr},
      {tblClaimChangeDetail, nullptr},
      {tblPaymentLog, nullptr},
      {tblTransBatch, nullptr},
      {tblTransComponent, nullptr},
      {tblTransResponse, nullptr},
      {tblERA, nullptr},
  };
  for (const Step& step : steps) {
    // tblCustomData is switched by its own rule in both directions, so its "PRIMARY" entry here is
    // not used; SetCustomDataActive sets that index itself.
    if (&step.table == &tblCustomData) {
      SetCustomDataActive(active);
    } else if (!active) {
      step.table.Close();
    } else if (!step.table.active()) {
      step.table.Open();
      // The index is set on the data set after Open; a null entry keeps the table's natural order.
      if (step.index) step.table.SetIndexName(step.index);
    }
  }
}

// The custom case data belong to the practice, not to the product: a
// practice without them, or with a table the engine cannot open, simply has
// no ambulance data.
void TdmOrvaneCurrent::SetCustomDataActive(bool active) {
  // Without the file the data set is neither opened nor closed, whichever way it is switched.
  if (!HasCustomDataFile()) return;
  if (!active) {
    tblCustomData.Close();
    return;
  }
  try {
    // An EngineError from Open or from setting the index closes the data set and is swallowed; any
    // other exception propagates to the caller.
    tblCustomData.Open();
    tblCustomData.SetIndexName("PRIMARY");
  } catch (const EngineError&) {
    tblCustomData.Close();
  }
}

bool TdmOrvaneCurrent::HasCustomDataFile() const {
  std::error_code error;
  // With the error_code overload, a folder that cannot be read gives an empty loop and so reads as
  // having no custom data file.
  for (const auto& entry : std::filesystem::directory_iterator(PracticeFolder(), error)) {
    if (EqualsIgnoringCase(entry.path().filename().string(), kCustomDataFile)) return true;
  }
  return false;
}

}  // namespace emc::db
