#include "remittance/remittance_tracker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/host.h"
#include "base/scripted_ui.h"
#include "remittance/headless_tracker.h"
#include "remittance/claim_boxes.h"
#include "tests/support/claim_practice.h"

namespace emc::remittance {
namespace {

using base::Answer;
using base::MessageKind;
using testing::ClaimPractice;
using testing::Fields;

std::string S(const char* text) { return text; }

constexpr char kSaveQuestion[] = "Would you like to save the current information?";
constexpr char kNothingChanged[] = "No transactions have been changed/saved.";

// A practice and a scripted person, with what the tests of the tracker ask
// of them.
class TrackerPractice {
 public:
  TrackerPractice() {
    p.Add("qzpat",
          {{"Chart Number", S("CH1")}, {"Last Name", S("Doe")}, {"First Name", S("Jane")}});
  }

  // A claim waiting for its secondary electronic bill, with two charges the
  // primary payer paid 30.00 each on (payments are stored negative).
  std::int64_t AddSecondaryClaim(const Fields& extra = {}, const Fields& line = {}) {
    Fields fields{{"Insurance Carrier 2", S("CAR2")},
                  {"EMC Receiver 2", S("RIR1")},
                  {"Secondary Billing Method", S("E")},
                  {"Claim Status 1", S("2")},
                  {"Claim Status 2", S("1")}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    const std::int64_t claim = p.AddClaim(fields);
    Fields line_fields{{"Insurance 1 Amount Paid", -30.0}};
    line_fields.insert(line_fields.end(), line.begin(), line.end());
    p.AddLines(claim, 2, line_fields);
    return claim;
  }

  // A claim whose two lines of 100.00 the secondary claim file carries: the
  // primary payer paid 60.00 of each and the secondary payer is responsible
  // for the rest.
  std::int64_t AddCarriedClaim() {
    return AddSecondaryClaim({}, {{"Insurance 1 Amount Paid", -60.0},
                                  {"Insurance 1 Paid", true},
                                  {"Insurance 2 Responsible", true}});
  }

  // A tracker opened on this practice with `claim` loaded.
  std::unique_ptr<RemittanceTracker> TrackerOn(std::int64_t claim) {
    auto tracker = std::make_unique<RemittanceTracker>(p.dm(), ui);
    EXPECT_TRUE(tracker->Open());
    EXPECT_TRUE(tracker->ChooseClaim(std::to_string(claim)));
    return tracker;
  }

  // Chooses `claim` in the claim box, as typing it and leaving the box does.
  void Choose(RemittanceTracker& tracker, std::int64_t claim) {
    ASSERT_TRUE(tracker.ChooseClaim(std::to_string(claim)));
    ASSERT_EQ(tracker.claim_number(), claim);
  }

  // A service-line row the grid makes for the entry.
  void AddRow(RemittanceTracker& tracker, std::int64_t entry, const char* group,
              const char* reason, const char* amount) {
    tracker.ShowPage(TrackerPage::kTransactionInformation);
    tracker.New();
    const int row = tracker.RowCount() - 1;
    ASSERT_TRUE(tracker.ChooseEntry(row, std::to_string(entry)));
    ASSERT_TRUE(tracker.SetCell(row, "Group Code", group));
    ASSERT_TRUE(tracker.SetCell(row, "Reason Code 1", reason));
    ASSERT_TRUE(tracker.SetCell(row, "Amount 1", amount));
  }

  std::string ClaimRow(std::int64_t claim, const std::string& field) {
    return p.Read("qzERC", "IDXCLAIMNUMBER", {claim}, field);
  }
  int ClaimRows(std::int64_t claim) { return p.Count("qzERC", "Claim Number", claim); }
  int LineRows(std::int64_t claim) { return p.Count("qzERT", "Claim Number", claim); }

  ClaimPractice p;
  base::ScriptedUserInterface ui;
};

class RemittanceTrackerTest : public ::testing::Test, public TrackerPractice {};

TEST_F(RemittanceTrackerTest, WithoutSecondaryClaimsTheProgramIsToEnd) {
  p.AddClaim();  // a primary claim only
  RemittanceTracker tracker(p.dm(), ui);
  EXPECT_FALSE(tracker.Open());
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, MessageKind::kInformation);
  EXPECT_EQ(ui.messages()[0].text, "There are no secondary claims to send.");
}

TEST_F(RemittanceTrackerTest, OffersTheClaimsWaitingForTheirSecondaryElectronicBill) {
  const std::int64_t offered = AddSecondaryClaim();
  AddSecondaryClaim({{"Secondary Billing Method", S("P")}});
  AddSecondaryClaim({{"Claim Status 2", S("2")}});
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  const std::vector<OfferedClaim> claims = tracker.OfferedClaims();
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].claim_number, offered);
  EXPECT_EQ(claims[0].chart_number, "CH1");
  EXPECT_EQ(claims[0].receiver_1, "RIR1");
  EXPECT_EQ(claims[0].carrier_1, "CAR1");
  EXPECT_EQ(claims[0].receiver_2, "RIR1");
  EXPECT_EQ(claims[0].carrier_2, "CAR2");
  EXPECT_EQ(tracker.page(), TrackerPage::kClaimInformation);
  EXPECT_FALSE(tracker.transaction_page_enabled());
}

TEST_F(RemittanceTrackerTest, ANewClaimIsWrittenOnSaveWithWhatThePayerPaid) {
  const std::int64_t claim = AddSecondaryClaim();
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  Choose(tracker, claim);
  EXPECT_TRUE(tracker.editing());
  EXPECT_TRUE(tracker.transaction_page_enabled());
  EXPECT_EQ(tracker.Box("edInsPaid"), "60.00");
  EXPECT_EQ(tracker.chart_number(), "CH1");
  EXPECT_EQ(tracker.case_number(), "1");
  EXPECT_EQ(tracker.patient_name(), "Doe, Jane");
  EXPECT_EQ(tracker.claim_created(), "03/04/24");
  tracker.SetBox("edAdjDate", "02/29/24");
  tracker.SetBox("edGroupCode1", "CO");
  tracker.SetBox("edReason1", "45");
  tracker.SetBox("edAmount1", "40");
  tracker.SetBox("ed5Units6", "2.5");
  tracker.SetBox("edRemark1", "MA01");
  ASSERT_TRUE(tracker.Save());
  // The message says what was saved.
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"Claim " + std::to_string(claim) +
                                     " (chart CH1) has been saved: its claim information.  " +
                                     kNothingChanged});
  EXPECT_EQ(ClaimRows(claim), 1);
  EXPECT_EQ(ClaimRow(claim, "Chart Number"), "CH1");
  EXPECT_EQ(ClaimRow(claim, "Payer Amount Paid"), "60");
  EXPECT_EQ(ClaimRow(claim, "Adjudication Date"), "02/29/2024");
  EXPECT_EQ(ClaimRow(claim, "1 Group Code"), "CO");
  EXPECT_EQ(ClaimRow(claim, "1 Amount 1"), "40");
  EXPECT_EQ(ClaimRow(claim, "5 Units 6"), "2.5");
  EXPECT_EQ(ClaimRow(claim, "Remark Code 1"), "MA01");
  // Save clears the window for the next claim.
  EXPECT_FALSE(tracker.editing());
  EXPECT_EQ(tracker.claim_text(), "");
  EXPECT_EQ(tracker.Box("edGroupCode1"), "");
  EXPECT_FALSE(tracker.transaction_page_enabled());
}

TEST_F(RemittanceTrackerTest, LeavingANewClaimWithNoCreatesNothing) {
  const std::int64_t claim = AddSecondaryClaim();
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  Choose(tracker, claim);
  AddRow(tracker, p.LinesOfClaim(claim)[0], "CO", "45", "10");
  ui.QueueAnswer(Answer::kNo);
  ASSERT_TRUE(tracker.ChooseClaim(""));
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kSaveQuestion});
  EXPECT_EQ(ui.messages()[0].buttons, base::Buttons::kYesNoCancel);
  EXPECT_EQ(tracker.claim_number(), 0);
  EXPECT_EQ(ClaimRows(claim), 0);
  EXPECT_EQ(LineRows(claim), 0);
  EXPECT_EQ(tracker.RowCount(), 0);
}

TEST_F(RemittanceTrackerTest, YesToTheSaveQuestionWritesTheClaimAndItsLines) {
  const std::int64_t claim = AddSecondaryClaim();
  const std::int64_t other = AddSecondaryClaim();
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  Choose(tracker, claim);
  AddRow(tracker, p.LinesOfClaim(claim)[0], "CO", "45", "10.50");
  AddRow(tracker, p.LinesOfClaim(claim)[1], "PR", "1", "5");
  ui.QueueAnswer(Answer::kYes);
  Choose(tracker, other);
  EXPECT_EQ(ClaimRows(claim), 1);
  ASSERT_EQ(LineRows(claim), 2);
  EXPECT_EQ(p.Read("qzERT", "IDXCLAIMNUMBER", {claim, p.LinesOfClaim(claim)[0]}, "Amount 1"),
            "10.5");
  EXPECT_EQ(p.Read("qzERT", "IDXCLAIMNUMBER", {claim, p.LinesOfClaim(claim)[1]}, "Chart Number"),
            "CH1");
  // The other claim is loaded with its own (empty) rows.
  EXPECT_EQ(tracker.RowCount(), 0);

  // Coming back loads the record and its lines, which know their "Unique ID";
  // the other claim had no edits, so nothing is asked.
  Choose(tracker, claim);
  EXPECT_EQ(ui.UnusedAnswers(), 0u);
  EXPECT_EQ(tracker.Box("edInsPaid"), "60.00");
  ASSERT_EQ(tracker.RowCount(), 2);
  EXPECT_EQ(tracker.Cell(0, "Group Code"), "CO");
  EXPECT_EQ(tracker.Cell(0, "Amount 1"), "10.50");
  EXPECT_EQ(tracker.Cell(0, "Did Edit"), "False");
  EXPECT_NE(tracker.Cell(0, "Unique ID"), "");
  // An edit of a stored row changes that row, not a new one.
  tracker.ShowPage(TrackerPage::kTransactionInformation);
  ASSERT_TRUE(tracker.SetCell(1, "Amount 1", "6"));
  EXPECT_EQ(tracker.Cell(1, "Did Edit"), "True");
  ASSERT_TRUE(tracker.Save());
  EXPECT_EQ(LineRows(claim), 2);
  EXPECT_EQ(p.Read("qzERT", "IDXCLAIMNUMBER", {claim, p.LinesOfClaim(claim)[1]}, "Amount 1"), "6");
}

TEST_F(RemittanceTrackerTest, RowsThatCannotBeSavedStopTheSaveAndWriteNothing) {
  const struct {
    const char* name;
    bool choose_entry;
    const char* group;
    const char* reason;
    const char* message;
  } cases[] = {
      {"no entry number", false, "CO", "45",
       "The Entry Number cannot be blank or 0.  Please enter a valid Entry Number and save "
       "again."},
      {"no group code", true, "", "45",
       "The Group Code and Reason Code 1 cannot be blank.  Please enter valid information and "
       "save again."},
      {"no reason", true, "CO", "",
       "The Group Code and Reason Code 1 cannot be blank.  Please enter valid information and "
       "save again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrackerPractice fresh;
    const std::int64_t claim = fresh.AddSecondaryClaim();
    const std::unique_ptr<RemittanceTracker> opened = fresh.TrackerOn(claim);
    RemittanceTracker& tracker = *opened;
    tracker.SetBox("edTax", "1.25");
    tracker.ShowPage(TrackerPage::kTransactionInformation);
    tracker.New();
    if (c.choose_entry) {
      ASSERT_TRUE(tracker.ChooseEntry(0, std::to_string(fresh.p.LinesOfClaim(claim)[0])));
    }
    ASSERT_TRUE(tracker.SetCell(0, "Group Code", c.group));
    ASSERT_TRUE(tracker.SetCell(0, "Reason Code 1", c.reason));
    EXPECT_FALSE(tracker.Save());
    EXPECT_EQ(fresh.ui.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(fresh.ui.messages()[0].kind, MessageKind::kError);
    EXPECT_EQ(fresh.ClaimRows(claim), 0);
    EXPECT_EQ(fresh.LineRows(claim), 0);
    // The window stays as it was.
    EXPECT_TRUE(tracker.editing());
    EXPECT_EQ(tracker.RowCount(), 1);
    EXPECT_EQ(tracker.Box("edTax"), "1.25");
  }
}

TEST_F(RemittanceTrackerTest, AnEntryNumberOfAnotherClaimIsRefused) {
  const std::int64_t claim = AddSecondaryClaim();
  const std::int64_t other = AddSecondaryClaim();
  // A credit line of the claim is no charge to choose.
  const std::int64_t credit = p.AddLine(claim, {{"Amount", -20.0}});
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  Choose(tracker, claim);
  const std::vector<std::int64_t> lines = p.LinesOfClaim(claim);
  const std::vector<EntryChoice> choices = tracker.EntryChoices();
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].entry_number, lines[0]);
  EXPECT_EQ(choices[1].entry_number, lines[1]);
  // Each with what tells the charges apart.
  EXPECT_EQ(choices[0].date_of_service, "03/05/2024");
  EXPECT_EQ(choices[0].procedure_code, "99213");
  EXPECT_EQ(choices[0].amount, "100.00");
  tracker.ShowPage(TrackerPage::kTransactionInformation);
  for (const std::string& entry :
       {std::to_string(p.LinesOfClaim(other)[0]), std::to_string(credit), S("abc"), S("0")}) {
    EXPECT_FALSE(tracker.ChooseEntry(0, entry)) << entry;
  }
  EXPECT_EQ(ui.messages().size(), 4u);
  EXPECT_EQ(ui.messages()[0].text,
            "The Entry Number is not assigned to this claim.  Please enter a valid Entry Number "
            "and save again.");
  EXPECT_EQ(tracker.RowCount(), 0);
  // The claim's own entry appends a row when there is none.
  ASSERT_TRUE(tracker.ChooseEntry(0, std::to_string(p.LinesOfClaim(claim)[0])));
  ASSERT_EQ(tracker.RowCount(), 1);
  EXPECT_EQ(tracker.Cell(0, "Chart Number"), "CH1");
  EXPECT_EQ(tracker.Cell(0, "Claim Number"), std::to_string(claim));
}

TEST_F(RemittanceTrackerTest, AClaimNumberThatIsNotANumberIsRefusedBeforeAnyQuery) {
  const std::int64_t claim = AddSecondaryClaim();
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  for (const std::string& text : {std::to_string(claim) + " OR 1=1", S("1;"), S("-1"), S("x")}) {
    EXPECT_FALSE(tracker.ChooseClaim(text)) << text;
    EXPECT_EQ(tracker.Box("edInsPaid"), "") << text;
    EXPECT_FALSE(tracker.editing());
    EXPECT_EQ(tracker.claim_text(), "");
  }
  ASSERT_EQ(ui.messages().size(), 4u);
  EXPECT_EQ(ui.messages()[0].kind, MessageKind::kError);
  EXPECT_EQ(ui.messages()[0].text, "\"" + std::to_string(claim) +
                                       " OR 1=1\" is not a claim number.  Please enter the "
                                       "number of a claim.");
  // A number that is no claim waiting for its secondary bill is refused too.
  EXPECT_FALSE(tracker.ChooseClaim("999"));
  EXPECT_EQ(ClaimRows(999), 0);
}

TEST_F(RemittanceTrackerTest, TypedTextsThatAreNotNumbersAreRefusedNamingTheField) {
  const std::int64_t claim = AddSecondaryClaim();
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  const struct {
    const char* box;
    const char* text;
    const char* message;
  } cases[] = {
      {"edTax", "1x", "\"1x\" in Tax is not a number.  Please enter a number and save again."},
      {"edReimburse", "80%",
       "\"80%\" in Reimbursement Rate % is not a number.  Please enter a number and save again."},
      {"ed3Amount2", "$5",
       "\"$5\" in 3 Amount 2 is not a number.  Please enter a number and save again."},
      {"edAdjDate", "02/30/2024",
       "\"02/30/2024\" in Adjudication Date is not a date.  Please enter a date and save again."},
  };
  for (const auto& c : cases) {
    Choose(tracker, claim);
    tracker.SetBox(c.box, c.text);
    EXPECT_FALSE(tracker.Save()) << c.box;
    EXPECT_EQ(ui.messages().back().text, c.message);
    EXPECT_EQ(ClaimRows(claim), 0);
    ui.QueueAnswer(Answer::kNo);
    EXPECT_TRUE(tracker.Cancel());
  }
  // In the grid the cell refuses the text at once.
  Choose(tracker, claim);
  tracker.ShowPage(TrackerPage::kTransactionInformation);
  tracker.New();
  EXPECT_FALSE(tracker.SetCell(0, "Units 3", "two"));
  EXPECT_EQ(ui.messages().back().text,
            "\"two\" in Units 3 is not a number.  Please enter a number and save again.");
  EXPECT_EQ(tracker.Cell(0, "Units 3"), "");
  EXPECT_FALSE(tracker.SetCell(0, "Unique ID", "7"));
}

TEST_F(RemittanceTrackerTest, DeletingAClaimRemovesItsLinesAndKeepsOthers) {
  const std::int64_t claim = AddSecondaryClaim();
  const std::int64_t other = AddSecondaryClaim();
  p.Add("qzERC", {{"Claim Number", claim}, {"1 Group Code", S("CO")}});
  p.Add("qzERC", {{"Claim Number", other}});
  for (std::int64_t entry : p.LinesOfClaim(claim)) {
    p.Add("qzERT", {{"Claim Number", claim}, {"Entry Number", entry}, {"Group Code", S("CO")}});
  }
  p.Add("qzERT", {{"Claim Number", other}, {"Group Code", S("PR")}});
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  Choose(tracker, claim);
  EXPECT_EQ(tracker.Box("edGroupCode1"), "CO");
  EXPECT_EQ(tracker.RowCount(), 2);
  ui.QueueAnswer(Answer::kNo);
  tracker.Delete();
  EXPECT_EQ(ClaimRows(claim), 1);
  ui.QueueAnswer(Answer::kYes);
  tracker.Delete();
  EXPECT_EQ(ui.messages().back().text,
            "Are you sure you want to delete this remittance claim information record, and all "
            "remittance transaction information records associated with it?");
  // Enter must not delete: No is the default.
  EXPECT_EQ(ui.messages().back().buttons, base::Buttons::kYesNoDefaultNo);
  EXPECT_EQ(ClaimRows(claim), 0);
  EXPECT_EQ(LineRows(claim), 0);
  EXPECT_EQ(ClaimRows(other), 1);
  EXPECT_EQ(LineRows(other), 1);
  EXPECT_EQ(tracker.RowCount(), 0);
  EXPECT_FALSE(tracker.editing());
  EXPECT_EQ(tracker.claim_text(), "");
}

TEST_F(RemittanceTrackerTest, DeletingARowRemovesItsStoredRecord) {
  const std::int64_t claim = AddSecondaryClaim();
  const std::vector<std::int64_t> entries = p.LinesOfClaim(claim);
  p.Add("qzERC", {{"Claim Number", claim}});
  for (std::int64_t entry : entries) {
    p.Add("qzERT", {{"Claim Number", claim}, {"Entry Number", entry}, {"Group Code", S("CO")}});
  }
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  Choose(tracker, claim);
  tracker.ShowPage(TrackerPage::kTransactionInformation);
  ui.QueueAnswer(Answer::kYes);
  tracker.Delete(1);
  EXPECT_EQ(ui.messages().back().text,
            "Are you sure you want to delete the remittance transaction information record for "
            "Entry Number " + std::to_string(entries[1]) + "?");
  EXPECT_EQ(ui.messages().back().buttons, base::Buttons::kYesNoDefaultNo);
  EXPECT_EQ(tracker.RowCount(), 1);
  EXPECT_EQ(LineRows(claim), 1);
  EXPECT_EQ(p.Count("qzERT", "Entry Number", entries[1]), 0);
}

TEST_F(RemittanceTrackerTest, TheSixthAdjustmentGroupIsNeitherShownNorWritten) {
  const std::int64_t claim = AddSecondaryClaim();
  p.Add("qzERC", {{"Claim Number", claim}, {"6 Group Code", S("OA")}, {"6 Amount 1", 3.0}});
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  Choose(tracker, claim);
  tracker.SetBox("edGroupCode5", "PI");
  ASSERT_TRUE(tracker.Save());
  EXPECT_EQ(ClaimRow(claim, "5 Group Code"), "PI");
  EXPECT_EQ(ClaimRow(claim, "6 Group Code"), "OA");
  EXPECT_EQ(ClaimRow(claim, "6 Amount 1"), "3");
  for (const ClaimBox& box : ClaimBoxes()) EXPECT_NE(box.field.substr(0, 2), "6 ") << box.name;
}

// OK and Cancel (Escape, the close box) ask about unsaved edits alike: Yes
// saves, No drops them, Cancel keeps the window open with the edits; a
// claim without edits is left without a question.
TEST_F(RemittanceTrackerTest, OkAndCancelAskAboutUnsavedEditsOnly) {
  const std::int64_t claim = AddSecondaryClaim();
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  Choose(tracker, claim);
  EXPECT_TRUE(tracker.Cancel());
  EXPECT_TRUE(tracker.Ok());
  EXPECT_TRUE(ui.messages().empty());

  const struct {
    bool ok;
    Answer answer;
    bool closes;
    const char* tax_stored;
  } cases[] = {
      {false, Answer::kCancel, false, ""}, {true, Answer::kCancel, false, ""},
      {false, Answer::kNo, true, ""},      {true, Answer::kNo, true, ""},
      {false, Answer::kYes, true, "2"},    {true, Answer::kYes, true, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.ok ? "OK " : "Cancel ") << static_cast<int>(c.answer));
    TrackerPractice fresh;
    const std::int64_t fresh_claim = fresh.AddSecondaryClaim();
    const std::unique_ptr<RemittanceTracker> opened = fresh.TrackerOn(fresh_claim);
    RemittanceTracker& edited = *opened;
    edited.SetBox("edTax", "2");
    fresh.ui.QueueAnswer(c.answer);
    EXPECT_EQ(c.ok ? edited.Ok() : edited.Cancel(), c.closes);
    EXPECT_EQ(fresh.ui.messages().at(0).text, kSaveQuestion);
    EXPECT_EQ(fresh.ClaimRow(fresh_claim, "Tax"), c.tax_stored);
    if (!c.closes) {
      EXPECT_EQ(edited.claim_number(), fresh_claim);
      EXPECT_EQ(edited.Box("edTax"), "2");
      EXPECT_TRUE(edited.HasUnsavedEdits());
    } else {
      EXPECT_EQ(edited.claim_number(), 0);
    }
  }
}

// The fault this guards against: choosing another claim showed that
// claim's payment in "Insurance Paid" while the first claim was still
// loaded, and the save question then wrote it, negated, into the first
// claim.
TEST_F(RemittanceTrackerTest, AnotherClaimNeverWritesItsValuesIntoTheLoadedClaim) {
  const std::int64_t stored = AddSecondaryClaim();
  p.Add("qzERC", {{"Claim Number", stored}, {"Payer Amount Paid", 241.92}});
  const std::int64_t other = AddSecondaryClaim();
  p.Update("qztrn", "IDXENTRYNUMBER", {p.LinesOfClaim(other)[0]},
           {{"Insurance 1 Amount Paid", -7.12}});
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());

  // Unedited, a claim change asks nothing and writes nothing.
  Choose(tracker, stored);
  EXPECT_EQ(tracker.Box("edInsPaid"), "241.92");
  EXPECT_FALSE(tracker.HasUnsavedEdits());
  Choose(tracker, other);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(ClaimRow(stored, "Payer Amount Paid"), "241.92");
  // A claim without a record offers what the primary payer paid, as the
  // record keeps a payment.
  EXPECT_EQ(tracker.Box("edInsPaid"), "37.12");
  EXPECT_EQ(ClaimRows(other), 0);

  // Edited, the question comes once, about the loaded claim, and Cancel
  // keeps it loaded with its edits.
  tracker.SetBox("edTax", "1.50");
  ui.QueueAnswer(Answer::kCancel);
  EXPECT_FALSE(tracker.ChooseClaim(std::to_string(stored)));
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kSaveQuestion});
  EXPECT_EQ(tracker.claim_number(), other);
  EXPECT_EQ(tracker.claim_text(), std::to_string(other));
  EXPECT_EQ(tracker.Box("edTax"), "1.50");
  EXPECT_EQ(tracker.Box("edInsPaid"), "37.12");

  // Yes saves the loaded claim's own values into its own record.
  ui.QueueAnswer(Answer::kYes);
  Choose(tracker, stored);
  EXPECT_EQ(ClaimRow(other, "Tax"), "1.5");
  EXPECT_EQ(ClaimRow(other, "Payer Amount Paid"), "37.12");
  EXPECT_EQ(ClaimRow(stored, "Payer Amount Paid"), "241.92");
  EXPECT_EQ(ClaimRow(stored, "Tax"), "");
  EXPECT_EQ(tracker.Box("edInsPaid"), "241.92");
  EXPECT_EQ(tracker.Box("edTax"), "");
  ASSERT_EQ(ui.messages().size(), 3u);
  EXPECT_EQ(ui.messages()[2].text, "Claim " + std::to_string(other) +
                                       " (chart CH1) has been saved: its claim information.  " +
                                       kNothingChanged);
  EXPECT_EQ(ui.UnusedAnswers(), 0u);
}

TEST_F(RemittanceTrackerTest, InsurancePaidShowsTheStoredAmountWithItsSign) {
  const std::int64_t refund = AddSecondaryClaim();
  p.Add("qzERC", {{"Claim Number", refund}, {"Payer Amount Paid", -12.5}});
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  Choose(tracker, refund);
  EXPECT_EQ(tracker.Box("edInsPaid"), "-12.50");
  ASSERT_TRUE(tracker.Save());
  EXPECT_EQ(ClaimRow(refund, "Payer Amount Paid"), "-12.5");
}

TEST_F(RemittanceTrackerTest, TheSaveMessageNamesTheLinesSaved) {
  const std::int64_t claim = AddSecondaryClaim();
  const std::vector<std::int64_t> entries = p.LinesOfClaim(claim);
  RemittanceTracker tracker(p.dm(), ui);
  ASSERT_TRUE(tracker.Open());
  Choose(tracker, claim);
  AddRow(tracker, entries[0], "CO", "45", "10");
  AddRow(tracker, entries[1], "PR", "1", "5");
  ASSERT_TRUE(tracker.Save());
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"Claim " + std::to_string(claim) +
                                     " (chart CH1) has been saved: its claim information and "
                                     "the transaction information of Entry Numbers " +
                                     std::to_string(entries[0]) + " and " +
                                     std::to_string(entries[1]) + "."});
}

// The secondary claim file reports, for every line it carries, the primary
// payment and the line's adjustments, which must make the charge; a save
// that would break that is refused with the claim, the entry and the
// amounts, and writes nothing.
TEST_F(RemittanceTrackerTest, AnEditThatUnbalancesTheClaimIsRefusedAtSave) {
  const std::int64_t claim = AddCarriedClaim();
  const std::vector<std::int64_t> entries = p.LinesOfClaim(claim);
  p.Add("qzERC", {{"Claim Number", claim}, {"Payer Amount Paid", 120.0}});
  for (std::int64_t entry : entries) {
    p.Add("qzERT", {{"Claim Number", claim},
                    {"Entry Number", entry},
                    {"Group Code", S("CO")},
                    {"Reason Code 1", S("45")},
                    {"Amount 1", 40.0}});
  }
  const std::string claim_text = std::to_string(claim);
  const std::string entry = std::to_string(entries[1]);
  const struct {
    const char* name;
    const char* cell;  // of the second row
    const char* cell_text;
    const char* box;
    const char* box_text;
    std::string message;  // "" when the save goes through
  } cases[] = {
      {"balanced", "Amount 2", "0", "edTax", "1", ""},
      {"a line amount changed", "Amount 1", "30", "", "",
       "Claim " + claim_text + " does not balance: Entry Number " + entry +
           " charges 100.00, but the primary payer paid 60.00 and its adjustments come to "
           "30.00, which make 90.00.  Please correct the adjustments of Entry Number " + entry +
           " and save again."},
      {"a second amount added", "Amount 2", "0.01", "", "",
       "Claim " + claim_text + " does not balance: Entry Number " + entry +
           " charges 100.00, but the primary payer paid 60.00 and its adjustments come to "
           "40.01, which make 100.01.  Please correct the adjustments of Entry Number " + entry +
           " and save again."},
      {"a claim group without its code", "", "", "ed2Amount3", "5",
       "Claim " + claim_text + " does not balance: adjustment group 2 holds 5.00 but has no "
           "Group Code or no first Reason, so the secondary claim would not report it.  Please "
           "enter Group Code 2 and its first Reason, or clear its amounts, and save again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::ScriptedUserInterface person;
    RemittanceTracker tracker(p.dm(), person);
    ASSERT_TRUE(tracker.Open());
    ASSERT_TRUE(tracker.ChooseClaim(claim_text));
    tracker.ShowPage(TrackerPage::kTransactionInformation);
    if (*c.cell) {
      ASSERT_TRUE(tracker.SetCell(1, c.cell, c.cell_text));
    }
    if (*c.box) tracker.SetBox(c.box, c.box_text);
    if (c.message.empty()) {
      EXPECT_TRUE(tracker.Save());
      EXPECT_EQ(person.messages().at(0).kind, MessageKind::kInformation);
      continue;
    }
    EXPECT_FALSE(tracker.Save());
    ASSERT_EQ(person.messages().size(), 1u);
    EXPECT_EQ(person.messages()[0].kind, MessageKind::kError);
    EXPECT_EQ(person.messages()[0].text, c.message);
    // Nothing written, the window as it was.
    EXPECT_EQ(p.Read("qzERT", "IDXCLAIMNUMBER", {claim, entries[1]}, "Amount 1"), "40");
    EXPECT_EQ(ClaimRow(claim, "2 Amount 3"), "");
    EXPECT_TRUE(tracker.HasUnsavedEdits());
    EXPECT_EQ(tracker.claim_number(), claim);
    person.QueueAnswer(Answer::kNo);
    EXPECT_TRUE(tracker.Cancel());
  }
}

TEST_F(RemittanceTrackerTest, WithoutAWindowTheTrackerOpensAndGoesOnAsOk) {
  try {
    RunTrackerWithoutWindow(p.dm(), ui);
    ADD_FAILURE() << "the program should end";
  } catch (const base::EndProgram& end) {
    EXPECT_EQ(end.exit_code(), 0);
  }
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"There are no secondary claims to send."});

  AddSecondaryClaim();
  EXPECT_TRUE(RunTrackerWithoutWindow(p.dm(), ui));
  EXPECT_EQ(ui.messages().size(), 1u);
}

TEST(ClaimBoxesTest, EveryBoxOfThePageHasItsField) {
  // 13 value boxes, 5 remark codes, 5 groups of a code and 6 rows of 3.
  EXPECT_EQ(ClaimBoxes().size(), 13u + 5u + 5u * 19u);
  const struct {
    const char* name;
    const char* field;
    BoxKind kind;
    int max_length;
  } cases[] = {
      {"edAdjDate", "Adjudication Date", BoxKind::kDate, 10},
      {"edInsPaid", "Payer Amount Paid", BoxKind::kAmount, 0},
      {"edReimburse", "Reimbursement Rate", BoxKind::kNumber, 0},
      {"edRemark5", "Remark Code 5", BoxKind::kText, 30},
      {"edGroupCode3", "3 Group Code", BoxKind::kText, 2},
      {"edReason1", "1 Reason Code 1", BoxKind::kText, 5},
      {"edAmount1", "1 Amount 1", BoxKind::kAmount, 0},
      {"ed5Reason6", "5 Reason Code 6", BoxKind::kText, 5},
      {"ed5Amount6", "5 Amount 6", BoxKind::kAmount, 0},
      {"ed5Units6", "5 Units 6", BoxKind::kNumber, 0},
  };
  for (const auto& c : cases) {
    const ClaimBox* box = FindClaimBox(c.name);
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_EQ(box->field, c.field);
    EXPECT_EQ(box->kind, c.kind);
    EXPECT_EQ(box->max_length, c.max_length);
  }
}

std::optional<db::Value> DateValue(int year, int month, int day) {
  return db::Value{base::Date{year, month, day}};
}

TEST(ClaimBoxesTest, DatesTakeTheCenturyWindowFrom1950) {
  EXPECT_EQ(BoxValue(BoxKind::kDate, "02/29/24"), DateValue(2024, 2, 29));
  EXPECT_EQ(BoxValue(BoxKind::kDate, "12/31/49"), DateValue(2049, 12, 31));
  EXPECT_EQ(BoxValue(BoxKind::kDate, "01/01/50"), DateValue(1950, 1, 1));
  EXPECT_EQ(BoxValue(BoxKind::kDate, "01/01/1949"), DateValue(1949, 1, 1));
  EXPECT_EQ(BoxValue(BoxKind::kDate, ""), std::optional<db::Value>(db::Value{}));
  EXPECT_EQ(BoxValue(BoxKind::kDate, "13/01/24"), std::nullopt);
  EXPECT_EQ(BoxValue(BoxKind::kDate, "   "), std::nullopt);
}

}  // namespace
}  // namespace emc::remittance
