// The remittance tracker: every rule of the window "Remittance Tracking
// Information", without the window. The Qt view (gui/form_remittance.h)
// shows what this model holds and passes each click and each typed text
// on; tests drive the model alone.
//
// The tracker works on one claim at a time, chosen among the claims that
// wait for their secondary electronic bill. Its claim-level record (table
// "qzERC", of tblEOBClaimLevel) is edited through the boxes of the "Claim
// Information" page; its service-line records ("qzERT", of
// tblEOBTransLevel) are copied into the memory table mtblEOBTrans, which the
// "Transaction Information" grid shows and edits, and go back to the table
// only on "Save" (or a Yes to the save question). The tracker reads and
// writes those tables through data sets of its own, so that the cursors,
// indexes and filters of the module's data sets, which the claim run goes
// on with, are left as they were. Save writes the claim and its lines in one transaction after
// every box and row has been checked, so that a refused save writes
// nothing and leaves the window as it was.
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
  std::string receiver_1;
  std::string carrier_1;
  std::string receiver_2;
  std::string carrier_2;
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

  // The claim box. SetClaimText is a change of its text: a number shows
  // what the insurance paid on the claim's charges in "Insurance Paid:".
  // LeaveClaimBox is leaving it: the current claim is offered for saving,
  // then the claim typed is loaded (or its record begun). False when the
  // text is refused or the current claim's save failed; the window then
  // stays as it was.
  void SetClaimText(std::string text);
  const std::string& claim_text() const { return claim_text_; }
  bool LeaveClaimBox();

  // The boxes of the "Claim Information" page, by name ("edInsPaid").
  const std::string& Box(std::string_view name) const;
  void SetBox(std::string_view name, std::string text);
  // The chosen claim's labels: "Chart Number:", "Case Number:", "Patient
  // Name:" and "Claim Created:".
  const std::string& chart_number() const { return chart_number_; }
  const std::string& case_number() const { return case_number_; }
  const std::string& patient_name() const { return patient_name_; }
  const std::string& claim_created() const { return claim_created_; }

  TrackerPage page() const { return page_; }
  void ShowPage(TrackerPage page);
  bool transaction_page_enabled() const { return transaction_page_enabled_; }
  // True while the claim-level record is being edited or inserted.
  bool editing() const;

  // The "Transaction Information" grid over mtblEOBTrans, by row from 0 and
  // column field (see TransactionColumns).
  int RowCount();
  std::string Cell(int row, std::string_view field);
  // A typed cell; false (after a message naming the column) when the text
  // cannot be what the column needs. "Entry Number" goes through
  // ChooseEntry.
  bool SetCell(int row, std::string_view field, std::string_view text);
  // The entry numbers the claim's charges offer (amount above 0).
  std::vector<std::int64_t> EntryChoices();
  // Leaving the entry number of `row` (a row is appended when there is
  // none): the number must be one of EntryChoices.
  bool ChooseEntry(int row, std::string_view text);

  // The buttons. Ok and Cancel leave the window cleared; Ok returns false
  // when the save it asked for failed (the window then stays open).
  bool Save();
  bool Ok();
  void Cancel();
  // "New" on the current page; the row appended on the transaction page is
  // its last row.
  void New();
  // "Delete" on the current page; `row` is the grid's current row.
  void Delete(int row = 0);

 private:
  enum class RecordState { kBrowse, kEdit, kInsert };

  void ClearBoxes();
  void ClearClaim();
  bool AskToSaveCurrent();
  bool CheckBoxes();
  bool CheckRows();
  bool SaveAll(bool claim_level);
  void WriteBoxes();
  void CancelRecord();
  void EmptyMemoryTable();
  void LoadClaim(std::int64_t claim_number);
  void LoadLabels();
  void GotoRow(int row);

  db::TdmOrvaneCurrent& dm_;
  base::UserInterface& ui_;
  db::Table claims_;        // the claims offered
  db::Table transactions_;  // the chosen claim's charges
  db::Table patients_;
  db::Table claim_rows_;    // qzERC, the table of tblEOBClaimLevel
  db::Table line_rows_;     // qzERT, the table of tblEOBTransLevel
  std::string claim_text_;
  std::int64_t claim_number_ = 0;
  std::map<std::string, std::string, std::less<>> boxes_;
  std::string chart_number_;
  std::string case_number_;
  std::string patient_name_;
  std::string claim_created_;
  RecordState record_state_ = RecordState::kBrowse;
  TrackerPage page_ = TrackerPage::kClaimInformation;
  bool transaction_page_enabled_ = false;
};

}  // namespace emc::remittance
