// The claim commands over a small practice: select, build, the claim-file
// dialog, the send-later seam, RenameClaimsFile and what happens without a
// transmission session; the rebill dialog's days box.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "app/claim_run.h"
#include "base/rebill_dialog.h"
#include "comm/rename_claims_file.h"
#include "base/scripted_claim_dialogs.h"
#include "practice_db/run_tables.h"
#include "practice_db/scripted_selection_questions.h"
#include "tests/support/case_name.h"
#include "tests/support/file_text.h"
#include "tests/support/billing_practice.h"
#include "x12_837/claim_file_conversion.h"

namespace emc::app {
namespace {

namespace fs = std::filesystem;
using testing::BillingPractice;

std::string S(const char* text) { return text; }

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& t : texts) {
    if (t == text) return true;
  }
  return false;
}

// What a service line needs to pass the check before sending: units, a
// place of service and a diagnosis pointer.
const testing::Fields kCompleteLine = {
    {"Units", 1.0}, {"Place of Service", S("11")}, {"Diagnosis 1", true}};

class ClaimRunTest : public ::testing::Test {
 protected:
  ClaimRunTest() {
    p.ui.SetAnswerYesToEverything(true);
    claim = p.AddBillableClaim();
    p.AddLines(claim, 2, kCompleteLine);
  }

  // The claim commands with the windows of the test; hooks as the test set
  // them in `windows` before.
  ClaimCommands& Commands() {
    if (!commands_) {
      commands_.emplace(ClaimRunEnvironment{p.ui, p.clock(), p.dm(), "RIR1", "RIR1",
                                            p.emc_folder(), "RIR1.xmt", false},
                        windows);
    }
    return *commands_;
  }

  void SetReceiver(const testing::Fields& fields) {
    p.Update("qzecr", "PRIMARY", {S("RIR1")}, fields);
    p.dm().tblEMCReceiverX12.FindKey({S("RIR1")});
  }

  std::string ClaimStatus1() {
    return p.Read("qzcla", "PRIMARY", {claim}, "Claim Status 1");
  }

  BillingPractice p;
  std::int64_t claim = 0;
  db::ScriptedSelectionQuestions questions{p.ui, p.clock()};
  base::ScriptedClaimFileDialog claim_file_dialog;
  base::ScriptedRebillDialog rebill_dialog{p.ui};
  ClaimRunWindows windows{questions, claim_file_dialog, rebill_dialog};
  std::vector<db::PolicySlot> transmitted;

 private:
  std::optional<ClaimCommands> commands_;
};

// A file a receiver would reject is never sent: the run checks it first,
// shows the findings and keeps no file. A finding of the practice's values
// names the patient and the claim.
TEST_F(ClaimRunTest, AFileThatFailsItsCheckIsNeitherKeptNorSent) {
  // A line without units, place of service and diagnosis pointer.
  const std::int64_t number = p.AddBillableClaim();
  p.AddLines(number, 1);
  windows.transmit = [&](db::PolicySlot billed, std::int64_t) { transmitted.push_back(billed); };
  Commands().btnSendNowClick();

  EXPECT_TRUE(transmitted.empty());
  EXPECT_FALSE(fs::exists(p.working_file()));
  EXPECT_FALSE(fs::exists(p.emc_folder() / "RIR1.XMT"));
  EXPECT_FALSE(Commands().claim_file_dialog()->ClaimFileCreated);
  EXPECT_EQ(Commands().claim_file_dialog()->lbStatus, "No transmission file was created.");
  const std::string stop = "Patient CH1, claim " + std::to_string(number) +
                           ", claim (loop 2300): CLM05-1 is required but empty, creation halted.";
  bool shown = false;
  for (const auto& message : p.ui.messages()) {
    if (message.text == stop) {
      shown = true;
      EXPECT_EQ(message.kind, base::MessageKind::kError);
    }
  }
  EXPECT_TRUE(shown) << ::testing::PrintToString(p.ui.MessageTexts());
}

TEST_F(ClaimRunTest, PrimaryRunPreparesTheFileToSend) {
  windows.transmit = [&](db::PolicySlot billed, std::int64_t) { transmitted.push_back(billed); };
  Commands().btnSendNowClick();

  // The selection advanced "Filename ID" from 7 to 8 for this run.
  const fs::path match = p.emc_folder() / "8.TCH";
  const fs::path send = p.emc_folder() / "RIR1.XMT";
  EXPECT_EQ(Commands().prepared().match_file, match);
  EXPECT_EQ(Commands().prepared().send_file, send);
  ASSERT_TRUE(fs::exists(match));
  EXPECT_FALSE(fs::exists(p.working_file()));
  const std::string match_text = testing::ReadFile(match);
  EXPECT_EQ(match_text.rfind("CONTROL HDR         \fISA*", 0), 0u);
  EXPECT_NE(match_text.find("*000000008*1*P*:\r\n"), std::string::npos);
  EXPECT_EQ(testing::ReadFile(send), x12::SendFileText(match_text));
  EXPECT_EQ(testing::ReadFile(send).find_first_of("\r\n\f"), std::string::npos);
  EXPECT_EQ(transmitted, std::vector{db::PolicySlot::kFirst});
  EXPECT_TRUE(Commands().claim_file_dialog()->ClaimFileCreated);
  EXPECT_FALSE(Commands().stop());
  // Only the session marks claims as billed.
  EXPECT_EQ(ClaimStatus1(), "1");
}

TEST_F(ClaimRunTest, WithoutASessionTheRunEndsWithTheFileToSend) {
  Commands().btnSendNowClick();
  EXPECT_TRUE(fs::exists(p.emc_folder() / "RIR1.XMT"));
  EXPECT_EQ(ClaimStatus1(), "1");
  EXPECT_FALSE(Contains(p.ui.MessageTexts(),
                        "Claims successfully created as " + (p.emc_folder() / "RIR1.XMT").string()));
}

TEST_F(ClaimRunTest, NoTransferReceiverIsMarkedAsSentAtOnce) {
  SetReceiver({{"Dialing Suffix", S("NOTRANSFER")}});
  fs::create_directories(p.emc_folder());
  testing::WriteFile(p.emc_folder() / "GPNT.XMT", "previous");
  Commands().btnSendNowClick();

  EXPECT_EQ(ClaimStatus1(), "2");
  EXPECT_EQ(testing::ReadFile(p.emc_folder() / "GPNT1.OLD"), "previous");
  EXPECT_FALSE(fs::exists(p.emc_folder() / "GPNT.XMT"));
  // The file itself is the delivery: it is not archived.
  EXPECT_TRUE(fs::exists(p.emc_folder() / "RIR1.XMT"));
  EXPECT_TRUE(Contains(p.ui.MessageTexts(),
                       "Claims successfully created as " + (p.emc_folder() / "RIR1.XMT").string()));
}

TEST_F(ClaimRunTest, CancellingTheClaimFileDialogNeitherRenamesNorSends) {
  windows.transmit = [&](db::PolicySlot billed, std::int64_t) { transmitted.push_back(billed); };
  claim_file_dialog.SetChoice(base::ScriptedClaimFileDialog::Choice::kCancel);
  Commands().btnSendNowClick();

  EXPECT_EQ(claim_file_dialog.times_shown(), 1);
  EXPECT_TRUE(fs::exists(p.working_file()));
  EXPECT_FALSE(fs::exists(p.emc_folder() / "RIR1.XMT"));
  EXPECT_FALSE(fs::exists(p.emc_folder() / "8.TCH"));
  EXPECT_TRUE(transmitted.empty());
  EXPECT_TRUE(Commands().prepared().send_file.empty());
}

TEST_F(ClaimRunTest, AvailityReceiverCannotSendLater) {
  windows.send_later = [] { return true; };
  SetReceiver({{"Dialing Suffix", S("AVAILITY")}});
  claim_file_dialog.SetChoice(base::ScriptedClaimFileDialog::Choice::kSendLater);
  Commands().btnSendNowClick();
  EXPECT_FALSE(claim_file_dialog.send_later_was_enabled());
  EXPECT_FALSE(Commands().claim_file_dialog()->SendLater);
}

TEST_F(ClaimRunTest, SendLaterWaitsThenSends) {
  int waited = 0;
  int restored = 0;
  windows.send_later = [&] { return ++waited > 0; };
  windows.restore_main_window = [&] { ++restored; };
  windows.transmit = [&](db::PolicySlot billed, std::int64_t) { transmitted.push_back(billed); };
  claim_file_dialog.SetChoice(base::ScriptedClaimFileDialog::Choice::kSendLater);
  Commands().btnSendNowClick();
  EXPECT_TRUE(claim_file_dialog.send_later_was_enabled());
  EXPECT_EQ(waited, 1);
  EXPECT_EQ(restored, 1);
  EXPECT_EQ(transmitted, std::vector{db::PolicySlot::kFirst});
}

TEST_F(ClaimRunTest, CancelledSendLaterKeepsTheWorkingFile) {
  int restored = 0;
  windows.send_later = [] { return false; };
  windows.restore_main_window = [&] { ++restored; };
  claim_file_dialog.SetChoice(base::ScriptedClaimFileDialog::Choice::kSendLater);
  Commands().btnSendNowClick();
  EXPECT_FALSE(Commands().claim_file_dialog()->ClaimFileCreated);
  EXPECT_TRUE(fs::exists(p.working_file()));
  EXPECT_FALSE(fs::exists(p.emc_folder() / "RIR1.XMT"));
  EXPECT_EQ(restored, 0);
}

TEST_F(ClaimRunTest, WithoutASendLaterWindowOnlyNowCanBeChosen) {
  claim_file_dialog.SetChoice(base::ScriptedClaimFileDialog::Choice::kSendLater);
  Commands().btnSendNowClick();
  EXPECT_FALSE(claim_file_dialog.send_later_was_enabled());
  EXPECT_TRUE(fs::exists(p.emc_folder() / "RIR1.XMT"));
}

TEST_F(ClaimRunTest, FailedBuildStillShowsTheDialogOfAPrimaryRun) {
  p.AddLines(p.AddBillableClaim({{"Diagnosis Code 1", S("999.99")}}), 1);
  windows.transmit = [&](db::PolicySlot billed, std::int64_t) { transmitted.push_back(billed); };
  Commands().btnSendNowClick();
  EXPECT_TRUE(Commands().stop());
  EXPECT_EQ(claim_file_dialog.times_shown(), 1);
  EXPECT_EQ(claim_file_dialog.status_shown(), "No transmission file was created.");
  EXPECT_FALSE(fs::exists(p.working_file()));
  EXPECT_TRUE(transmitted.empty());
}

TEST_F(ClaimRunTest, CancelledQuestionsEndTheRun) {
  questions.SetCancel(true);
  Commands().btnSendNowClick();
  EXPECT_TRUE(Commands().stop());
  EXPECT_EQ(claim_file_dialog.times_shown(), 0);
  EXPECT_FALSE(fs::exists(p.working_file()));
}

TEST_F(ClaimRunTest, SecondaryCommandGoesThroughTheTracker) {
  int shown = 0;
  windows.remittance_tracker = [&] {
    ++shown;
    // The tracker sees every claim of the practice.
    EXPECT_FALSE(p.dm().tblClaim.filtered());
    EXPECT_EQ(p.dm().tblClaim.index_name(), "PRIMARY");
    return false;
  };
  Commands().btnSecondaryClick();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(questions.times_asked(), 0);
  EXPECT_TRUE(base::EqualsIgnoringCase(p.dm().tblClaim.index_name(), "IDXRECEIVER1PROVIDER"));
}

// A claim billed to the secondary payer 60 days ago, whose primary payer
// paid part of its line.
std::int64_t AddBilledSecondaryClaim(BillingPractice& p) {
  // The primary payer and the policy the 2320 to 2430 loops name.
  p.AddCarrier("CAR0", {{"EMC Payor Number", S("PAY00")}});
  p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}}, {{"Policy Number #1", S("POL1")}});
  const base::Date billed = base::Date::FromSerialDay(BillingPractice::StartTime().date.SerialDay() - 60);
  const std::int64_t claim = p.AddBillableClaim({{"EMC Receiver 2", S("RIR1")},
                                                 {"Insurance Carrier 1", S("CAR0")},
                                                 {"Insurance Carrier 2", S("CAR1")},
                                                 {"Secondary Billing Method", S("E")},
                                                 {"Claim Status 1", S("2")},
                                                 {"Claim Status 2", S("2")},
                                                 {"Secondary Billing Date", billed}});
  const std::int64_t line = p.AddLine(claim, {{"Insurance 1 Paid", true},
                                              {"Insurance 2 Responsible", true},
                                              {"Insurance 1 Amount Paid", -60.0},
                                              {"Units", 1.0},
                                              {"Place of Service", S("11")},
                                              {"Diagnosis 1", true}});
  // The primary payer's remittance: what the secondary claim reports.
  p.Add("qzERC", {{"Claim Number", claim},
                  {"Chart Number", S("CH1")},
                  {"Adjudication Date", billed},
                  {"Payer Amount Paid", 60.0}});
  p.Add("qzERT", {{"Entry Number", line},
                  {"Claim Number", claim},
                  {"Chart Number", S("CH1")},
                  {"Group Code", S("CO")},
                  {"Reason Code 1", S("45")},
                  {"Amount 1", 40.0}});
  return claim;
}

TEST_F(ClaimRunTest, SecondaryRebillSendsBilledSecondaryClaims) {
  const std::int64_t secondary = AddBilledSecondaryClaim(p);
  windows.transmit = [&](db::PolicySlot billed, std::int64_t) { transmitted.push_back(billed); };
  rebill_dialog.SetDaysOld("30");
  rebill_dialog.SetSecondary(true);
  Commands().RebillClaimsClick();

  EXPECT_NE(p.dm().tblClaim.filter().find("Claim Status 2 = \"2\""), std::string::npos);
  EXPECT_EQ(p.dm().BilledEntryList, p.LinesOfClaim(secondary));
  EXPECT_TRUE(Commands().claim_file_dialog()->rebill);
  EXPECT_EQ(Commands().claim_file_dialog()->rebill_days, 30);
  std::string shown;
  for (const std::string& text : p.ui.MessageTexts()) shown += text + "\n";
  EXPECT_EQ(transmitted, std::vector{db::PolicySlot::kSecond}) << shown;
}

TEST_F(ClaimRunTest, RebillDaysThatAreNoNumberEndTheCommand) {
  rebill_dialog.SetDaysOld("abc");
  Commands().RebillClaimsClick();
  EXPECT_EQ(p.ui.MessageTexts(), std::vector<std::string>{"You must enter a numeric value."});
  EXPECT_EQ(questions.times_asked(), 0);
  EXPECT_EQ(Commands().claim_file_dialog(), nullptr);
}

TEST_F(ClaimRunTest, RebillWithoutClaimsShowsNoDialog) {
  rebill_dialog.SetDaysOld("999");
  Commands().RebillClaimsClick();
  EXPECT_EQ(claim_file_dialog.times_shown(), 0);
  EXPECT_FALSE(fs::exists(p.emc_folder() / "RIR1.XMT"));
}

TEST_F(ClaimRunTest, AMissingWorkingFileIsShownAsAnError) {
  claim_file_dialog.SetChoice(base::ScriptedClaimFileDialog::Choice::kSendNow);
  windows.transmit = [&](db::PolicySlot billed, std::int64_t) { transmitted.push_back(billed); };
  // Another workstation's run took the working file away after the build.
  windows.send_later = [&] {
    fs::remove(p.working_file());
    return true;
  };
  claim_file_dialog.SetChoice(base::ScriptedClaimFileDialog::Choice::kSendLater);
  Commands().btnSendNowClick();
  EXPECT_TRUE(transmitted.empty());
  ASSERT_FALSE(p.ui.messages().empty());
  EXPECT_EQ(p.ui.messages().back().kind, base::MessageKind::kError);
  EXPECT_NE(p.ui.messages().back().text.find("ANSI.XMT"), std::string::npos);
}

TEST_F(ClaimRunTest, ARunThatMakesNoFileGivesItsNumberBack) {
  claim_file_dialog.SetChoice(base::ScriptedClaimFileDialog::Choice::kCancel);
  Commands().btnSendNowClick();
  EXPECT_EQ(p.Read("qzecr", "PRIMARY", {S("RIR1")}, "Filename ID"), "7");
  EXPECT_FALSE(Commands().failed());

  // The next run that makes its file has the number.
  claim_file_dialog.SetChoice(base::ScriptedClaimFileDialog::Choice::kSendNow);
  Commands().btnSendNowClick();
  EXPECT_EQ(Commands().prepared().match_file, p.emc_folder() / "8.TCH");
}

TEST_F(ClaimRunTest, LinesOfAnEarlierBuildAreNotMarkedWithThisFile) {
  SetReceiver({{"Dialing Suffix", S("NOTRANSFER")}});
  const std::int64_t other = p.AddBillableClaim({{"Primary Billing Method", S("P")}});
  p.dm().BilledEntryList = p.AddLines(other, 1);  // left by a build that failed
  Commands().btnSendNowClick();
  EXPECT_EQ(ClaimStatus1(), "2");
  EXPECT_EQ(p.Read("qzcla", "PRIMARY", {other}, "Claim Status 1"), "1");
}

// The journal reads a run's lines back a part at a time as it marks them:
// every line of a file of many lines is marked, the claims split from one.
TEST_F(ClaimRunTest, EveryLineOfALargeFileIsMarked) {
  SetReceiver({{"Dialing Suffix", S("NOTRANSFER")}});
  p.AddLines(claim, 1200, kCompleteLine);
  Commands().btnSendNowClick();
  EXPECT_FALSE(Commands().failed());
  EXPECT_EQ(p.Count("qztrn", "Billed to Insured 1", true), 1202);
  EXPECT_EQ(ClaimStatus1(), "2");
}

// An earlier version kept the lines of a run in the run's journal record,
// joined by commas. A practice that it left with a run sent and part marked
// is finished as any other: the rest of its lines are marked, and only they.
TEST_F(ClaimRunTest, ARunAnEarlierVersionLeftPartMarkedIsFinished) {
  const std::int64_t earlier = p.AddBillableClaim();
  const std::vector<std::int64_t> lines = p.AddLines(earlier, 3, kCompleteLine);
  p.connection().CreateTable(db::RunJournalTableDef());
  p.Add(db::kRunJournalTable,
        {{"Receiver", S("RIR1")},
         {"Run Number", std::int64_t{7}},
         {"Previous Filename ID", std::int64_t{6}},
         {"Mode", S("PRI")},
         {"State", S("SENT")},
         {"Match File", (p.emc_folder() / "7.TCH").string()},
         {"Send File", (p.emc_folder() / "RIR1.XMT").string()},
         {"Entries", std::to_string(lines[0]) + "," + std::to_string(lines[1]) + "," +
                         std::to_string(lines[2])},
         {"Marked", std::int64_t{1}},
         {"Batch Number", std::int64_t{0}},
         {"Started", p.clock().Now()},
         {"Changed", p.clock().Now()}});

  Commands().btnSendNowClick();

  EXPECT_TRUE(Contains(p.ui.MessageTexts(),
                       "Claim run 7 was sent as " + (p.emc_folder() / "RIR1.XMT").string() +
                           ", but 2 of its 3 lines are not marked as billed yet.\nMark them now?"));
  const auto billed = [&](std::int64_t entry) {
    return p.Read("qztrn", "IDXENTRYNUMBER", {entry}, "Billed to Insured 1");
  };
  EXPECT_NE(billed(lines[0]), "True");
  EXPECT_EQ(billed(lines[1]), "True");
  EXPECT_EQ(billed(lines[2]), "True");
  EXPECT_EQ(p.Read(db::kRunJournalTable, "PRIMARY", {std::int64_t{1}}, "State"), "MARKED");
  EXPECT_FALSE(Commands().failed());
}

TEST_F(ClaimRunTest, AFileNotSentIsOfferedBeforeANewRun) {
  Commands().btnSendNowClick();  // no session: the file waits
  ASSERT_TRUE(fs::exists(p.emc_folder() / "RIR1.XMT"));
  const std::string waiting = testing::ReadFile(p.emc_folder() / "RIR1.XMT");

  p.ui.QueueAnswer(base::Answer::kCancel);  // keep it
  Commands().btnSendNowClick();
  EXPECT_EQ(p.ui.messages()[p.ui.messages().size() - 2].buttons, base::Buttons::kYesNoCancel);
  EXPECT_EQ(Commands().prepared().send_file, p.emc_folder() / "RIR1.XMT");
  EXPECT_EQ(testing::ReadFile(p.emc_folder() / "RIR1.XMT"), waiting);
  EXPECT_EQ(p.Read("qzecr", "PRIMARY", {S("RIR1")}, "Filename ID"), "8");

  p.ui.QueueAnswer(base::Answer::kNo);  // drop it: its claims make a new file
  Commands().btnSendNowClick();
  EXPECT_EQ(Commands().prepared().match_file, p.emc_folder() / "9.TCH");
}

TEST_F(ClaimRunTest, AnotherRunHoldingTheLeaseEndsTheCommand) {
  const db::LeaseHolder elsewhere{"another-workstation", 4711, "1", "pat", p.clock().Now()};
  ASSERT_TRUE(db::TakeRunLease(p.dm().AdsConnection(), elsewhere).taken);
  Commands().btnSendNowClick();
  EXPECT_TRUE(Commands().failed());
  EXPECT_EQ(p.ui.MessageTexts(), std::vector<std::string>{RunInProgressMessage(elsewhere)});
  EXPECT_EQ(questions.times_asked(), 0);
}

// The days box of the rebill dialog.
struct DaysCase {
  const char* name;
  const char* text;
  std::optional<int> days;  // nullopt: refused
};

class RebillDaysTest : public ::testing::TestWithParam<DaysCase> {};

TEST_P(RebillDaysTest, OkTakesOnlyWholeNumbers) {
  base::ScriptedUserInterface ui;
  base::TformRebill dialog;
  dialog.DaysOld = GetParam().text;
  dialog.primary_checked = false;
  const bool closed = dialog.OkClick(ui);
  ASSERT_EQ(closed, GetParam().days.has_value());
  if (closed) {
    EXPECT_EQ(dialog.days, *GetParam().days);
    EXPECT_FALSE(dialog.primary);
    EXPECT_TRUE(ui.messages().empty());
  } else {
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "You must enter a numeric value.");
    EXPECT_EQ(ui.messages()[0].kind, base::MessageKind::kError);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, RebillDaysTest,
                         ::testing::Values(DaysCase{"Letters", "abc", std::nullopt},
                                           DaysCase{"Empty", "", std::nullopt},
                                           DaysCase{"LeadingBlank", " 5", std::nullopt},
                                           DaysCase{"Fraction", "1.5", std::nullopt},
                                           DaysCase{"TwoSigns", "--5", std::nullopt},
                                           DaysCase{"ThreeDigits", "999", 999},
                                           DaysCase{"Zero", "0", 0},
                                           DaysCase{"LeadingZero", "030", 30},
                                           DaysCase{"Minus", "-5", -5}, DaysCase{"Plus", "+7", 7}),
                         testing::ByCaseName());

TEST(RebillDialogTest, CancelPutsTheDaysBackToZero) {
  base::TformRebill dialog;
  dialog.DaysOld = "45";
  dialog.days = 45;
  dialog.CancelClick();
  EXPECT_EQ(dialog.DaysOld, "0");
  EXPECT_EQ(dialog.days, 0);
}

TEST(ClaimFileDialogTest, OkTakesTheSendChoice) {
  base::TformANSIMain dialog;
  EXPECT_EQ(dialog.lbStatus, "Claims file created successfully.");
  dialog.send_later_checked = true;
  EXPECT_EQ(dialog.OkClick(), base::DialogResult::kOk);
  EXPECT_TRUE(dialog.SendLater);
}

TEST(ClaimFileDialogTest, WithoutAFileOkAnswersCancel) {
  base::TformANSIMain dialog;
  dialog.ClaimFileCreated = true;
  dialog.NoFileCreated();
  EXPECT_EQ(dialog.lbStatus, "No transmission file was created.");
  EXPECT_FALSE(dialog.send_now_enabled);
  EXPECT_FALSE(dialog.send_later_enabled);
  EXPECT_FALSE(dialog.ClaimFileCreated);
  EXPECT_EQ(dialog.OkClick(), base::DialogResult::kCancel);
}

// RenameClaimsFile on its own.
struct MatchNameCase {
  std::int64_t filename_id;
  const char* unique_submission_number;
  const char* name;
};

class MatchFileNameTest : public ::testing::TestWithParam<MatchNameCase> {};

TEST_P(MatchFileNameTest, FollowsTheControlNumber) {
  EXPECT_EQ(comm::MatchFileName(GetParam().filename_id, GetParam().unique_submission_number),
            GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Numbers, MatchFileNameTest,
                         ::testing::Values(MatchNameCase{7, "", "7.TCH"},
                                           MatchNameCase{7, "0", "7.TCH"},
                                           MatchNameCase{7, "12", "712.TCH"},
                                           MatchNameCase{7, "1234567", "712345.TCH"},
                                           MatchNameCase{999, "00000", "999.TCH"}),
                         [](const ::testing::TestParamInfo<MatchNameCase>& info) {
                           return "File" + std::to_string(info.param.filename_id) + "Submission" +
                                  testing::NameFrom(info.param.unique_submission_number);
                         });

class RenameClaimsFileTest : public ::testing::Test {
 protected:
  RenameClaimsFileTest() {
    fs::create_directories(emc);
    testing::WriteFile(emc / "ANSI.XMT",
              "Control Hdr         \fISA*00*x\r\n"
              "Loop2300   CH1 \fCLM*ch1*10\r\n"
              "no label line\r\n");
  }
  void SetReceiver(const testing::Fields& fields) {
    p.Update("qzecr", "PRIMARY", {S("RIR1")}, fields);
    p.dm().tblEMCReceiverX12.FindKey({S("RIR1")});
  }
  comm::PreparedClaimsFile Rename() { return comm::RenameClaimsFile(emc, "RIR1", p.dm().tblEMCReceiverX12); }

  BillingPractice p;
  const fs::path emc = p.emc_folder();
};

TEST_F(RenameClaimsFileTest, MakesTheMatchFileAndTheFileToSend) {
  SetReceiver({{"Unique_Submission_Number", std::int64_t{12}}});
  testing::WriteFile(emc / "rir1.xmt", "stale file of another spelling");
  const comm::PreparedClaimsFile prepared = Rename();
  EXPECT_EQ(prepared.match_file, emc / "712.TCH");
  EXPECT_EQ(testing::ReadFile(emc / "712.TCH"),
            "CONTROL HDR         \fISA*00*X\r\n"
            "LOOP2300   CH1 \fCLM*CH1*10\r\n"
            "NO LABEL LINE\r\n");
  EXPECT_EQ(testing::ReadFile(emc / "RIR1.XMT"), "ISA*00*X~CLM*CH1*10~");
  EXPECT_FALSE(fs::exists(emc / "ANSI.XMT"));
  EXPECT_FALSE(fs::exists(emc / "rir1.xmt"));
}

TEST_F(RenameClaimsFileTest, AvailityKeepsThePreviousDelivery) {
  SetReceiver({{"Dialing Suffix", S("AVAILITY")}});
  testing::WriteFile(emc / "AVAILITY.XMT", "last delivery");
  testing::WriteFile(emc / "AVAILITY1.OLD", "older");
  Rename();
  EXPECT_EQ(testing::ReadFile(emc / "AVAILITY1.OLD"), "last delivery");
  EXPECT_FALSE(fs::exists(emc / "AVAILITY.XMT"));
  EXPECT_TRUE(fs::exists(emc / "RIR1.XMT"));
}

TEST_F(RenameClaimsFileTest, OtherSuffixesRenameNothing) {
  SetReceiver({{"Dialing Suffix", S("notransfer")}});
  testing::WriteFile(emc / "GPNT.XMT", "kept");
  Rename();
  EXPECT_EQ(testing::ReadFile(emc / "GPNT.XMT"), "kept");
}

TEST_F(RenameClaimsFileTest, MissingWorkingFileThrows) {
  fs::remove(emc / "ANSI.XMT");
  EXPECT_THROW(Rename(), std::system_error);
  EXPECT_FALSE(fs::exists(emc / "RIR1.XMT"));
}

}  // namespace
}  // namespace emc::app
