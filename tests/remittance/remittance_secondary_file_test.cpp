// From a received 835 to the secondary claim file, on the demo practice:
// an 835 that pays the secondary-ready claims as their posted primary
// payments and stored remittances say is imported over an emptied
// remittance store; the import gives back the same rows, and the secondary
// file sent afterwards is sound and balances.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/claim_run.h"
#include "base/scripted_claim_dialogs.h"
#include "practice_db/scripted_selection_questions.h"
#include "base/scripted_ui.h"
#include "practice_db/demo_practice.h"
#include "practice_db/new_practice.h"
#include "practice_db/practice_data.h"
#include "practice_db/security_settings.h"
#include "remittance/amount_text.h"
#include "remittance/headless_tracker.h"
#include "remittance/remittance_import.h"
#include "tests/support/claim_practice.h"
#include "tests/support/cob_balance.h"
#include "tests/support/normalised_x12.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/x12_837_checker.h"

namespace emc::remittance {
namespace {

using ::testing::IsEmpty;

std::string Amount(double dollars) {
  return FixedTwoDecimals(static_cast<std::int64_t>(std::llround(dollars * 100)));
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t n = 0; n < lines.size() && n < 20; ++n) text += lines[n] + "\n";
  return text;
}

// A stored row as text, field by field, without its "Unique ID".
std::string RowText(db::Table& table) {
  std::string text;
  for (const db::FieldDef& def : table.fields()) {
    if (def.name == "Unique ID") continue;
    text += def.name + "=" + table.FieldByName(def.name).AsString() + ";";
  }
  return text;
}

std::vector<std::string> Rows(db::Connection& connection, const char* name) {
  db::Table table(connection);
  table.SetTableName(name);
  table.Open();
  std::vector<std::string> rows;
  for (table.First(); !table.Eof(); table.Next()) rows.push_back(RowText(table));
  std::sort(rows.begin(), rows.end());
  return rows;
}

class RemittanceSecondaryFileTest : public ::testing::Test {
 protected:
  RemittanceSecondaryFileTest() {
    connection_ = db::CreatePractice(folder_.Sub("practice"), db::SecuritySettings{});
    summary_ = db::FillDemoPractice(*connection_, {200, 1});
    dm_ = std::make_unique<db::TdmOrvaneCurrent>(
        *connection_, db::PracticeDataValues{"Indiana AdminaStar", "RIR1", "14.2.9.1"});
    dm_->tblEMCReceiverX12.FindKey({std::string("RIR1")});
    std::filesystem::create_directories(emc_folder_);
    ui_.SetAnswerYesToEverything(true);
  }

  // One transaction set per claim with stored remittance: BPR16 its
  // adjudication date, CLP status 1 with its paid and patient amounts, and
  // per charge an SVC with its CAS rows and REF*6R.
  std::vector<std::string> RemittanceOfStoredRows() {
    db::Table claims(*connection_);
    claims.SetTableName("qzERC");
    claims.Open();
    db::Table lines(*connection_);
    lines.SetTableName("qzERT");
    lines.Open();
    lines.SetIndexName("IDXCLAIMNUMBER");
    db::Table charges(*connection_);
    charges.SetTableName("qztrn");
    charges.Open();
    charges.SetIndexName("IDXENTRYNUMBER");

    std::vector<std::string> segments{
        "ISA*00*          *00*          *ZZ*PAYER          *ZZ*RIR1           *240301*1200*U*"
        "00401*000000001*0*P*:",
        "GS*HP*PAYER*RIR1*20240301*1200*1*X*004010X091A1"};
    for (claims.First(); !claims.Eof(); claims.Next()) {
      const std::int64_t claim = claims.FieldByName("Claim Number").AsInteger();
      segments.push_back("ST*835*" + std::to_string(claim));
      segments.push_back("BPR*I*1*C*CHK************" +
                         claims.FieldByName("Adjudication Date").AsDate().ToCCYYMMDD());
      segments.push_back("CLP*" + claims.FieldByName("Chart Number").AsString() + "*1*0*" +
                         Amount(claims.FieldByName("Payer Amount Paid").AsFloat()) + "*" +
                         Amount(claims.FieldByName("Patient Responsible").AsFloat()) + "*12*" +
                         std::to_string(claim) + "*11");
      const std::string remark = claims.FieldByName("Remark Code 1").AsString();
      if (!remark.empty()) segments.push_back("MOA***" + remark);
      // The adjustment rows of each line, in stored order.
      std::map<std::int64_t, std::vector<std::string>> adjustments;
      lines.SetRange({claim}, {claim});
      for (; !lines.Eof(); lines.Next()) {
        std::string cas = "CAS*" + lines.FieldByName("Group Code").AsString();
        // Reason, amount and (empty) units in triples.
        for (int n = 1; n <= 6; ++n) {
          const std::string number = std::to_string(n);
          const std::string reason = lines.FieldByName("Reason Code " + number).AsString();
          if (reason.empty()) break;
          if (n > 1) cas += "*";
          cas += "*" + reason + "*" + Amount(lines.FieldByName("Amount " + number).AsFloat());
        }
        adjustments[lines.FieldByName("Entry Number").AsInteger()].push_back(cas);
      }
      for (const auto& [entry, cas_lines] : adjustments) {
        charges.FindKey({entry});
        segments.push_back("SVC*HC:" + charges.FieldByName("Procedure Code").AsString() + "*" +
                           Amount(charges.FieldByName("Amount").AsFloat()) + "*" +
                           Amount(charges.FieldByName("Insurance 1 Amount Paid").AsFloat()) +
                           "**1");
        segments.insert(segments.end(), cas_lines.begin(), cas_lines.end());
        segments.push_back("REF*6R*" + std::to_string(entry));
      }
      segments.push_back("SE*1*" + std::to_string(claim));
    }
    segments.insert(segments.end(), {"GE*1*1", "IEA*1*000000001"});
    return segments;
  }

  void EmptyRemittanceStore() {
    for (const char* sql : {"delete from qzERC", "delete from qzERT"}) {
      db::Query query(*connection_);
      query.SetSql(sql);
      query.ExecSql();
    }
  }

  std::filesystem::path SendSecondaryClaims() {
    db::ScriptedSelectionQuestions questions(ui_, clock_);
    base::ScriptedClaimFileDialog claim_file_dialog;
    base::ScriptedRebillDialog rebill_dialog(ui_);
    app::ClaimRunWindows windows{questions, claim_file_dialog, rebill_dialog};
    windows.remittance_tracker = [&] { return RunTrackerWithoutWindow(*dm_, ui_); };
    app::ClaimCommands commands(
        app::ClaimRunEnvironment{ui_, clock_, *dm_, "RIR1", "RIR1", emc_folder_, "RIR1.xmt"},
        std::move(windows));
    commands.btnSecondaryClick();
    return commands.prepared().send_file;
  }

  testing::ScratchFolder folder_;
  testing::FixedClock clock_{testing::ClaimPractice::StartTime()};
  base::ScriptedUserInterface ui_;
  std::unique_ptr<db::Connection> connection_;
  db::DemoPracticeSummary summary_;
  std::unique_ptr<db::TdmOrvaneCurrent> dm_;
  const std::filesystem::path emc_folder_ = folder_.path() / "RIR1" / "EMC";
};

TEST_F(RemittanceSecondaryFileTest, ImportedRowsAreThoseTheSecondaryFileNeeds) {
  const std::vector<std::string> claim_rows = Rows(*connection_, "qzERC");
  const std::vector<std::string> line_rows = Rows(*connection_, "qzERT");
  ASSERT_FALSE(claim_rows.empty());
  const std::filesystem::path file = folder_.path() / "paid.ERA";
  testing::WriteSegmentLines(file, RemittanceOfStoredRows());
  EmptyRemittanceStore();

  const RemittanceImport result = ImportRemittanceTracking(*connection_, ui_, file);
  EXPECT_TRUE(result.refused.empty()) << Joined(result.refused);
  EXPECT_EQ(result.claims_written, static_cast<int>(claim_rows.size()));
  EXPECT_EQ(Rows(*connection_, "qzERC"), claim_rows);
  EXPECT_EQ(Rows(*connection_, "qzERT"), line_rows);

  const std::filesystem::path sent = SendSecondaryClaims();
  ASSERT_FALSE(sent.empty()) << Joined(ui_.MessageTexts());
  std::ifstream in(sent, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_THAT(testing::Check837File(sent), IsEmpty()) << Joined(testing::Check837File(sent));
  EXPECT_THAT(testing::CheckCobBalance(text), IsEmpty()) << Joined(testing::CheckCobBalance(text));
  EXPECT_NE(text.find("DTP*573*D8*"), std::string::npos);
}

}  // namespace
}  // namespace emc::remittance
