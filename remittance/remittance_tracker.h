// The remittance tracker: every rule of the window "Remittance Tracking
// Information", without the window. The Qt view (gui/form_remittance.h)
// shows what this model holds and passes each click and each typed text
// on; tests drive the model alone.
//
// The tracker holds one claim at a time, the loaded claim, chosen among the
// claims that wait for their secondary electronic bill; no box ever holds
// a value of any other claim. Its claim-level record (table "qzERC", of
// tblEOBClaimLevel) is edited through the boxes of the "Claim Information"
// page; its service-line records ("qzERT", of tblEOBTransLevel) are copied
// into the memory table mtblEOBTrans, which the "Transaction Information"
// grid shows and edits, and go back to the table only on "Save" (or a Yes
// to the save question). The tracker reads and writes those tables through
// data sets of its own, so that the cursors, indexes and filters of the
// module's data sets, which the claim run goes on with, are left as they
// were.
//
// Leaving the loaded claim (another claim, New, OK, Cancel, the window
// closed) first asks "Would you like to save the current information?",
// and only when the claim has unsaved edits: Yes saves them, No drops them,
// Cancel keeps the claim loaded with its edits.
//
// Save checks every box and row, and that the claim's secondary claim
// will balance (claim_balance.h), before it writes anything; then it
// writes the claim and its lines in one transaction and says what it
// saved. A refused save writes nothing and leaves the window as it was.
//
// Texts that cannot be what their field needs are refused with a message
// naming the field: a claim number that is not a number (before any query
// runs), amounts and units that are not numbers, a date that is not one.

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/user_interface.h"
#include "practice_db/practice_data.h"

namespace emc::remittance {

inline constexpr char kTrackerCaption[] = "Remittance Tracking Information";
inline constexpr int kTrackerHelpTopic = 15;

// A claim of the look-up list.
struct OfferedClaim {
  std::int64_t claim_number = 0;
  std::string chart_number;
  std::string patient_name;  // "Doe, Jane"
  std::string claim_date;    // "Date Created", "mm/dd/yyyy"
  std::string amount;        // the claim's "Amount", "123.45"
  std::string receiver_1;
  std::string carrier_1;
  std::string receiver_2;
  std::string carrier_2;
};

// A charge of the loaded claim, which a row of the grid may name.
struct EntryChoice {
  std::int64_t entry_number = 0;
  std::string date_of_service;  // "Date From", "mm/dd/yyyy"
  std::string procedure_code;
  std::string amount;  // "123.45"
};

enum class TrackerPage { kClaimInformation, kTransactionInformation };

class RemittanceTracker {
 public:
  RemittanceTracker(db::TdmOrvaneCurrent& dm, base::UserInterface& ui);
  ~RemittanceTracker();
  RemittanceTracker(const RemittanceTracker&) = delete;
  RemittanceTracker& operator=(const RemittanceTracker&) = delete;

  // Opening: clears the boxes and looks for claims to offer. False (after
  // the information box "There are no secondary claims to send.") when
  // there is none: the program is then to end.
  bool Open();

  // The look-up list of the claim box.
  std::vector<OfferedClaim> OfferedClaims();

  // The loaded claim: its number (0 for none) and the claim box's text.
  std::int64_t claim_number() const { return claim_number_; }
  std::string claim_text() const;
  // The claim box changed to `text` (typed or picked) and left. Nothing
  // happens when it names the loaded claim. Otherwise the text is checked,
  // the loaded claim's unsaved edits are offered for saving, and the claim
  // is loaded (its record, or a new one begun); an empty text leaves no
  // claim loaded. False when the text is refused, the person cancelled the
  // question or the save failed: the loaded claim stays as it was.
  bool ChooseClaim(std::string_view text);
  // A box or row differs from what was loaded or last saved.
  bool HasUnsavedEdits();

  // The boxes of the "Claim Information" page, by name ("edInsPaid"). A
  // box shows its field as the record stores it; "Insurance Paid:" of a
  // claim without a record offers what the primary payer paid on the
  // claim's charges, a payment as the record stores one (positive).
  const std::string& Box(std::string_view name) const;
  void SetBox(std::string_view name, std::string text);
  // The loaded claim's labels: "Chart Number:", "Case Number:", "Patient
  // Name:" and "Claim Created:".
  const std::string& chart_number() const { return chart_number_; }
  const std::string& case_number() const { return case_number_; }
  const std::string& patient_name() const { return patient_name_; }
  const std::string& claim_created() const { return claim_created_; }

  TrackerPage page() const { return page_; }
  void ShowPage(TrackerPage page);
  bool transaction_page_enabled() const { return transaction_page_enabled_; }
  // True while a claim is loaded: its claim-level record is being edited
  // or inserted.
  bool editing() const;

  // The "Transaction Information" grid over mtblEOBTrans, by row from 0 and
  // column field (see TransactionColumns).
  int RowCount();
  std::string Cell(int row, std::string_view field);
  // A typed cell; false (after a message naming the column) when the text
  // cannot be what the column needs. "Entry Number" goes through
  // ChooseEntry.
  bool SetCell(int row, std::string_view field, std::string_view text);
  // The charges of the loaded claim (amount above 0) a row may name.
  std::vector<EntryChoice> EntryChoices();
  // Leaving the entry number of `row` (a row is appended when there is
  // none): the number must be one of EntryChoices.
  bool ChooseEntry(int row, std::string_view text);

  // The buttons. Save writes the loaded claim and clears the window for
  // the next claim; false (the window as it was) when there is nothing
  // loaded or the save was refused. Ok and Cancel first settle unsaved
  // edits as a claim change does and then leave the window cleared; false
  // when the window is to stay open (the person cancelled, or the save
  // failed).
  bool Save();
  bool Ok();
  bool Cancel();
  // "New" on the current page: on the claim page the loaded claim is left
  // (as a claim change does); on the transaction page a row is appended as
  // the grid's last row.
  void New();
  // "Delete" on the current page; `row` is the grid's current row. Both
  // questions default to No.
  void Delete(int row = 0);

 private:
  enum class RecordState { kBrowse, kEdit, kInsert };

  void ClearBoxes();
  void ClearClaim();
  bool SettleUnsavedEdits();
  bool SaveClaim();
  bool CheckBoxes();
  bool CheckRows();
  bool CheckBalance();
  void WriteBoxes();
  void TellWhatWasSaved(const std::vector<std::int64_t>& entries);
  void EmptyMemoryTable();
  void LoadClaim(std::int64_t claim_number);
  void LoadLabels();
  std::string PayerPaidOnCharges();
  void GotoRow(int row);

  db::TdmOrvaneCurrent& dm_;
  base::UserInterface& ui_;
  db::Table claims_;        // the claims offered
  db::Table transactions_;  // the chosen claim's charges
  db::Table patients_;
  db::Table claim_rows_;    // qzERC, the table of tblEOBClaimLevel
  db::Table line_rows_;     // qzERT, the table of tblEOBTransLevel
  std::int64_t claim_number_ = 0;
  std::map<std::string, std::string, std::less<>> boxes_;
  std::map<std::string, std::string, std::less<>> saved_boxes_;  // as loaded or last saved
  std::string chart_number_;
  std::string case_number_;
  std::string patient_name_;
  std::string claim_created_;
  RecordState record_state_ = RecordState::kBrowse;
  TrackerPage page_ = TrackerPage::kClaimInformation;
  bool transaction_page_enabled_ = false;
};

}  // namespace emc::remittance
