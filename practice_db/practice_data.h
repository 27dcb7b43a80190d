// The practice data module: one object for the whole run that holds every
// data set on the practice tables.
//
// Each data set is a public member named after its role (tblClaim,
// tblTransaction, tblEMCReceiverX12, ...), so the rest of the program reads
//
//   practice.tblClaim.FieldByName("Claim Status 1").AsString()
//
// Several members work on one table file (tblClaim, tblClaimBill and
// tblClaimSplit on "qzcla"); each keeps its own cursor, index, range and
// filter, so the claim file builder can walk tblClaim while the split looks
// claims up in tblClaimSplit.
//
// Creation signs on and opens the data sets in a fixed order, each with its
// index (SetDataSetsActive in practice_data.cpp lists them); the custom case
// data set tblCustomData is opened only when the practice folder holds a
// "qzccd.adt" of the practice's own. Indexes, ranges and filters that a caller sets stay
// until a caller changes them.

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/host.h"
#include "engine/engine.h"
#include "practice_db/report_question.h"
#include "practice_db/security_settings.h"

namespace emc::db {

class TdmMain;

// The values the main window hands the module and the module keeps.
struct PracticeDataValues {
  std::string receiver_name;    // e.g. "Indiana AdminaStar"
  std::string receiver_code;    // e.g. "RIR1"
  std::string program_version;  // e.g. "14.2.9.1"
};

class TdmOrvaneCurrent {
 private:
  // Declared ahead of the data sets, which are built on these connections.
  std::unique_ptr<TdmMain> dm_main_;  // null when the connection was handed in
  Connection& connection_;
  // The editing copy of the remittance lines lives in a table of its own
  // connection, which nothing but this module reaches: a free table in a
  // private scratch folder that goes away with the module.
  struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path;
  };
  ScratchFolder memory_folder_;
  Connection memory_connection_;

 public:
  // The program's start: creates the connection data module, applies the
  // server type (kServerLocal or kServerRemote) for the whole process and to
  // the connection, points the connection at the dictionary of
  // `practice_folder_argument` (a folder or the path of "qzddf.add"), signs
  // on, connects and opens every data set. Failures of the sign-on and of
  // opening a data set other than tblCustomData propagate.
  TdmOrvaneCurrent(base::Host& host, SecuritySettings security,
                   std::string_view practice_folder_argument, int server_type,
                   PracticeDataValues values);

  // Tools and tests: works on `connection`, which is connected already and
  // outlives the module; opens every data set without a sign-on. The module
  // leaves the connection connected when it is destroyed.
  TdmOrvaneCurrent(Connection& connection, PracticeDataValues values);

  // Closes every data set, then disconnects the connection it made.
  ~TdmOrvaneCurrent();

  TdmOrvaneCurrent(const TdmOrvaneCurrent&) = delete;
  TdmOrvaneCurrent& operator=(const TdmOrvaneCurrent&) = delete;

  const std::string& ReceiverName() const { return values_.receiver_name; }
  const std::string& ReceiverCode() const { return values_.receiver_code; }
  const std::string& ProgramVersion() const { return values_.program_version; }

  // The program's connection, on which every data set but mtblEOBTrans works.
  Connection& AdsConnection() { return connection_; }
  // The folder that holds the practice's tables.
  std::string PracticeFolder() const { return connection_.Folder(); }

  // Opens (true) or closes (false) every data set of the start-up list, in
  // its order. tblCustomData is switched only when the practice folder holds
  // "qzccd.adt" (any letter case); when it fails to open it is closed again
  // without a word.
  void SetDataSetsActive(bool active);

  // Data sets, in the order in which they are opened.
  Table tblTransactionSplit;   // "qztrn", natural order; claim splits
  Table tblEMCReceiverX12;     // "qzecr", "PRIMARY"; the run's receiver
  Table tblOptions;            // "qzopt"; the options record
  Table tblClaimBill;          // "qzcla", "PRIMARY"; billing marks
  Table tblTrnBill;            // "qztrn", "IDXENTRYNUMBER"; billing marks
  Table tblEMCReceivers;       // "qzecr", "PRIMARY"; any receiver by "Code"
  Table tblPractice;           // "qzpra"; the practice record
  Table tblBSPractice;         // "qzbsp"; the billing-service record
  Table tblTransactionRebill;  // "qztrn", "idxClaim"; one claim's lines by range
  Table tblRefProvider;        // "qzrph", "PRIMARY"; referring provider
  Table tblCase;               // "qzcas", natural order until the claim run sets "PRIMARY"
  Table tblAddress;            // "qzadd", "PRIMARY"
  Table tblFacility;           // "qzadd", "PRIMARY"; facility of a case
  Table tblProcedure;          // "qzpro", "PRIMARY"
  Table tblClaimsProvider;     // "qzphy", "PRIMARY"; the claim's provider
  Table tblCaseProvider;       // "qzphy", "PRIMARY"; a provider named by the case
  Table tblPCProvider;         // "qzrph", "PRIMARY"; primary care provider
  Table tblDiag;               // "qzdia", "PRIMARY"
  Table tblPatient;            // "qzpat", "PRIMARY"
  Table tblInsurance;          // "qzins", "PRIMARY"; the billed carrier
  Table tblClaim;              // "qzcla", "IDXRECEIVER1PROVIDER"; the claims of the run
  Table tblClaimSplit;         // "qzcla", "IDXRECEIVER1PROVIDER"; claims made by a split
  Table tblTransaction;        // "qztrn", "IDXENTRYNUMBER"; the claim's service lines
  Table tblCustomData;         // "qzccd" (free table), "PRIMARY"; ambulance data
  Table tblGuarantor;          // "qzpat", "PRIMARY"
  Table tblOtherInsurance;     // "qzins", "PRIMARY"; another carrier of the case
  Table tblPINS;               // "qzpins", "IDXINSPROV"; provider numbers
  Table tblInsured;            // "qzpat", "PRIMARY"; holder of the billed policy
  Table tblOtherInsured;       // "qzpat", "PRIMARY"; holder of another policy
  Table tblBillCode;           // "QZBCO"
  Table tblPax;                // "qzPAX", "PRIMARY"; payment-to-charge links
  Table tblEOBClaimLevel;      // "qzERC"; remittance per claim
  Table tblEOBTransLevel;      // "qzERT"; remittance per service line
  Table mtblEOBTrans;          // memory table: editing copy of qzERT rows
  Table tblClass;              // "qzpcl"; provider classes
  Table tblProviderGroup;      // "qzpcl"; provider groups
  Table tblPracticeSettings;   // "QZPRS"
  Table tblPrintRun;           // "QZPRN"; its record gives the run ID of billed lines
  Table tblClaimBatch;         // "qzclb"
  Table tblClaimMapping;       // "QZCLM"
  Table tblClaimChangeLog;     // "QZCLC"
  Table tblClaimChangeDetail;  // "QZCLD"
  Table tblPaymentLog;         // "QZPLG"
  Table tblTransBatch;         // "QZTRB"
  Table tblTransComponent;     // "QZTRC"
  Table tblTransResponse;      // "QZTRR"
  Table tblERA;                // "QZERA"

  // Never opened by the start-up: the program opens them itself when it
  // needs them.
  Table tblClaimUpdate;        // "QZCLU"
  // The payer list lies in a database of the on-line claims service, not in
  // the practice's; whoever needs it configures this connection.
  Connection EDIPayersConnection;
  Table tblEDIPayers;          // "EDIPayers" on EDIPayersConnection

  // Queries. workQry has no statement until a caller gives it one;
  // qryDualTaxonomy is "select * from qzDualTaxonomy".
  Query workQry;
  Query qryDualTaxonomy;

  // The "Entry Number"s of the service lines written into the claim file of
  // the current run, in the order they were written.
  std::vector<std::int64_t> BilledEntryList;
  // The selection items of the current claim run.
  std::vector<TReportQuestion> SelectionItems;

 private:
  // `handed_in` is the connection when `dm_main` is null.
  TdmOrvaneCurrent(std::unique_ptr<TdmMain> dm_main, Connection* handed_in,
                   PracticeDataValues values);

  void SetUpDataSets();
  void SetCustomDataActive(bool active);
  bool HasCustomDataFile() const;

  PracticeDataValues values_;
};

}  // namespace emc::db
