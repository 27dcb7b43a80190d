// The verification report against the claim file on the demo practice: a
// claim run shows the report, goes on and builds the file; each claim total
// of the report is the claim's CLM02, in the same order, and the report
// lists as many lines as the file has SV1 segments. The demo's amounts get
// cents first, so that no rounding can hide.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/claim_file_dialog.h"
#include "practice_db/scripted_selection_questions.h"
#include "base/scripted_ui.h"
#include "practice_db/claim_selection.h"
#include "practice_db/demo_practice.h"
#include "practice_db/new_practice.h"
#include "practice_db/practice_data.h"
#include "reports/currency_text.h"
#include "reports/report_viewer.h"
#include "tests/support/claim_practice.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/selection_as_claim_run.h"
#include "verify/verification_report.h"
#include "x12_837/ansi_file.h"
#include "x12_837/claim_file_builder.h"

namespace emc::verify {
namespace {

constexpr int kDemoClaims = 120;

// The element `n` of every segment `id` of the working file, in file order.
std::vector<std::string> Elements(const std::filesystem::path& working_file, const std::string& id,
                                  int n) {
  std::ifstream in(working_file, std::ios::binary);
  std::vector<std::string> values;
  for (std::string line; std::getline(in, line);) {
    // The segment follows the line's label, which ends in a form feed.
    const std::size_t start = line.find('\f' + id + "*");
    if (start == std::string::npos) continue;
    std::string rest = line.substr(start + 1);
    for (int skip = 0; skip < n; ++skip) rest = rest.substr(rest.find('*') + 1);
    values.push_back(rest.substr(0, rest.find_first_of("*\r")));
  }
  return values;
}

std::int64_t CentsOfText(const std::string& amount) { return std::llround(std::stod(amount) * 100); }

// "$1,234.50" back to cents.
std::int64_t CentsOfCurrency(std::string text) {
  std::string digits;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '-') digits += c;
  }
  return std::stoll(digits);
}

class VerificationTotalsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    connection_ = db::CreatePractice(folder_.Sub("practice"), db::SecuritySettings{});
    db::FillDemoPractice(*connection_, {kDemoClaims, 3});
    GiveEveryLineCents();
    practice_ = std::make_unique<db::TdmOrvaneCurrent>(
        *connection_, db::PracticeDataValues{"Indiana AdminaStar", "RIR1", "14.2.9.1"});
    ASSERT_TRUE(practice_->tblEMCReceiverX12.FindKey({std::string("RIR1")}));
    practice_->tblCase.SetIndexName("PRIMARY");
  }

  // Amounts of n dollars become n dollars and a few cents.
  void GiveEveryLineCents() {
    db::Table lines(*connection_);
    lines.SetTableName("qztrn");
    lines.Open();
    for (lines.First(); !lines.Eof(); lines.Next()) {
      lines.Edit();
      const std::int64_t entry = lines.FieldByName("Entry Number").AsInteger();
      db::Field amount = lines.FieldByName("Amount");
      amount.SetFloat(amount.AsFloat() + double(entry * 37 % 100) / 100.0);
      lines.Post();
    }
  }

  testing::ScratchFolder folder_;
  testing::FixedClock clock_{{{2024, 3, 5}, 10, 30, 0, 0}};
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::TdmOrvaneCurrent> practice_;
};

TEST_P(VerificationTotalsTest, ReportTotalsAreTheClaimAmountsOfTheFile) {
  const bool secondary = GetParam();
  db::TdmOrvaneCurrent& dm = *practice_;
  base::ScriptedUserInterface ui;
  ui.QueueAnswer(base::Answer::kYes);  // view the report
  ui.QueueAnswer(base::Answer::kYes);  // and go on
  db::ScriptedSelectionQuestions questions(ui, clock_);
  reports::RecordingReportViewer viewer;
  bool stop = false;
  const db::ClaimRunKind run = secondary ? db::ClaimRunKind::Secondary("RIR1")
                                         : db::ClaimRunKind::Primary("RIR1");
  ASSERT_TRUE(testing::SelectAsClaimRun(
      dm, {ui, clock_, questions, ShowVerificationReportIn(dm, clock_, viewer)}, run,
      dm.tblEMCReceiverX12.FieldByName("Program File").AsString().substr(0, 7), stop));
  ASSERT_EQ(viewer.times_shown(), 1);

  const std::filesystem::path emc = folder_.path() / "EMC";
  std::filesystem::create_directories(emc);
  base::TformANSIMain dialog;
  x12::TANSIFile file(emc);
  ASSERT_TRUE(x12::BuildClaimFile(file, x12::ClaimFileRun{dm, ui, clock_, dialog, run}).walked);
  ASSERT_TRUE(dialog.ClaimFileCreated) << ::testing::PrintToString(ui.MessageTexts());

  const reports::PreparedReport& report = viewer.shown().front();
  std::vector<std::int64_t> report_claims;
  for (const reports::PrintedBand* band : report.BandsNamed("transactionfooter")) {
    report_claims.push_back(CentsOfCurrency(band->TextOf("lblClaimAmount")));
  }
  std::vector<std::int64_t> file_claims;
  std::int64_t file_total = 0;
  for (const std::string& amount : Elements(emc / "ANSI.XMT", "CLM", 2)) {
    file_claims.push_back(CentsOfText(amount));
    file_total += file_claims.back();
  }
  ASSERT_FALSE(file_claims.empty());
  EXPECT_EQ(report_claims, file_claims);

  const reports::PrintedBand& summary = *report.BandsNamed("SummaryBand1").at(0);
  EXPECT_EQ(summary.TextOf("lblBatchTotal"), reports::CurrencyText(file_total));
  EXPECT_EQ(summary.TextOf("lblClaimCount"), std::to_string(file_claims.size()));
  EXPECT_EQ(summary.TextOf("lblTransactionCount"),
            std::to_string(Elements(emc / "ANSI.XMT", "SV1", 2).size()));
  if (!secondary) {
    EXPECT_GT(file_claims.size(), 100u) << "the demo's claims were not all sent";
  }
}

INSTANTIATE_TEST_SUITE_P(PrimaryAndSecondary, VerificationTotalsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Secondary" : "Primary";
                         });

}  // namespace
}  // namespace emc::verify
