// The return files against the demo practice: the answers to the claim
// file the program writes, and the primary payers' remittance of the
// claims ready for the secondary payer (emctool make-835), compared with
// what the secondary claim file carries and with the remittance rows the
// demo practice stores for the claims whose remittance it received.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/claim_run.h"
#include "base/scripted_claim_dialogs.h"
#include "base/scripted_ui.h"
#include "practice_db/demo_practice.h"
#include "practice_db/new_practice.h"
#include "practice_db/practice_data.h"
#include "practice_db/scripted_selection_questions.h"
#include "practice_db/security_settings.h"
#include "remittance/headless_tracker.h"
#include "tests/support/claim_practice.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/x12_return_checks.h"
#include "tools/x12_returns/practice_remittance.h"
#include "tools/x12_returns/return_files.h"

namespace emc::tools {
namespace {

using ::testing::IsEmpty;
using testing::ElementOf;
using testing::X12Segment;
using testing::X12Segments;

// The number of demo claims. The first test expects the primary claim file to carry exactly this
// many CLM segments.
constexpr int kDemoClaims = 60;

// A file that cannot be opened reads as an empty string. Callers then assert that the text is not
// empty.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Joins the findings one per line, for failure messages.
std::string Joined(const std::vector<std::string>& findings) {
  std::string text;
  for (const std::string& finding : findings) text += finding + "\n";
  return text;
}

// A service line as a claim file or a remittance advice names it.
struct LineAmounts {
  std::string chart;   // CLM01, CLP01
  std::string charge;  // SV102, SVC02
  std::string paid;    // SVD02, SVC03
  // The defaulted comparison checks all three fields, so two maps of lines are equal only when
  // chart, charge and paid all agree for every entry.
  bool operator==(const LineAmounts&) const = default;
};

// Lets gtest print line values and maps of them when an expectation fails.
std::ostream& operator<<(std::ostream& out, const LineAmounts& line) {
  return out << line.chart << " " << line.charge << "/" << line.paid;
}

// Each test builds its own demo practice in a fresh scratch folder, opened for the RIR1 receiver.
class DemoReturnsTest : public ::testing::Test {
 protected:
  DemoReturnsTest() {
    connection_ = db::CreatePractice(folder_.Sub("practice"), db::SecuritySettings{});
    // Fills the new practice with kDemoClaims demo claims before any test sends or remits them.
    summary_ = db::FillDemoPractice(*connection_, {kDemoClaims, 1});
    // dm_ holds a reference to *connection_. Because it is declared after connection_, it is
    // destroyed first.
    dm_ = std::make_unique<db::TdmOrvaneCurrent>(
        *connection_, db::PracticeDataValues{"Indiana AdminaStar", "RIR1", "14.2.9.1"});
    // Looks up the RIR1 row of the X12 receiver table before any claim command runs.
    dm_->tblEMCReceiverX12.FindKey({std::string("RIR1")});
    // The claim commands write their send file into this RIR1/EMC folder, which must exist first.
    std::filesystem::create_directories(emc_folder_);
    // Every scripted question is answered yes, so no prompt can stop a send.
    ui_.SetAnswerYesToEverything(true);
  }

  // The file "Send Primary Claims" or "Send Secondary Claims" prepares.
  std::string SendClaims(bool secondary) {
    db::ScriptedSelectionQuestions questions(ui_, clock_);
    base::ScriptedClaimFileDialog claim_file_dialog;
    base::ScriptedRebillDialog rebill_dialog(ui_);
    app::ClaimRunWindows windows{questions, claim_file_dialog, rebill_dialog};
    // The remittance tracker the claim run may open is run without a window, against the same data
    // and scripted UI.
    windows.remittance_tracker = [&] { return remittance::RunTrackerWithoutWindow(*dm_, ui_); };
    app::ClaimCommands commands(
        app::ClaimRunEnvironment{ui_, clock_, *dm_, "RIR1", "RIR1", emc_folder_, "RIR1.xmt"},
        std::move(windows));
    // The secondary button prepares the secondary claim file, and the send-now button prepares the
    // primary one.
    if (secondary) {
      commands.btnSecondaryClick();
    } else {
      commands.btnSendNowClick();
    }
    // Reads the file the run prepared. Tests assert that it is not empty and show the UI messages
    // when it is.
    return ReadFile(commands.prepared().send_file);
  }

  testing::ScratchFolder folder_;
  testing::FixedClock clock_{testing::ClaimPractice::StartTime()};
  base::ScriptedUserInterface ui_;
  std::unique_ptr<db::Connection> connection_;
  db::DemoPracticeSummary summary_;
  std::unique_ptr<db::TdmOrvaneCurrent> dm_;
  // folder_ is declared first, so it already exists when this path is built from it during member
  // initialization.
  const std::filesystem::path emc_folder_ = folder_.path() / "RIR1" / "EMC";
};

// The lines of a claim file by their line control number (REF*6R).
std::map<std::string, LineAmounts> ClaimFileLines(const std::string& file) {
  // First pass: each REF*6R becomes one line. It takes the chart from the last CLM and the charge
  // from the last SV1 seen, and leaves paid empty for the second pass.
  std::map<std::string, LineAmounts> lines;
  std::string chart, charge, paid;
  for (const X12Segment& s : X12Segments(file)) {
    if (s[0] == "CLM") chart = ElementOf(s, 1);
    if (s[0] == "SV1") charge = ElementOf(s, 2), paid.clear();
    if (s[0] == "SVD") paid = ElementOf(s, 2);
    if (s[0] == "REF" && ElementOf(s, 1) == "6R") lines[ElementOf(s, 2)] = {chart, charge, ""};
  }
  // SVD follows REF*6R in the line's loops: read it in a second pass.
  std::string entry;
  // Second pass: LX starts a new service line and clears the entry, so an SVD in a line with no
  // REF*6R is not given to the previous line's entry.
  for (const X12Segment& s : X12Segments(file)) {
    if (s[0] == "LX") entry.clear();
    if (s[0] == "REF" && ElementOf(s, 1) == "6R") entry = ElementOf(s, 2);
    if (s[0] == "SVD" && !entry.empty()) lines[entry].paid = ElementOf(s, 2);
  }
  return lines;
}

// The lines of a remittance advice by their line control number.
std::map<std::string, LineAmounts> RemittanceLines(const std::string& file) {
  // In a remittance advice SVC comes before the line's REF*6R, so charge and paid are already
  // known when the entry is recorded, and one pass is enough.
  std::map<std::string, LineAmounts> lines;
  std::string chart, charge, paid;
  for (const X12Segment& s : X12Segments(file)) {
    if (s[0] == "CLP") chart = ElementOf(s, 1);
    if (s[0] == "SVC") charge = ElementOf(s, 2), paid = ElementOf(s, 3);
    if (s[0] == "REF" && ElementOf(s, 1) == "6R") lines[ElementOf(s, 2)] = {chart, charge, paid};
  }
  return lines;
}

// The number of segments whose identifier is `id`, such as "CLP" or "CLM".
int Count(const std::vector<X12Segment>& segments, const std::string& id) {
  return static_cast<int>(std::count_if(segments.begin(), segments.end(),
                                        [&](const X12Segment& s) { return s[0] == id; }));
}

// The primary claim file gets three return files. Each must have a sound envelope, and the third
// (the remittance) must also balance.
TEST_F(DemoReturnsTest, TheProgramsClaimFileIsAnsweredClaimByClaim) {
  const std::string claim_file = SendClaims(false);
  ASSERT_FALSE(claim_file.empty()) << Joined(ui_.MessageTexts());
  const std::vector<ReturnFile> files = MakeReturnFiles(claim_file, {});
  ASSERT_EQ(files.size(), 3u);
  for (const ReturnFile& file : files) {
    EXPECT_THAT(testing::CheckInterchangeEnvelope(file.text), IsEmpty())
        << file.name << "\n" << Joined(testing::CheckInterchangeEnvelope(file.text));
  }
  EXPECT_THAT(testing::CheckRemittanceBalance(files[2].text), IsEmpty())
      << Joined(testing::CheckRemittanceBalance(files[2].text));

  // Each claim is written as "CLM01 CLM02", its chart with its total charge. The statuses and
  // payments are built in the same form so the three lists can be compared.
  std::vector<std::string> claims, statuses, paid;
  for (const X12Segment& s : X12Segments(claim_file)) {
    if (s[0] == "CLM") claims.push_back(ElementOf(s, 1) + " " + ElementOf(s, 2));
  }
  for (const X12Segment& s : X12Segments(files[1].text)) {
    // Each TRN starts one claim's status. An STC long enough to have element 4 adds that amount,
    // so the entry reads like "CHART 125.00".
    if (s[0] == "TRN") statuses.push_back(ElementOf(s, 2));
    if (s[0] == "STC" && s.size() > 5) statuses.back() += " " + ElementOf(s, 4);
  }
  for (const X12Segment& s : X12Segments(files[2].text)) {
    // CLP01 and CLP03, the remittance's chart and claim charge, in the same "chart amount" form.
    if (s[0] == "CLP") paid.push_back(ElementOf(s, 1) + " " + ElementOf(s, 3));
  }
  ASSERT_EQ(static_cast<int>(claims.size()), kDemoClaims);
  // Unordered comparison: each claim is answered exactly once, with its own charge, in both the
  // status file and the remittance.
  EXPECT_THAT(statuses, ::testing::UnorderedElementsAreArray(claims));
  EXPECT_THAT(paid, ::testing::UnorderedElementsAreArray(claims));

  // Every line comes back under its entry number, with its charge.
  std::map<std::string, LineAmounts> sent = ClaimFileLines(claim_file);
  std::map<std::string, LineAmounts> answered = RemittanceLines(files[2].text);
  ASSERT_EQ(sent.size(), answered.size());
  for (auto& [entry, line] : answered) {
    EXPECT_EQ(line.chart, sent[entry].chart) << entry;
    EXPECT_EQ(line.charge, sent[entry].charge) << entry;
  }
}

// The remittance built from the primary payers for claims ready for the secondary must skip
// nothing, balance, and give every CLP a status of "1" in CLP02.
TEST_F(DemoReturnsTest, PrimaryRemittancePaysWhatTheSecondaryClaimFileCarries) {
  const std::optional<PracticeRemittance> remittance =
      RemittanceOfSecondaryReadyClaims(*dm_, "RIR1");
  ASSERT_TRUE(remittance.has_value());
  EXPECT_THAT(remittance->skipped, IsEmpty());
  ASSERT_FALSE(remittance->text.empty());
  EXPECT_THAT(testing::CheckInterchangeEnvelope(remittance->text), IsEmpty())
      << Joined(testing::CheckInterchangeEnvelope(remittance->text));
  EXPECT_THAT(testing::CheckRemittanceBalance(remittance->text), IsEmpty())
      << Joined(testing::CheckRemittanceBalance(remittance->text));
  const std::vector<X12Segment> era = X12Segments(remittance->text);
  for (const X12Segment& clp : era) {
    if (clp[0] == "CLP") {
      EXPECT_EQ(ElementOf(clp, 2), "1");
    }
  }

  // The secondary file is prepared after the remittance was built. Its claims must match the
  // remittance one CLP per CLM.
  const std::string secondary = SendClaims(true);
  ASSERT_FALSE(secondary.empty()) << Joined(ui_.MessageTexts());
  const std::vector<X12Segment> claim_file = X12Segments(secondary);
  EXPECT_EQ(Count(era, "CLP"), Count(claim_file, "CLM"));
  EXPECT_GT(Count(era, "CLP"), 0);
  // The same lines, found by the same entry numbers, with the charges the
  // secondary file sends and the payments it reports.
  EXPECT_EQ(RemittanceLines(remittance->text), ClaimFileLines(secondary));
}

// A row of qzERT as the remittance import stores a line's CAS.
std::multiset<std::string> StoredLineAdjustments(db::Connection& connection,
                                                 std::int64_t entry) {
  // Scans every qzERT row and keeps those for `entry`. A multiset keeps a repeated adjustment as
  // many times as it is stored.
  std::multiset<std::string> adjustments;
  db::Table rows(connection);
  rows.SetTableName("qzERT");
  rows.Open();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (rows.FieldByName("Entry Number").AsInteger() != entry) continue;
    // Each row holds up to six reason and amount pairs under one group code. Empty reasons are
    // skipped, and each stored pair becomes "group reason amount", the same form the CAS parsing
    // below builds.
    for (int n = 1; n <= 6; ++n) {
      const std::string reason = rows.FieldByName("Reason Code " + std::to_string(n)).AsString();
      if (reason.empty()) continue;
      adjustments.insert(rows.FieldByName("Group Code").AsString() + " " + reason + " " +
                         rows.FieldByName("Amount " + std::to_string(n)).AsString());
    }
  }
  return adjustments;
}

TEST_F(DemoReturnsTest, PrimaryRemittanceSaysWhatTheReceivedRemittancesOfTheDemoSaid) {
  const std::optional<PracticeRemittance> remittance =
      RemittanceOfSecondaryReadyClaims(*dm_, "RIR1");
  ASSERT_TRUE(remittance.has_value());
  db::Table claims(*connection_);
  claims.SetTableName("qzERC");
  claims.Open();
  // Keyed by claim number. A later row with the same number replaces an earlier one.
  std::map<std::string, std::vector<std::string>> stored;  // by claim number
  for (claims.First(); !claims.Eof(); claims.Next()) {
    stored[claims.FieldByName("Claim Number").AsString()] = {
        claims.FieldByName("Payer Amount Paid").AsString(),
        claims.FieldByName("Patient Responsible").AsString(),
        claims.FieldByName("Adjudication Date").AsDate().ToCCYYMMDD()};
  }
  int compared = 0;
  std::string payment_date, claim_number, entry;
  std::multiset<std::string> line_adjustments;
  // Closes the current service line. It compares the CAS collected since the line's SVC with the
  // stored rows, but only when the line had an entry and its claim is stored, then resets for the
  // next line.
  auto compare_line = [&] {
    if (!entry.empty() && stored.count(claim_number) > 0) {
      EXPECT_EQ(line_adjustments, StoredLineAdjustments(*connection_, std::stoll(entry)))
          << "entry " << entry;
    }
    entry.clear();
    line_adjustments.clear();
  };
  for (const X12Segment& s : X12Segments(remittance->text)) {
    // SVC, CLP and SE each end the line before them, so the flush runs before this segment is
    // read. CAS at claim level, read while the entry is still empty, is dropped at the next SVC.
    if (s[0] == "SVC" || s[0] == "CLP" || s[0] == "SE") compare_line();
    // BPR16, the payment date, applies to every claim after it and is compared with the stored
    // adjudication date.
    if (s[0] == "BPR") payment_date = ElementOf(s, 16);
    if (s[0] == "CLP") {
      claim_number = ElementOf(s, 7);
      const auto row = stored.find(claim_number);
      // Claims with no stored row are not compared. Their lines are also skipped, because
      // compare_line checks the same claim number.
      if (row == stored.end()) continue;
      ++compared;
      EXPECT_EQ(row->second, (std::vector<std::string>{ElementOf(s, 4), ElementOf(s, 5),
                                                       payment_date}))
          << "claim " << claim_number;
    }
    if (s[0] == "CAS") {
      // After the group code in s[1], the elements come in threes of reason, amount and quantity
      // from index 2. For CAS*CO*45*10*1 this gives "CO 45 10". The n + 1 bound makes sure an
      // amount follows each reason.
      for (std::size_t n = 2; n + 1 < s.size(); n += 3) {
        line_adjustments.insert(s[1] + " " + s[n] + " " + s[n + 1]);
      }
    }
    // The line's entry number. compare_line turns it into an integer with stoll to find the qzERT
    // rows.
    if (s[0] == "REF" && ElementOf(s, 1) == "6R") entry = ElementOf(s, 2);
  }
  // Makes sure at least one remittance claim matched a stored claim, so the test cannot pass by
  // comparing nothing.
  EXPECT_GT(compared, 0);
}

TEST_F(DemoReturnsTest, UnknownReceiverGivesNoRemittance) {
  // A receiver with no row gives no remittance at all, rather than an empty one.
  EXPECT_FALSE(RemittanceOfSecondaryReadyClaims(*dm_, "NONE").has_value());
}

TEST(Make835CommandTest, WritesTheRemittanceOfTheDemoPractice) {
  // The binary is found under the build folder, and the test is skipped when it is not there.
  const std::string tool = std::string(EMC_BINARY_DIR) + "/tools/emctool";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "emctool is not built";
  testing::ScratchFolder folder;
  const std::string practice = folder.Sub("practice");
  const std::string out = folder.Sub("primary.835");
  auto run = [&](const std::string& arguments) {
    // Paths are wrapped in single quotes for the shell. Both streams go to said.txt, which the
    // checks and failure messages read.
    const std::string command = tool + " " + arguments + " >'" + folder.Sub("said.txt") +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    // Exit status of the shell, or -1 if it did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // A real practice with 20 demo claims, so make-835 has claims that are ready for the secondary.
  ASSERT_EQ(run("init-practice '" + practice + "' --demo-claims 20"), 0);
  const std::string registry = " --registry '" + folder.Sub("registry.ini") + "'";
  ASSERT_EQ(run("make-835 RIR1 '" + practice + "' '" + out + "'" + registry), 0)
      << ReadFile(folder.Sub("said.txt"));
  EXPECT_NE(ReadFile(folder.Sub("said.txt")).find("835 written to "), std::string::npos);
  const std::string text = ReadFile(out);
  EXPECT_THAT(testing::CheckInterchangeEnvelope(text), IsEmpty());
  EXPECT_GT(Count(X12Segments(text), "CLP"), 0);
  // Without the OUT argument, make-835 refuses the line with exit code 2.
  EXPECT_EQ(run("make-835 RIR1 '" + practice + "'" + registry), 2);
}

}  // namespace
}  // namespace emc::tools
