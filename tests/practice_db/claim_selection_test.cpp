/*
 * Tests the claim selection that prepares an electronic billing run, and the marks written once
 * claims are billed. A fixture adds claims and lines to a ClaimPractice, answers range questions
 * through ScriptedSelectionQuestions and yes/no prompts through the answers queued on a
 * ScriptedUserInterface, then calls SelectAsClaimRun. It then checks the filters, indexes and
 * records left in the data module's tables. The split tests check that a claim with more counted
 * lines than its carrier's limit is broken into copies. The failure tests swap the connection's
 * clock for one that throws, to show that partial work is undone. Later fixtures reuse the same
 * setup to call the single-claim checks and MarkClaimsBilled directly.
 */
#include "practice_db/claim_selection.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/ascii_text.h"
#include "practice_db/scripted_selection_questions.h"
#include "base/scripted_ui.h"
#include "practice_db/run_number.h"
#include "tests/support/claim_practice.h"
#include "tests/support/selection_as_claim_run.h"

namespace emc::db {
namespace {

using base::Answer;
using ::testing::ElementsAre;
using ::testing::SizeIs;
using testing::ClaimPractice;
using testing::Fields;

// The claim filter a primary run builds when no question narrows it. The first test compares
// against it literally; the other tests spell out their own filters with extra terms between the
// same parts.
constexpr char kPrimaryClaimFilter[] =
    R"(Claim Status 1 = "1" AND Primary Billing Method = "E" AND Date Created <= CtoD("3/5/2024"))";

// Shared setup for every selection test: one practice database, one scripted UI whose queued
// answers are used in order, and scripted range questions. Each test may set answers or
// with_report before calling Run or RunAsScripted.
class ClaimSelectionTest : public ::testing::Test {
 protected:
  TdmOrvaneCurrent& dm() { return practice.dm(); }

  // Builds a fresh SelectionContext on each call, so with_report is read at run time. Without it,
  // show_verification_report stays empty and the run reports that no verification report is
  // available.
  SelectionContext Context() {
    SelectionContext context{ui, practice.clock(), questions, {}};
    if (with_report) {
      // Records each report request and what the data module shows at that moment. The reports
      // vector and lines_during_report are then checked after the run returns.
      context.show_verification_report = [this](const VerificationReportRequest& request) {
        reports.push_back(request);
        // Moving to the first claim before counting shows whether tblTransaction follows the
        // current claim. In the verification report test, the first claim has 2 of the 5 lines.
        dm().tblClaim.First();
        lines_during_report = dm().tblTransaction.RecordCount();
      };
    }
    return context;
  }

  // A run whose verification question is answered No.
  bool Run(const ClaimRunKind& run = testing::PrimaryRun()) {
    // The first queued answer goes to the question about viewing the verification report.
    // Answering No means tests that only care about filters need not script the continue question.
    ui.QueueAnswer(Answer::kNo);
    return RunAsScripted(run);
  }

  bool RunAsScripted(const ClaimRunKind& run = testing::PrimaryRun()) {
    // Cleared before every run because a test may run twice, as the run counter test does, and the
    // flag must show only the latest run's outcome.
    stop = false;
    // The program text given here still yields a report program_prefix of just "ANSI837" in the
    // verification report test.
    return testing::SelectAsClaimRun(dm(), Context(), run, "ANSI837 extra", stop);
  }

  // Reads one field of the RIR1 row through the PRIMARY index. The tests use it for "Filename ID",
  // to see whether a run changed the counter.
  std::string ReceiverField(const std::string& field) {
    return practice.Read("qzecr", "PRIMARY", {std::string("RIR1")}, field);
  }

  // The claims that the run's filters and range leave in tblClaim.
  std::vector<std::int64_t> SelectedClaims() {
    std::vector<std::int64_t> claims;
    // Walks tblClaim from First to Eof under whatever filter and range the run left. The cursor
    // ends past the last claim, and the order is the table's current index order.
    for (dm().tblClaim.First(); !dm().tblClaim.Eof(); dm().tblClaim.Next()) {
      claims.push_back(CurrentClaimNumber(dm()));
    }
    return claims;
  }

  ClaimPractice practice;
  base::ScriptedUserInterface ui;
  // Declared after practice and ui because it is built from both. Members are initialized in
  // declaration order, so moving this line above them would bind it to unconstructed objects.
  db::ScriptedSelectionQuestions questions{ui, practice.clock()};
  // When true, Context installs the report callback. Tests set it before running.
  bool with_report = false;
  std::vector<VerificationReportRequest> reports;
  // Stays -1 unless the report callback ran, so a test can tell a report that was never shown from
  // one that saw no lines.
  std::int64_t lines_during_report = -1;
  // Filled in by SelectAsClaimRun through its reference parameter; true means the run must not go
  // on.
  bool stop = false;
};

// Baseline primary run: no range answers, one line per claim, and the verification question
// answered No.
TEST_F(ClaimSelectionTest, PrimaryRunWithoutAnswersFiltersClaimsAndLines) {
  const std::int64_t claim = practice.AddClaim();
  practice.AddLine(claim);
  const std::int64_t elsewhere = practice.AddClaim({{"EMC Receiver 1", std::string("OTHR")}});
  practice.AddLine(elsewhere);

  // Only the view question is answered, with No, so the run returns true without asking to
  // continue.
  EXPECT_TRUE(Run());

  EXPECT_EQ(dm().tblClaim.filter(), kPrimaryClaimFilter);
  EXPECT_TRUE(dm().tblClaim.filtered());
  EXPECT_EQ(dm().tblTransaction.filter(), "Insurance 1 Responsible = .T.");
  EXPECT_TRUE(dm().tblTransaction.filtered());
  EXPECT_EQ(dm().tblEMCReceivers.filter(), "");
  EXPECT_TRUE(base::EqualsIgnoringCase(dm().tblClaim.index_name(), "IDXRECEIVER1PROVIDER"));
  EXPECT_TRUE(base::EqualsIgnoringCase(dm().tblTransaction.index_name(), "idxClaim"));
  // No receiver answer, so no range: the other receiver's claim stays.
  EXPECT_THAT(SelectedClaims(), ::testing::UnorderedElementsAre(claim, elsewhere));
  EXPECT_FALSE(stop);
  // The scripted questions were put once, and no selection items were left behind in the data
  // module.
  EXPECT_EQ(questions.times_asked(), 1);
  EXPECT_TRUE(dm().SelectionItems.empty());
}

// The second payer's run switches the claim filter to status 2 and the secondary billing method,
// the line filter to lines paid by payer 1 that payer 2 owes, and the index to the receiver 2 one.
TEST_F(ClaimSelectionTest, SecondaryRunFiltersPaidLinesOfTheSecondPayer) {
  const std::int64_t claim = practice.AddClaim({{"EMC Receiver 2", std::string("RIR1")},
                                                {"Insurance Carrier 2", std::string("CAR1")},
                                                {"Secondary Billing Method", std::string("E")},
                                                {"Claim Status 2", std::string("1")}});
  practice.AddLine(claim, {{"Insurance 1 Paid", true}, {"Insurance 2 Responsible", true}});

  EXPECT_TRUE(Run(testing::SecondaryRun()));

  EXPECT_EQ(dm().tblClaim.filter(),
            R"(Claim Status 2 = "1" AND Secondary Billing Method = "E" AND )"
            R"(Date Created <= CtoD("3/5/2024"))");
  EXPECT_EQ(dm().tblTransaction.filter(), "Insurance 1 Paid = .T. AND Insurance 2 Responsible = .T.");
  EXPECT_TRUE(base::EqualsIgnoringCase(dm().tblClaim.index_name(), "IDXRECEIVER2PROVIDER"));
  EXPECT_THAT(SelectedClaims(), ElementsAre(claim));
}

// Two already billed claims (status 2) with different primary billing dates; only the older one
// falls before the rebill cut-off of 30 days.
TEST_F(ClaimSelectionTest, RebillRunSelectsClaimsBilledBeforeTheCutOff) {
  const Fields billed{{"Claim Status 1", std::string("2")}};
  const std::int64_t old_claim = practice.AddClaim(billed);
  practice.Update("qzcla", "PRIMARY", {old_claim},
                  {{"Primary Billing Date", base::Date{2024, 1, 25}}});
  practice.AddLine(old_claim);
  const std::int64_t recent_claim = practice.AddClaim(billed);
  practice.Update("qzcla", "PRIMARY", {recent_claim},
                  {{"Primary Billing Date", base::Date{2024, 2, 24}}});
  practice.AddLine(recent_claim);

  EXPECT_TRUE(Run(testing::RebillRun(PolicySlot::kFirst, 30)));

  // The upper bound on the billing date lies thirty days before the day in the Date Created term.
  // That is why the claim billed a month earlier matches and the one billed later does not.
  EXPECT_EQ(dm().tblClaim.filter(),
            R"(Claim Status 1 = "2" AND Primary Billing Date >= "01/01/1901" AND )"
            R"(Primary Billing Date <= "02/04/2024 10:30:00" AND Primary Billing Method = "E" AND )"
            R"(Date Created <= CtoD("3/5/2024"))");
  EXPECT_THAT(SelectedClaims(), ElementsAre(old_claim));
}

// A one-letter answer is padded with spaces to the stored width of Chart Number. The range "A" to
// "B" then keeps chart "A" and drops chart "C".
TEST_F(ClaimSelectionTest, ChartRangeIsPaddedToTheFieldSize) {
  const std::int64_t a = practice.AddClaim(
      {{"Chart Number", std::string("A")}, {"Case Number", practice.AddCase("A")}});
  const std::int64_t c = practice.AddClaim(
      {{"Chart Number", std::string("C")}, {"Case Number", practice.AddCase("C")}});
  practice.AddLine(a);
  practice.AddLine(c);
  questions.SetAnswer("Chart Number", "A", "B");

  EXPECT_TRUE(Run());

  EXPECT_EQ(dm().tblClaim.filter(),
            R"(Claim Status 1 = "1" AND Primary Billing Method = "E" AND )"
            R"(Chart Number >= "A       " AND Chart Number <= "B       " AND )"
            R"(Date Created <= CtoD("3/5/2024"))");
  EXPECT_THAT(SelectedClaims(), ElementsAre(a));
}

// With a receiver answer the run ranges tblEMCReceivers on that code, padded like the chart range,
// so the claim on receiver OTHR drops out.
TEST_F(ClaimSelectionTest, ReceiverAnswerRangesClaimsOnTheRunsReceiver) {
  practice.AddReceiver("OTHR", "ANSI837");
  const std::int64_t ours = practice.AddClaim();
  practice.AddLine(ours);
  practice.AddLine(practice.AddClaim({{"EMC Receiver 1", std::string("OTHR")}}));
  questions.SetAnswer("Code", "RIR1");
  with_report = true;
  // The two Yes answers go, in order, to viewing the report and to continuing, so RunAsScripted
  // returns true.
  ui.QueueAnswer(Answer::kYes);  // view the report
  ui.QueueAnswer(Answer::kYes);  // go on

  EXPECT_TRUE(RunAsScripted());

  EXPECT_EQ(dm().tblEMCReceivers.filter(), R"(Code = "RIR1 ")");
  EXPECT_THAT(SelectedClaims(), ElementsAre(ours));
  ASSERT_THAT(reports, SizeIs(1));
  // The report is handed the raw, unpadded receiver answer.
  EXPECT_EQ(reports[0].receiver_answer, "RIR1");
}

// A value holding a double quote is written into the filter inside single quotes and padded to the
// field width.
TEST_F(ClaimSelectionTest, ValueWithADoubleQuoteIsQuotedWithSingleQuotes) {
  const std::int64_t quoted = practice.AddClaim({{"Provider", std::string(R"(D"R)")}});
  practice.AddLine(quoted);
  practice.AddLine(practice.AddClaim());
  questions.SetAnswer("Provider", R"(D"R)");

  EXPECT_TRUE(Run());

  EXPECT_THAT(dm().tblClaim.filter(), ::testing::HasSubstr(R"(Provider = 'D"R  ')"));
  EXPECT_THAT(SelectedClaims(), ElementsAre(quoted));
}

// A value holding both kinds of quote cannot be quoted. The scripted dialog shows one error with a
// Retry button; the queued Retry answer closes it, and the run stops.
TEST_F(ClaimSelectionTest, ScriptedDialogRefusesAValueWithBothQuotes) {
  practice.AddLine(practice.AddClaim());
  questions.SetAnswer("Provider", R"(D"R')");
  ui.QueueAnswer(Answer::kRetry);

  EXPECT_FALSE(RunAsScripted());

  EXPECT_TRUE(stop);
  ASSERT_THAT(ui.messages(), SizeIs(1));
  EXPECT_EQ(ui.messages()[0].kind, base::MessageKind::kError);
  EXPECT_EQ(ui.messages()[0].buttons, base::Buttons::kRetry);
}

// A dialog that lets any value through, to show that the selection itself
// never puts a value with both quotes into a filter.
class CarelessDialog : public db::SelectionQuestionsDialog {
 public:
  // Skips every check a dialog would make and writes a value with both quote kinds straight into
  // the Chart Number item.
  bool Ask(std::vector<TReportQuestion>& items) override {
    for (TReportQuestion& item : items) {
      if (item.FieldName == "Chart Number") item.FromValue = R"(A" OR "1'="1)";
    }
    return true;
  }
};

// The context is built by hand with CarelessDialog in place of the scripted questions; the program
// text here is just "ANSI837".
TEST_F(ClaimSelectionTest, SelectionRefusesAValueWithBothQuotesFromAnyDialog) {
  practice.AddLine(practice.AddClaim());
  CarelessDialog careless;
  SelectionContext context{ui, practice.clock(), careless, {}};

  EXPECT_FALSE(testing::SelectAsClaimRun(dm(), context, testing::PrimaryRun(), "ANSI837", stop));

  EXPECT_TRUE(stop);
  ASSERT_THAT(ui.messages(), SizeIs(1));
  EXPECT_EQ(ui.messages()[0].kind, base::MessageKind::kError);
  // The refusal comes before any filter is set on tblClaim, and the run counter stays at its
  // starting "0".
  EXPECT_EQ(dm().tblClaim.filter(), "");
  EXPECT_FALSE(dm().tblClaim.filtered());
  EXPECT_EQ(ReceiverField("Filename ID"), "0");
}

// A cancelled question dialog stops the run with no message at all and leaves the run counter
// untouched.
TEST_F(ClaimSelectionTest, CancelledQuestionsStopTheRunSilently) {
  practice.AddLine(practice.AddClaim());
  questions.SetCancel(true);

  EXPECT_FALSE(RunAsScripted());

  EXPECT_TRUE(stop);
  EXPECT_THAT(ui.messages(), SizeIs(0));
  EXPECT_EQ(ReceiverField("Filename ID"), "0");
}

// No claims exist, so the run shows one information message, returns false and leaves the run
// counter at "0".
TEST_F(ClaimSelectionTest, NothingToBillIsToldAndEndsTheRun) {
  EXPECT_FALSE(RunAsScripted());

  EXPECT_THAT(ui.MessageTexts(), ElementsAre(std::string(kNoTransactionsMessage)));
  EXPECT_EQ(ui.messages()[0].kind, base::MessageKind::kInformation);
  EXPECT_EQ(ReceiverField("Filename ID"), "0");
}

TEST_F(ClaimSelectionTest, ClaimOverItsCarriersLimitIsSplitIntoClaimsOfTheLimit) {
  practice.AddCarrier("CAR50", {{"EMC Max Transactions", std::int64_t{50}}});
  const std::int64_t claim = practice.AddClaim({{"Insurance Carrier 1", std::string("CAR50")}});
  const std::vector<std::int64_t> lines = practice.AddLines(claim, 120);

  EXPECT_TRUE(Run());

  const std::vector<std::int64_t> claims = SelectedClaims();
  ASSERT_THAT(claims, SizeIs(3));
  EXPECT_EQ(claims[0], claim);
  EXPECT_EQ(practice.LinesOfClaim(claims[0]),
            std::vector<std::int64_t>(lines.begin(), lines.begin() + 50));
  EXPECT_EQ(practice.LinesOfClaim(claims[1]),
            std::vector<std::int64_t>(lines.begin() + 50, lines.begin() + 100));
  EXPECT_EQ(practice.LinesOfClaim(claims[2]),
            std::vector<std::int64_t>(lines.begin() + 100, lines.end()));
  for (const std::int64_t copy : {claims[1], claims[2]}) {
    EXPECT_EQ(practice.Read("qzcla", "PRIMARY", {copy}, "Insurance Carrier 1"), "CAR50");
    EXPECT_EQ(practice.Read("qzcla", "PRIMARY", {copy}, "Chart Number"), "CH1");
    EXPECT_EQ(practice.Read("qzcla", "PRIMARY", {copy}, "Claim Status 1"), "1");
  }
  // The split is announced before the verification question is asked.
  EXPECT_THAT(ui.MessageTexts(), ElementsAre(std::string(kClaimSplitMessage),
                                             std::string(kViewVerificationQuestion)));
}

// Splitting must be all or nothing: the copy is written first, then its lines are moved. A failure
// while moving the lines must also remove the copy.
TEST_F(ClaimSelectionTest, ASplitThatFailsPartWayLeavesTheClaimWhole) {
  practice.AddCarrier("CAR2", {{"EMC Max Transactions", std::int64_t{2}}});
  const std::int64_t claim = practice.AddClaim({{"Insurance Carrier 1", std::string("CAR2")}});
  const std::vector<std::int64_t> lines = practice.AddLines(claim, 5);
  // The clock that stamps records fails once the copy is made and the
  // first moved line is being written.
  int stamps = 0;
  // The first stamp succeeds and every later one throws. The counter is captured by reference so
  // it outlives each call of the lambda.
  practice.connection().SetClock([&stamps]() -> base::DateTime {
    if (++stamps > 1) throw std::runtime_error("disk full");
    return ClaimPractice::StartTime();
  });

  EXPECT_THROW(Run(), std::runtime_error);

  // A clock that no longer throws is put back, so the reads and counts below are not cut short by
  // it.
  practice.connection().SetClock([] { return ClaimPractice::StartTime(); });
  EXPECT_EQ(practice.LinesOfClaim(claim), lines);
  // Only the original claim has chart CH1; a leftover copy would make the count 2.
  EXPECT_EQ(practice.Count("qzcla", "Chart Number", std::string("CH1")), 1) << "no copy without its lines";
}

// A carrier without EMC Max Transactions is held to 50 lines: 51 lines become a claim of 50 and a
// copy holding 1.
TEST_F(ClaimSelectionTest, CarrierWithoutALimitAcceptsFiftyLines) {
  const std::int64_t claim = practice.AddClaim();
  practice.AddLines(claim, 51);

  EXPECT_TRUE(Run());

  const std::vector<std::int64_t> claims = SelectedClaims();
  ASSERT_THAT(claims, SizeIs(2));
  EXPECT_THAT(practice.LinesOfClaim(claims[0]), SizeIs(50));
  EXPECT_THAT(practice.LinesOfClaim(claims[1]), SizeIs(1));
}

// Exactly 50 lines is within the limit, so no split message comes before the verification
// question.
TEST_F(ClaimSelectionTest, ClaimAtItsLimitIsNotSplit) {
  practice.AddLines(practice.AddClaim(), 50);

  EXPECT_TRUE(Run());

  EXPECT_THAT(SelectedClaims(), SizeIs(1));
  EXPECT_THAT(ui.MessageTexts(), ElementsAre(std::string(kViewVerificationQuestion)));
}

// Lines are added out of date order. The split keeps the two earliest by Date From, whatever order
// they were added in, and moves the latest to the copy.
TEST_F(ClaimSelectionTest, SplitKeepsTheLinesThatCameFirstInServiceDateOrder) {
  practice.AddCarrier("CAR2", {{"EMC Max Transactions", std::int64_t{2}}});
  const std::int64_t claim = practice.AddClaim({{"Insurance Carrier 1", std::string("CAR2")}});
  const std::int64_t first = practice.AddLine(claim, {{"Date From", base::Date{2024, 3, 1}}});
  const std::int64_t last = practice.AddLine(claim, {{"Date From", base::Date{2024, 3, 3}}});
  const std::int64_t second = practice.AddLine(claim, {{"Date From", base::Date{2024, 3, 2}}});

  EXPECT_TRUE(Run());

  const std::vector<std::int64_t> claims = SelectedClaims();
  ASSERT_THAT(claims, SizeIs(2));
  EXPECT_THAT(practice.LinesOfClaim(claims[0]), ElementsAre(first, second));
  EXPECT_THAT(practice.LinesOfClaim(claims[1]), ElementsAre(last));
}

// Worked: the first claim has 3 counted lines against a limit of 2, so it splits 2 and 1. The
// second has the same 3 counted lines plus one its filter leaves out, so it splits the same way.
// That gives 4 claims in the run.
TEST_F(ClaimSelectionTest, OversizedClaimsInARowAreEachSplit) {
  practice.AddCarrier("CAR2", {{"EMC Max Transactions", std::int64_t{2}}});
  const Fields carrier{{"Insurance Carrier 1", std::string("CAR2")}};
  const std::int64_t first = practice.AddClaim(carrier);
  const std::int64_t second = practice.AddClaim(carrier);
  practice.AddLines(first, 3);
  // The second claim begins with a line the run's filter leaves out.
  practice.AddLine(second, {{"Insurance 1 Responsible", false}, {"Date From", base::Date{2024, 1, 1}}});
  practice.AddLines(second, 3);

  EXPECT_TRUE(Run());

  const std::vector<std::int64_t> claims = SelectedClaims();
  ASSERT_THAT(claims, SizeIs(4));
  EXPECT_THAT(practice.LinesOfClaim(first), SizeIs(2));
  EXPECT_THAT(practice.LinesOfClaim(second), SizeIs(3));  // the left-out line and two
  EXPECT_THAT(practice.LinesOfClaim(claims[2]), SizeIs(1));
  EXPECT_THAT(practice.LinesOfClaim(claims[3]), SizeIs(1));
}

// Three lines, but the one whose Insurance 1 Amount Paid is -100 does not count for the second
// payer. Two counted lines meet the limit of two, so no split happens.
TEST_F(ClaimSelectionTest, SecondaryRunCountsOnlyLinesThePrimaryLeftOpen) {
  practice.AddCarrier("CAR2", {{"EMC Max Transactions", std::int64_t{2}}});
  const std::int64_t claim = practice.AddClaim({{"EMC Receiver 2", std::string("RIR1")},
                                                {"Insurance Carrier 2", std::string("CAR2")},
                                                {"Secondary Billing Method", std::string("E")},
                                                {"Claim Status 2", std::string("1")}});
  const Fields paid{{"Insurance 1 Paid", true}, {"Insurance 2 Responsible", true}};
  practice.AddLine(claim, paid);
  Fields paid_in_full = paid;
  paid_in_full.emplace_back("Insurance 1 Amount Paid", -100.0);
  practice.AddLine(claim, paid_in_full);
  practice.AddLine(claim, paid);

  EXPECT_TRUE(Run(testing::SecondaryRun()));

  EXPECT_THAT(SelectedClaims(), SizeIs(1));
}

// The claim's receiver belongs to another program, so its 51 lines stay together even though they
// pass the default limit of 50.
TEST_F(ClaimSelectionTest, ClaimsOfAnotherProgramAreNotSplit) {
  practice.AddReceiver("NSF1", "NSFPROG");
  const std::int64_t claim = practice.AddClaim({{"EMC Receiver 1", std::string("NSF1")}});
  practice.AddLines(claim, 51);

  EXPECT_TRUE(Run());

  EXPECT_THAT(practice.LinesOfClaim(claim), SizeIs(51));
}

TEST_F(ClaimSelectionTest, TheSelectionLeavesTheRunCounterToTheRun) {
  practice.AddLine(practice.AddClaim());
  // The counter is changed through practice, and tblEMCReceiverX12 is then found on RIR1 again
  // before the run reads the receiver.
  practice.Update("qzecr", "PRIMARY", {std::string("RIR1")}, {{"Filename ID", std::int64_t{998}}});
  dm().tblEMCReceiverX12.FindKey({std::string("RIR1")});
  EXPECT_TRUE(Run());
  // A finished selection leaves Filename ID where it was; moving it on is not the selection's job.
  EXPECT_EQ(ReceiverField("Filename ID"), "998");
}

TEST_F(ClaimSelectionTest, ARunCounterOutsideItsRangeIsRefused) {
  practice.AddLine(practice.AddClaim());
  // One value below the range and one above it. Each is refused with a message naming that value.
  for (const std::int64_t counter : {std::int64_t{-4}, std::int64_t{1'000'000'000}}) {
    practice.Update("qzecr", "PRIMARY", {std::string("RIR1")}, {{"Filename ID", counter}});
    dm().tblEMCReceiverX12.FindKey({std::string("RIR1")});
    EXPECT_FALSE(RunAsScripted());
    EXPECT_TRUE(stop);
    ASSERT_FALSE(ui.messages().empty());
    // Messages pile up across both passes, so only the newest one belongs to this pass.
    EXPECT_EQ(ui.messages().back().text, FilenameIdRefusedMessage(counter));
    EXPECT_EQ(ui.messages().back().kind, base::MessageKind::kError);
  }
  // 0 and 999,999,999 are the ends of the accepted range.
  EXPECT_TRUE(FilenameIdUsable(0));
  EXPECT_TRUE(FilenameIdUsable(999'999'999));
}

// Worked report file name: Filename ID 6 and Unique_Submission_Number 12 give "712.TCH". That is
// the next counter, 7, followed by the submission number. The Yes then No answers view the report
// and then decline to continue.
TEST_F(ClaimSelectionTest, VerificationReportGetsTheRunAndTheLinesOfEachClaim) {
  const std::int64_t claim = practice.AddClaim();
  practice.AddLines(claim, 2);
  practice.AddLines(practice.AddClaim(), 3);
  practice.Update("qzecr", "PRIMARY", {std::string("RIR1")},
                  {{"Filename ID", std::int64_t{6}}, {"Unique_Submission_Number", std::int64_t{12}}});
  dm().tblEMCReceiverX12.FindKey({std::string("RIR1")});
  questions.SetAnswer("Provider", "DR1");
  with_report = true;
  ui.QueueAnswer(Answer::kYes);
  ui.QueueAnswer(Answer::kNo);  // do not go on

  EXPECT_FALSE(RunAsScripted());

  EXPECT_TRUE(stop);
  ASSERT_THAT(reports, SizeIs(1));
  const VerificationReportRequest& report = reports[0];
  EXPECT_EQ(report.program_prefix, "ANSI837");
  EXPECT_EQ(report.report_file_name, dm().PracticeFolder() + "/EMC/712.TCH");
  EXPECT_FALSE(report.run.rebill());
  EXPECT_FALSE(report.run.bills_second_policy());
  EXPECT_EQ(report.receiver_answer, "");
  // Ranges left unanswered read ALL. The Date Created range has only its upper end.
  EXPECT_EQ(report.ranges.chart_number, "Chart Number Range: ALL");
  EXPECT_EQ(report.ranges.date_created, "Date Created Range: -3/5/2024");
  EXPECT_EQ(report.ranges.billing_code, "Billing Code Range: ALL");
  EXPECT_EQ(report.ranges.provider, "Provider: DR1");
  EXPECT_EQ(report.ranges.insurance_carrier, "Insurance Carrier Range: ALL");
  EXPECT_EQ(lines_during_report, 2);  // tblTransaction followed the first claim
  // After the run returns, tblTransaction counts all five lines again, not just the first claim's.
  EXPECT_EQ(dm().tblTransaction.RecordCount(), 5);
  // A run that goes no further uses no run number.
  EXPECT_EQ(ReceiverField("Filename ID"), "6");
  EXPECT_THAT(ui.MessageTexts(), ElementsAre(std::string(kViewVerificationQuestion),
                                             std::string(kContinueTransmissionQuestion)));
}

// The report callback is empty here, so answering Yes to view it only shows the unavailable
// notice, and the second Yes continues the run.
TEST_F(ClaimSelectionTest, WithoutAReportTheRunSaysSoAndMayGoOn) {
  practice.AddLine(practice.AddClaim());
  ui.QueueAnswer(Answer::kYes);
  ui.QueueAnswer(Answer::kYes);

  EXPECT_TRUE(RunAsScripted());

  EXPECT_THAT(ui.MessageTexts(), ElementsAre(std::string(kViewVerificationQuestion),
                                             std::string(kVerificationReportUnavailable),
                                             std::string(kContinueTransmissionQuestion)));
}

// The submission number adds at most its first five digits. Empty, "0" and negative text add
// nothing. The filename counter after 999 comes back to 1.
TEST(RunFileNumberTest, AppendsTheFirstFiveDigitsOfTheSubmissionNumber) {
  EXPECT_EQ(RunFileNumber(7, ""), "7");
  EXPECT_EQ(RunFileNumber(7, "0"), "7");
  EXPECT_EQ(RunFileNumber(7, "12"), "712");
  EXPECT_EQ(RunFileNumber(7, "1234567"), "712345");
  EXPECT_EQ(RunFileNumber(7, "-12"), "7");
  EXPECT_EQ(NextFilenameId(998), 999);
  EXPECT_EQ(NextFilenameId(999), 1);
}

// Both ends give "A-B", no ends give ALL, only an upper end gives "-Z", and only a lower end gives
// the value with no dash. Provider text says no "Range".
TEST(RangeTextsTest, DescribesEachLimitOrAll) {
  std::vector<TReportQuestion> items(5);
  items[0].FieldName = "Chart Number";
  items[0].FromValue = "A";
  items[0].ToValue = "B";
  items[1].FieldName = "Date Created";
  items[2].FieldName = "Billing Code";
  items[2].ToValue = "Z";
  items[3].FieldName = "Provider";
  items[4].FieldName = "Insurance Carrier 2";
  items[4].FromValue = "MCR";

  const SelectionRangeTexts texts = RangeTexts(items);

  EXPECT_EQ(texts.chart_number, "Chart Number Range: A-B");
  EXPECT_EQ(texts.date_created, "Date Created Range: ALL");
  EXPECT_EQ(texts.billing_code, "Billing Code Range: -Z");
  EXPECT_EQ(texts.provider, "Provider: ALL");
  EXPECT_EQ(texts.insurance_carrier, "Insurance Carrier Range: MCR");
}

// --- Tests of single claims -------------------------------------------------

class ClaimTestsTest : public ClaimSelectionTest {
 protected:
  // ASSERT_TRUE inside a void helper returns only from the helper, so a failed find is reported,
  // but the calling test body goes on.
  void StandOnClaim(std::int64_t claim) {
    dm().tblClaim.SetIndexName("PRIMARY");
    ASSERT_TRUE(dm().tblClaim.FindKey({claim}));
  }
};

// The earlier line by Date From is added second, so landing on it shows that the check orders
// lines by date, not by the order they were added.
TEST_F(ClaimTestsTest, ClaimHasTransactionsPlacesTheLinesOnTheFirstLine) {
  const std::int64_t empty = practice.AddClaim();
  const std::int64_t claim = practice.AddClaim();
  const std::int64_t later = practice.AddLine(claim, {{"Date From", base::Date{2024, 3, 4}}});
  const std::int64_t earlier = practice.AddLine(claim, {{"Date From", base::Date{2024, 3, 1}}});
  dm().tblTransaction.SetIndexName("idxClaim");

  StandOnClaim(empty);
  EXPECT_FALSE(ClaimHasTransactions(dm()));
  StandOnClaim(claim);
  ASSERT_TRUE(ClaimHasTransactions(dm()));
  EXPECT_EQ(dm().tblTransaction.FieldByName("Entry Number").AsInteger(), earlier);
  EXPECT_EQ(CurrentTransactionClaimNumber(dm()), claim);
  EXPECT_EQ(CurrentClaimNumber(dm()), claim);
  // Makes sure the two lines really are different entries, so the position check above means
  // something.
  EXPECT_NE(later, earlier);
}

// The charge line counts as unpaid by payer 1. The "I" line carries an Insurance 1 Paid mark, and
// the later "H" line carries an Insurance 2 Paid mark.
TEST_F(ClaimTestsTest, ClaimUnpaidByPayerLooksAtChargeLinesOfThePayer) {
  const std::int64_t claim = practice.AddClaim();
  practice.AddLine(claim);
  practice.AddLine(claim, {{"Transaction Type", std::string("I")}, {"Insurance 1 Paid", true}});
  StandOnClaim(claim);
  EXPECT_TRUE(ClaimUnpaidByPayer(dm(), PolicySlot::kFirst));

  practice.AddLine(claim, {{"Transaction Type", std::string("H")}, {"Insurance 2 Paid", true}});
  EXPECT_TRUE(ClaimUnpaidByPayer(dm(), PolicySlot::kFirst));
  // After the "H" line paid by payer 2 is added, only the second payer's check changes.
  EXPECT_FALSE(ClaimUnpaidByPayer(dm(), PolicySlot::kSecond));
  // The range is gone again.
  EXPECT_EQ(dm().tblTransactionRebill.RecordCount(), 3);
}

// An Insurance 1 Amount Paid of -100 leaves nothing open for payer 2; adding a line with -80 opens
// the claim.
TEST_F(ClaimTestsTest, SecondaryClaimOpenNeedsAnUncoveredLineForTheSecondPayer) {
  const std::int64_t claim = practice.AddClaim();
  const Fields paid{{"Insurance 1 Paid", true}, {"Insurance 2 Responsible", true}};
  Fields covered = paid;
  covered.emplace_back("Insurance 1 Amount Paid", -100.0);
  practice.AddLine(claim, covered);
  StandOnClaim(claim);
  EXPECT_FALSE(SecondaryClaimOpen(dm()));

  Fields open = paid;
  open.emplace_back("Insurance 1 Amount Paid", -80.0);
  practice.AddLine(claim, open);
  EXPECT_TRUE(SecondaryClaimOpen(dm()));
}

TEST_F(ClaimTestsTest, RememberBilledEntryKeepsEveryLineInOrder) {
  const std::int64_t claim = practice.AddClaim();
  const std::vector<std::int64_t> lines = practice.AddLines(claim, 3);
  dm().tblTransaction.SetIndexName("IDXENTRYNUMBER");
  // Lines are visited in reverse entry order. The expected list shows that each call appends the
  // current line and nothing sorts them.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    ASSERT_TRUE(dm().tblTransaction.FindKey({*it}));
    RememberBilledEntry(dm());
  }
  EXPECT_THAT(dm().BilledEntryList, ElementsAre(lines[2], lines[1], lines[0]));
}

// --- Billing marks ----------------------------------------------------------

class BillingMarksTest : public ClaimSelectionTest {
 protected:
  // Every marking test needs a current print run, because marked lines are stamped with its Run
  // ID.
  void SetUp() override {
    practice.Add("QZPRN", {{"Run ID", std::string("RUN-1")}});
    dm().tblPrintRun.First();
  }

  void WantBillingNotes() {
    // The options row is edited through a separate table on the same connection. tblOptions is
    // then moved to First so the data module picks up the change.
    db::Table options(practice.connection());
    options.SetTableName("qzopt");
    options.Open();
    options.First();
    options.Edit();
    options.FieldByName("Create Billing Notes").SetBoolean(true);
    options.FieldByName("Billing Note Code").SetString("BILLED");
    options.Post();
    dm().tblOptions.First();
  }

  std::string Claim(std::int64_t claim, const std::string& field) {
    return practice.Read("qzcla", "PRIMARY", {claim}, field);
  }
  std::string Line(std::int64_t entry, const std::string& field) {
    return practice.Read("qztrn", "IDXENTRYNUMBER", {entry}, field);
  }
  // A logical of a line; an empty one is false.
  bool Flag(std::int64_t entry, const std::string& field) { return Line(entry, field) == "True"; }
  // Billing notes are the lines with Transaction Type "Z", so this counts every note in the
  // practice.
  int BillingNotes() { return practice.Count("qztrn", "Transaction Type", std::string("Z")); }
};

// The other claim only holds Batch Number 2 = 7. The billed claim then gets Batch Number 1 = 8,
// one past the largest batch seen in either slot.
TEST_F(BillingMarksTest, TwoLinesOfOneClaimMarkTheClaimOnceWithOneNote) {
  WantBillingNotes();
  practice.AddClaim({{"Batch Number 2", std::int64_t{7}}});
  const std::int64_t claim = practice.AddClaim();
  const std::vector<std::int64_t> lines = practice.AddLines(claim, 2);
  dm().BilledEntryList = lines;

  MarkClaimsBilled(dm(), PolicySlot::kFirst);

  for (const std::int64_t entry : lines) {
    EXPECT_TRUE(Flag(entry, "Billed to Insured 1"));
    EXPECT_FALSE(Flag(entry, "Billed to Insured 2"));
    EXPECT_EQ(Line(entry, "Primary_RunID"), "RUN-1");
  }
  EXPECT_EQ(Claim(claim, "Claim Status 1"), "2");
  EXPECT_EQ(Claim(claim, "Primary Billing Date"), "03/05/2024");
  EXPECT_EQ(Claim(claim, "Initial Billing Date 1"), "03/05/2024");
  EXPECT_EQ(Claim(claim, "Batch Number 1"), "8");
  EXPECT_EQ(Claim(claim, "Primary Submission Count"), "1");
  EXPECT_EQ(Claim(claim, "Claim Status 2"), "");
  ASSERT_EQ(BillingNotes(), 1);
  // The note is written as the next entry after the claim's last line.
  const std::int64_t note = lines.back() + 1;
  EXPECT_EQ(Line(note, "Description"), "Carrier CAR1 was billed");
  EXPECT_EQ(Line(note, "Claim Number"), std::to_string(claim));
  EXPECT_EQ(Line(note, "Chart Number"), "CH1");
  EXPECT_EQ(Line(note, "Procedure Code"), "BILLED");
  EXPECT_EQ(Line(note, "Attending Provider"), "DR1");
  EXPECT_EQ(Line(note, "Date From"), "03/05/2024");
  EXPECT_EQ(Line(note, "Insurance Category"), "A");
  EXPECT_EQ(Line(note, "Visit Total in Series"), "100");
  EXPECT_EQ(Line(note, "Units"), "1");
  EXPECT_EQ(Line(note, "Price Indicator"), "A");
  EXPECT_EQ(Line(note, "Documentation Type"), "T");
  // The list is emptied once its lines are marked.
  EXPECT_TRUE(dm().BilledEntryList.empty());
}

// With no batch numbers set, the run's batch is 1 for both claims. An existing Initial Billing
// Date 1 is kept, and the submission count 2 becomes 3.
TEST_F(BillingMarksTest, EachClaimOfTheRunGetsTheSameBatchAndItsOwnNote) {
  WantBillingNotes();
  practice.Update("qzins", "PRIMARY", {std::string("CAR1")},
                  {{"Name", std::string("A carrier with a very long name")}});
  const std::int64_t first = practice.AddClaim({{"Initial Billing Date 1", base::Date{2023, 1, 2}},
                                                {"Primary Submission Count", std::int64_t{2}}});
  const std::int64_t second = practice.AddClaim();
  dm().BilledEntryList = {practice.AddLine(first), practice.AddLine(second)};

  MarkClaimsBilled(dm(), PolicySlot::kFirst);

  EXPECT_EQ(Claim(first, "Batch Number 1"), "1");
  EXPECT_EQ(Claim(second, "Batch Number 1"), "1");
  EXPECT_EQ(Claim(first, "Initial Billing Date 1"), "01/02/2023");
  EXPECT_EQ(Claim(first, "Primary Submission Count"), "3");
  EXPECT_EQ(BillingNotes(), 2);
  // Worked: the carrier name is cut to its first 19 characters, "A carrier with a ve", before "
  // was billed" is added.
  EXPECT_EQ(practice.Count("qztrn", "Description", std::string("A carrier with a ve was billed")),
            2);
}

// A Medicare first carrier on a case marked Policy #2 Crossover Claim makes a primary marking also
// bill the second payer. The secondary run ID, status, batch, count and date are set too.
TEST_F(BillingMarksTest, MedicareCrossoverIsBilledToBothPayers) {
  practice.AddCarrier("MCR", {{"Type", std::string("Medicare")}});
  const std::int64_t crossover_case = practice.AddCase(
      "CH2", {{"Insurance Carrier #1", std::string("MCR")}, {"Policy #2 Crossover Claim", true}});
  const std::int64_t claim = practice.AddClaim({{"Chart Number", std::string("CH2")},
                                                {"Case Number", crossover_case},
                                                {"Insurance Carrier 1", std::string("MCR")},
                                                {"Insurance Carrier 2", std::string("CAR1")}});
  const std::int64_t line = practice.AddLine(claim);
  dm().BilledEntryList = {line};

  MarkClaimsBilled(dm(), PolicySlot::kFirst);

  EXPECT_TRUE(Flag(line, "Billed to Insured 1"));
  EXPECT_TRUE(Flag(line, "Billed to Insured 2"));
  EXPECT_EQ(Line(line, "Secondary_RunID"), "RUN-1");
  EXPECT_EQ(Claim(claim, "Claim Status 1"), "2");
  EXPECT_EQ(Claim(claim, "Claim Status 2"), "2");
  EXPECT_EQ(Claim(claim, "Batch Number 2"), "1");
  EXPECT_EQ(Claim(claim, "Secondary Submission Cnt"), "1");
  EXPECT_EQ(Claim(claim, "Initial Billing Date 2"), "03/05/2024");
}

// Marking for the second slot leaves every first-payer field as it was.
TEST_F(BillingMarksTest, SecondaryMarksTheSecondPayerOnly) {
  const std::int64_t claim = practice.AddClaim({{"Insurance Carrier 2", std::string("CAR1")}});
  const std::int64_t line = practice.AddLine(claim);
  dm().BilledEntryList = {line};

  MarkClaimsBilled(dm(), PolicySlot::kSecond);

  EXPECT_FALSE(Flag(line, "Billed to Insured 1"));
  EXPECT_TRUE(Flag(line, "Billed to Insured 2"));
  EXPECT_EQ(Claim(claim, "Claim Status 1"), "1");
  EXPECT_EQ(Claim(claim, "Claim Status 2"), "2");
  EXPECT_EQ(Claim(claim, "Secondary Billing Date"), "03/05/2024");
}

// 12345 matches no line, and the orphan names claim 999, which does not exist. Both are skipped
// without stopping the marking of the real line.
TEST_F(BillingMarksTest, MissingLinesAndClaimsArePassedOver) {
  const std::int64_t claim = practice.AddClaim();
  const std::int64_t line = practice.AddLine(claim);
  const std::int64_t orphan = practice.AddLine(claim, {{"Claim Number", std::int64_t{999}}});
  dm().BilledEntryList = {12345, orphan, line};

  MarkClaimsBilled(dm(), PolicySlot::kFirst);

  EXPECT_FALSE(Flag(orphan, "Billed to Insured 1"));
  EXPECT_TRUE(Flag(line, "Billed to Insured 1"));
  EXPECT_EQ(Claim(claim, "Claim Status 1"), "2");
}

// Three lines on two claims. Six stamps succeed, so the first claim's marks are written; the
// seventh, for the second claim, throws.
TEST_F(BillingMarksTest, FailurePartWayLeavesNothingMarked) {
  WantBillingNotes();
  const std::int64_t first = practice.AddClaim();
  const std::int64_t second = practice.AddClaim();
  const std::vector<std::int64_t> lines = {practice.AddLine(first), practice.AddLine(first),
                                           practice.AddLine(second)};
  dm().BilledEntryList = lines;
  // The clock that stamps records fails once the first claim is marked and
  // the second one's line is being written.
  int stamps = 0;
  practice.connection().SetClock([&stamps]() -> base::DateTime {
    if (++stamps > 6) throw std::runtime_error("disk full");
    return ClaimPractice::StartTime();
  });

  EXPECT_THROW(MarkClaimsBilled(dm(), PolicySlot::kFirst), std::runtime_error);

  // Shows the throw came from the clock, after more than six stamps.
  EXPECT_GT(stamps, 6);
  practice.connection().SetClock([] { return ClaimPractice::StartTime(); });
  for (const std::int64_t entry : lines) EXPECT_FALSE(Flag(entry, "Billed to Insured 1"));
  EXPECT_EQ(Claim(first, "Claim Status 1"), "1");
  EXPECT_EQ(Claim(second, "Claim Status 1"), "1");
  EXPECT_EQ(BillingNotes(), 0);
  // The list survives the failure, so the same call can be repeated.
  EXPECT_EQ(dm().BilledEntryList, lines);
  // The data sets are usable again.
  MarkClaimsBilled(dm(), PolicySlot::kFirst);
  EXPECT_EQ(Claim(second, "Claim Status 1"), "2");
}

// The run journal names the billed payer in text; text that names neither
// is refused rather than read as one of them.
TEST(PayerModeTest, NamesTheBilledPolicyAndRefusesAnyOtherText) {
  EXPECT_EQ(PayerModeOf(PolicySlot::kFirst), "PRI");
  EXPECT_EQ(PayerModeOf(PolicySlot::kSecond), "SEC");
  EXPECT_EQ(PolicySlotOfPayerMode("PRI"), PolicySlot::kFirst);
  EXPECT_EQ(PolicySlotOfPayerMode("SEC"), PolicySlot::kSecond);
  for (const char* text : {"TER", "", "pri", "SEC "}) {
    EXPECT_THROW(PolicySlotOfPayerMode(text), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace emc::db
