// Claim selection and billing marks: the operations of the practice data
// module that choose the claims of a claim run, split claims that carry more
// service lines than the carrier accepts, and mark the sent claims and lines
// as billed after the transmission.
//
// A claim run calls SelectClaims once, shows the conditions it returns and,
// when claims were selected, offers the verification report
// (OfferVerificationReport). SelectClaims asks the selection questions,
// leaves filters on tblClaim, tblTransaction and tblEMCReceivers and a range
// on tblClaim (the run's receiver), and those stay in force for the claim
// file builder, which walks the same data sets and calls
// ClaimHasTransactions, SplitClaim and RememberBilledEntry on the way. After
// the receiver has taken the file, MarkClaimsBilled marks every remembered
// line and its claim.

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/run_condition.h"
#include "practice_db/selection_questions.h"
#include "base/user_interface.h"
#include "practice_db/claim_run_kind.h"
#include "practice_db/practice_data.h"
#include "practice_db/report_question.h"

namespace emc::db {

inline constexpr std::string_view kNoTransactionsMessage =
    "No transmission file was created.  No transactions were found";
inline constexpr std::string_view kClaimSplitMessage =
    "This receiver accepts a limited number of transactions per claim.\n"
    "At least one claim has been split.  Look up \"EDI Transaction Limits\"\n"
    "in the online Help for more information.";
inline constexpr std::string_view kViewVerificationQuestion =
    "Do you want to view the Verification report?";
inline constexpr std::string_view kContinueTransmissionQuestion =
    "Do you want to continue with the transmission?";

// The service-line limit of a carrier whose "EMC Max Transactions" is below 1.
inline constexpr int kDefaultTransactionLimit = 50;

// How the run was narrowed, for the verification report: each text is the
// caption followed by "from-to" (or the single value), or by "ALL" when the
// person set no limit.
struct SelectionRangeTexts {
  std::string chart_number;       // "Chart Number Range: ..."
  std::string date_created;       // "Date Created Range: ..."
  std::string billing_code;       // "Billing Code Range: ..."
  std::string provider;           // "Provider: ..."
  std::string insurance_carrier;  // "Insurance Carrier Range: ..."
};

// The five texts for the "Chart Number", "Date Created", "Billing Code",
// "Provider" and carrier items of `items`.
SelectionRangeTexts RangeTexts(const std::vector<TReportQuestion>& items);

// What the verification report is shown with.
struct VerificationReportRequest {
  std::string program_prefix;    // first seven characters of the receiver's "Program File"
  std::string report_file_name;  // practice folder + "/EMC/" + run number + ".TCH"
  ClaimRunKind run;
  // The run's receiver key when the person answered the receiver question,
  // else "".
  std::string receiver_answer;
  SelectionRangeTexts ranges;
};

// Shows the verification report modally; tblTransaction follows tblClaim
// as detail while it runs.
using ShowVerificationReport = std::function<void(const VerificationReportRequest&)>;

// Told to the person who asks for the verification report while the run has
// no ShowVerificationReport.
inline constexpr std::string_view kVerificationReportUnavailable =
    "The verification report is not available in this version.";

// What SelectClaims and OfferVerificationReport need of their surroundings.
struct SelectionContext {
  // The busy cursor while claims are split; the verification offer's
  // questions.
  base::UserInterface& ui;
  base::Clock& clock;
  db::SelectionQuestionsDialog& questions;
  ShowVerificationReport show_verification_report;  // may be empty
};

// What a selection found.
struct ClaimSelection {
  // Claims are there to bill: the run goes on to the verification offer.
  bool selected = false;
  // The run stops: the person cancelled the questions, or the receiver's
  // "Filename ID" or a value of the questions was refused (an error among
  // the conditions). Nothing to bill ends the run without stopping it.
  bool stop = false;
  // What the person is to be told, in order: the refusal, "nothing to
  // bill" or the split of claims.
  base::RunConditions conditions;
  // What the verification report is shown with, when claims were selected.
  VerificationReportRequest report;
};

// Selects the claims of `run`. `program_file_prefix` is the first seven
// characters of the run receiver's "Program File". The run takes its
// number (NextFilenameId of the receiver's "Filename ID") only once it has
// gone on: the selection itself leaves the counter alone.
// Sets the index of tblClaim (the billed policy's receiver_index) and of tblTransaction
// ("idxClaim"); tblCase must stand on its "PRIMARY" index.
ClaimSelection SelectClaims(TdmOrvaneCurrent& dm, const SelectionContext& context,
                            const ClaimRunKind& run, std::string_view program_file_prefix);

// Asks whether the person wants to view the verification report of the
// selected claims, shows it (tblTransaction following tblClaim as detail)
// or says it is not available, and asks whether to continue. True when the
// run goes on: the person did not view the report, or chose to continue.
bool OfferVerificationReport(TdmOrvaneCurrent& dm, const SelectionContext& context,
                             const VerificationReportRequest& report);

// True when the current tblClaim record has a "Claim Number" and
// tblTransaction (on "idxClaim") finds a line of it; tblTransaction then
// stands on the claim's first line.
bool ClaimHasTransactions(TdmOrvaneCurrent& dm);

// Moves the lines of claim `claim_number` from the one on which
// tblTransaction stands to the end of the claim into new claims of at most
// `limit` lines each, copies of the claim. tblClaim stands on the claim.
// The copies and the moves are one transaction (or part of the caller's):
// a claim is split whole or not at all.
// Afterwards tblTransaction stands on the first line after the claim's
// lines (or at its end), so a walk over the claim's lines ends there. The
// remittance rows of a moved line (tblEOBTransLevel) move with it.
void SplitClaim(TdmOrvaneCurrent& dm, std::int64_t claim_number, int limit);

// False when a charge line ("Transaction Type" "A" to "H") of the current
// tblClaim record is marked paid by the payer of the `billed` policy (its
// "Insurance n Paid"). Uses tblTransactionRebill and cancels its range
// again.
bool ClaimUnpaidByPayer(TdmOrvaneCurrent& dm, PolicySlot billed);

// True when a line of the current tblClaim record is open for the
// secondary payer: the primary payer paid it ("Insurance 1 Paid"), the
// secondary is responsible, and the payment did not cover the charge.
// Leaves tblTransactionRebill ranged on the claim.
bool SecondaryClaimOpen(TdmOrvaneCurrent& dm);

// Appends the current tblTransaction "Entry Number" to BilledEntryList.
void RememberBilledEntry(TdmOrvaneCurrent& dm);

// Consecutive lines of the lines a marking goes through: their transaction
// "Entry Number"s, in file order, and the position of the first.
struct EntryPage {
  std::size_t first = 0;
  std::vector<std::int64_t> entries;
};

// Fills `page` with lines that include line `position`. A file can hold
// hundreds of thousands of lines: the marking reads them a page at a time
// from wherever they are kept (the run journal keeps them in the database).
using ReadEntryPage = std::function<void(std::size_t position, EntryPage& page)>;

// Where marking the lines of a claim file stands.
struct BillingMarks {
  std::size_t lines = 0;          // how many lines the file has
  std::size_t done = 0;           // its first `done` lines are marked
  std::int64_t batch_number = 0;  // the claims' batch number; 0 until the first batch
};

// Called inside the transaction of each batch of marks with the progress
// that batch makes, so that a record of it commits with the marks.
using KeepMarkProgress = std::function<void(const BillingMarks&)>;

// Marks the lines that `read` gives from marks.done on, and their claims, as
// billed to the payer of the `billed` policy: every claim gets the one
// batch number of the file (chosen by the first batch when
// marks.batch_number is 0), and a billing note when the options ask for it.
// Dates are the connection's clock. The marks are written in batches of
// whole claims, each its own short transaction, so that other workstations
// never wait long for the database; `marks` advances with each committed
// batch. When a batch fails, it leaves nothing of itself, `marks` says how
// far the batches before it came, and the error propagates.
void MarkEntriesBilled(TdmOrvaneCurrent& dm, PolicySlot billed, const ReadEntryPage& read,
                       BillingMarks& marks, const KeepMarkProgress& keep);

// MarkEntriesBilled over BilledEntryList, with a new batch number.
// Afterwards the list holds the lines still to be marked (none on
// success), so the same lines are never marked twice.
void MarkClaimsBilled(TdmOrvaneCurrent& dm, PolicySlot billed);

// The "Claim Number" of the current tblClaim record and of the current
// tblTransaction record.
std::int64_t CurrentClaimNumber(TdmOrvaneCurrent& dm);
std::int64_t CurrentTransactionClaimNumber(TdmOrvaneCurrent& dm);

// The receiver's next "Filename ID": one more, or 1 after 998.
std::int64_t NextFilenameId(std::int64_t filename_id);

// The largest "Filename ID" a run takes: the interchange control number
// has nine digits.
inline constexpr std::int64_t kLargestFilenameId = 999'999'999;

// Whether a stored "Filename ID" may give the next run its number: 0 (a
// receiver that never sent) to kLargestFilenameId.
bool FilenameIdUsable(std::int64_t filename_id);
// Shown, as an error, when it may not.
std::string FilenameIdRefusedMessage(std::int64_t filename_id);

}  // namespace emc::db
