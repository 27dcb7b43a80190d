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

#include "base/scripted_ui.h"
#include "practice_db/demo_practice.h"
#include "practice_db/practice_data.h"
#include "remittance/amount_text.h"
#include "remittance/remittance_import.h"
#include "x12_837/claim_file_check.h"
#include "tests/support/claim_practice.h"
#include "tests/support/demo_practice_files.h"
#include "tests/support/normalised_x12.h"

namespace emc::remittance {
namespace {

using ::testing::IsEmpty;

std::string Amount(double dollars) {
  return FixedTwoDecimals(base::Cents::OfAmount(dollars));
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

class RemittanceSecondaryFileTest : public testing::DemoPracticeFiles, public ::testing::Test {
 protected:
  RemittanceSecondaryFileTest() : DemoPracticeFiles(200, 1) {}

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

  const std::filesystem::path sent = SendClaims(testing::ClaimCommand::kSecondary);
  ASSERT_FALSE(sent.empty()) << Joined(ui_.MessageTexts());
  std::ifstream in(sent, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The check covers the other-payer balance (SV102 = SVD02 + line CAS,
  // CLM02 = AMT*D + claim CAS + line CAS) as well as the structure.
  EXPECT_THAT(x12::Check837File(sent), IsEmpty()) << Joined(x12::Check837File(sent));
  EXPECT_NE(text.find("DTP*573*D8*"), std::string::npos);
}

}  // namespace
}  // namespace emc::remittance
