/*
 * Tests the import of 835 remittance files into the tracking tables qzERC and qzERT. Each test
 * builds segment lists with ServiceSegments, ClaimSegments and Remittance, writes them to a file
 * through Tracking::Import, then checks the returned RemittanceImport, the messages shown by the
 * scripted interface and the rows left behind. The expected rows follow a pattern: a claim row for
 * a status 1 or 19 CLP whose chart matches and whose REF*6R names an entry of a tracked claim, and
 * one line row per service-level CAS segment. ExistingTracking and Tracking are also constructed
 * fresh inside single cases, so answers and rows never carry from one case to the next.
 */
#include "remittance/remittance_import.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/scripted_ui.h"
#include "tests/support/claim_practice.h"
#include "tests/support/normalised_x12.h"

namespace emc::remittance {
namespace {

namespace fs = std::filesystem;
using base::Answer;
using testing::ClaimPractice;
using testing::Fields;

// Wraps a literal as std::string so that braced lists mixing literals with concatenations, such as
// the control numbers in the ignored-services test, deduce one std::string element type.
std::string S(const char* text) { return text; }

// A paid service line: its SVC, CAS segments and REF*6R.
struct Service {
  // Text written as the REF*6R value: an entry number made by Entry, or text that names no entry.
  std::string control_number;
  // Whole CAS segments, emitted between the service's DTM and its REF*6R.
  std::vector<std::string> adjustments;
};

// Orders the service as SVC, DTM*472, its CAS segments, then REF*6R, so every adjustment comes
// before the reference that ties it to an entry; the fixed SVC charges 100 and pays 60 for one
// unit.
std::vector<std::string> ServiceSegments(const Service& service) {
  std::vector<std::string> segments{"SVC*HC:99213*100*60**1", "DTM*472*20240201"};
  segments.insert(segments.end(), service.adjustments.begin(), service.adjustments.end());
  segments.push_back("REF*6R*" + service.control_number);
  return segments;
}

// A CLP of chart "CH1" paying 60 of 100 with the patient owing 15, its
// claim-level segments and its services.
std::vector<std::string> ClaimSegments(const std::string& status,
                                       const std::vector<std::string>& claim_level,
                                       const std::vector<Service>& services,
                                       const std::string& chart = "CH1") {
  // Only CLP01 (the chart) and CLP02 (the status) vary; charged 100, paid 60 and patient 15 are
  // read back by the first test as Payer Amount Paid 60 and Patient Responsible 15.
  std::vector<std::string> segments{"CLP*" + chart + "*" + status + "*100*60*15*MC*ICN1*11",
                                    "NM1*QC*1*DOE*JANE****MI*123"};
  // Claim-level segments go before any SVC, the only place where a CAS counts for the claim rather
  // than a service.
  segments.insert(segments.end(), claim_level.begin(), claim_level.end());
  for (const Service& service : services) {
    const std::vector<std::string> lines = ServiceSegments(service);
    segments.insert(segments.end(), lines.begin(), lines.end());
  }
  return segments;
}

std::vector<std::string> Remittance(const std::vector<std::vector<std::string>>& claims,
                                    const std::string& payment_date = "20240301") {
  // The twelve asterisks after CHK put payment_date in BPR16, the element the refusal message
  // names; the default 20240301 becomes Adjudication Date 03/01/2024.
  std::vector<std::string> segments{
      "ISA*00*          *00*          *ZZ*PAYER          *ZZ*RIR1           *240301*1200*U*00401*"
      "000000001*0*P*:",
      "GS*HP*PAYER*RIR1*20240301*1200*1*X*004010X091A1", "ST*835*0001",
      "BPR*I*60*C*CHK************" + payment_date, "TRN*1*12345*1999999999", "LX*1"};
  // All claims share the one transaction set and LX, in the order given, which fixes the order of
  // the overwrite questions.
  for (const auto& claim : claims) segments.insert(segments.end(), claim.begin(), claim.end());
  segments.insert(segments.end(), {"SE*10*0001", "GE*1*1", "IEA*1*000000001"});
  return segments;
}

std::string Entry(std::int64_t entry) { return std::to_string(entry); }

// A practice and a scripted person, with what the tests of the import ask
// of them.
class Tracking {
 public:
  // A claim of CH1 with a second insurance, ready for the secondary payer,
  // and its lines.
  std::int64_t AddTrackedClaim(int lines, const Fields& extra = {}) {
    // The second insurance and billing method E make the claim one the import tracks; extra is
    // appended after them, and the status test's empty Insurance Carrier 2 is expected to take
    // effect over CAR2.
    Fields fields{{"Insurance Carrier 2", S("CAR2")}, {"Secondary Billing Method", S("E")}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    const std::int64_t claim = p.AddClaim(fields);
    p.AddLines(claim, lines);
    return claim;
  }

  RemittanceImport Import(const std::vector<std::string>& segments) {
    // Every call writes the same file name, so repeated imports within one test each replace the
    // previous file.
    const fs::path file = p.folder().path() / "remittance.ERA";
    testing::WriteSegmentLines(file, segments);
    return ImportRemittanceTracking(p.connection(), ui, file);
  }

  // Tests compare these per-claim counts with 0 or 1 to tell whether a claim was written, kept or
  // left untracked.
  int ClaimRows(std::int64_t claim) { return p.Count("qzERC", "Claim Number", claim); }
  int LineRows(std::int64_t claim) { return p.Count("qzERT", "Claim Number", claim); }
  std::string ClaimRow(std::int64_t claim, const std::string& field) {
    // Reads through the IDXCLAIMNUMBER index and returns the field as text, so an unset field
    // compares equal to "".
    return p.Read("qzERC", "IDXCLAIMNUMBER", {claim}, field);
  }

  ClaimPractice p;
  // Queued answers are given to the import's questions in order, and every message shown is
  // recorded for messages().
  base::ScriptedUserInterface ui;
};

// Combines the gtest fixture with Tracking so TEST_F bodies reach the helpers and members
// directly.
class RemittanceImportTest : public ::testing::Test, public Tracking {};

TEST_F(RemittanceImportTest, ThreeServicesGiveOneClaimRowAndOneLineRowPerServiceAdjustment) {
  const std::int64_t claim = AddTrackedClaim(3);
  const std::vector<std::int64_t> entries = p.LinesOfClaim(claim);
  // The claim level carries six CAS groups, an MOA with nine elements and four AMT qualifiers; the
  // three services carry two, one and zero CAS segments, which makes three line rows.
  const RemittanceImport result = Import(Remittance({ClaimSegments(
      "1",
      {"CAS*CO*45*10*1*B6*2.5", "CAS*PR*1*5", "CAS*PR*2*3", "CAS*OA*23*1", "CAS*PI*94*2",
       "CAS*CR*18*9", "MOA*80*12.5*MA01*MA02*MA03*MA04*MA05*7.25*30", "AMT*AU*85",
       "AMT*B6*99", "AMT*D8*4.5", "AMT*F5*15"},
      {{Entry(entries[0]), {"CAS*CO*45*20*2*A2*1.5", "CAS*PR*1*10"}},
       {Entry(entries[1]), {"CAS*CO*45*5"}},
       {Entry(entries[2]), {}}})}));

  EXPECT_TRUE(result.file_read);
  EXPECT_EQ(result.claims_written, 1);
  EXPECT_EQ(result.line_rows_written, 3);
  // There is no existing tracking and no refusal, so the import asks nothing.
  EXPECT_TRUE(ui.messages().empty());
  ASSERT_EQ(ClaimRows(claim), 1);
  // Claim CAS segments fill groups 1 to 5 in file order with reason, amount and units triples:
  // CAS*CO*45*10*1*B6*2.5 gives reason 45, amount 10, units 1, then B6, 2.5 with blank units, and
  // the sixth group CR is dropped. MOA01, MOA02, MOA03 to MOA07, MOA08 and MOA09 map to rate,
  // HCPCS payable, remark codes 1 to 5, ESRD paid and professional component; AMT AU, D8 and F5
  // map to coverage, discount and patient paid.
  const struct {
    const char* field;
    const char* value;
  } expected[] = {
      {"Chart Number", "CH1"},          {"Adjudication Date", "03/01/2024"},
      {"Payer Amount Paid", "60"},      {"Patient Responsible", "15"},
      {"1 Group Code", "CO"},           {"1 Reason Code 1", "45"},
      {"1 Amount 1", "10"},             {"1 Units 1", "1"},
      {"1 Reason Code 2", "B6"},        {"1 Amount 2", "2.5"},
      {"1 Units 2", ""},                {"2 Group Code", "PR"},
      {"5 Group Code", "PI"},           {"5 Amount 1", "2"},
      {"6 Group Code", ""},             {"Reimbursement Rate", "80"},
      {"HCPCS Payable", "12.5"},        {"Remark Code 1", "MA01"},
      {"Remark Code 5", "MA05"},        {"ESRD Paid", "7.25"},
      {"Professional Component Billed", "30"},
      {"Coverage Amount", "85"},        {"Discount Amount", "4.5"},
      {"Patient Amount Paid", "15"},    {"Tax", ""},
  };
  for (const auto& e : expected) EXPECT_EQ(ClaimRow(claim, e.field), e.value) << e.field;

  ASSERT_EQ(LineRows(claim), 3);
  // A service with no CAS gets no line row at all, because rows are written per CAS segment, not
  // per service.
  EXPECT_EQ(p.Count("qzERT", "Entry Number", entries[0]), 2);
  EXPECT_EQ(p.Count("qzERT", "Entry Number", entries[1]), 1);
  EXPECT_EQ(p.Count("qzERT", "Entry Number", entries[2]), 0);
  // The first stored qzERT row is expected to be the first service's first CAS, with chart CH1
  // copied from the CLP and both of its reason triples.
  db::Table rows(p.connection());
  rows.SetTableName("qzERT");
  rows.Open();
  rows.First();
  EXPECT_EQ(rows.FieldByName("Chart Number").AsString(), "CH1");
  EXPECT_EQ(rows.FieldByName("Group Code").AsString(), "CO");
  EXPECT_EQ(rows.FieldByName("Reason Code 2").AsString(), "A2");
  EXPECT_EQ(rows.FieldByName("Amount 1").AsFloat(), 20.0);
  EXPECT_EQ(rows.FieldByName("Units 1").AsFloat(), 2.0);
  EXPECT_EQ(rows.FieldByName("Amount 2").AsFloat(), 1.5);
  EXPECT_GT(rows.FieldByName("Unique ID").AsInteger(), 0);
}

TEST_F(RemittanceImportTest, OnlyClaimsProcessedAsPrimaryWithASecondInsuranceAreTracked) {
  // Each case adds a new claim and imports its own file, so one case's rows never count for
  // another's.
  struct Case {
    const char* name;
    const char* status;
    bool second_insurance;
    bool tracked;
  } cases[] = {
      {"primary", "1", true, true},
      {"primary, forwarded", "19", true, true},
      {"processed as secondary", "2", true, false},
      {"denied", "4", true, false},
      {"reversal", "22", true, false},
      {"primary without a second insurance", "1", false, false},
      {"secondary without a second insurance", "2", false, false},
  };
  for (const Case& c : cases) {
    // An empty Insurance Carrier 2 in extra removes the second insurance for the cases that need
    // none.
    const std::int64_t claim =
        AddTrackedClaim(1, {{"Insurance Carrier 2", S(c.second_insurance ? "CAR2" : "")}});
    const std::int64_t entry = p.LinesOfClaim(claim)[0];
    const RemittanceImport result = Import(
        Remittance({ClaimSegments(c.status, {"CAS*CO*45*40"},
                                  {{Entry(entry), {"CAS*CO*45*40"}}})}));
    EXPECT_EQ(result.claims_written, c.tracked ? 1 : 0) << c.name;
    EXPECT_EQ(ClaimRows(claim), c.tracked ? 1 : 0) << c.name;
    EXPECT_EQ(LineRows(claim), c.tracked ? 1 : 0) << c.name;
  }
  // Every claim is new, so no case has tracking to overwrite and no question is asked.
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(RemittanceImportTest, ServicesOfOtherChartsOrUnknownEntriesAreIgnored) {
  const std::int64_t claim = AddTrackedClaim(1);
  const std::int64_t entry = p.LinesOfClaim(claim)[0];
  // None of these is the claim's entry: zero, non-numeric text, empty text, a number with no line
  // and a negative number; each file is imported in turn.
  for (const std::string& control : {S("0"), S("12X"), S(""), S("99999"), S("-3")}) {
    Import(Remittance({ClaimSegments("1", {}, {{control, {"CAS*CO*45*40"}}})}));
  }
  // The right entry under chart CH2 still matches nothing, because chart and entry must both
  // agree.
  Import(Remittance({ClaimSegments("1", {}, {{Entry(entry), {"CAS*CO*45*40"}}}, "CH2")}));
  // With no matching service, no claim row is written either, even though the earlier CLPs carry
  // chart CH1.
  EXPECT_EQ(ClaimRows(claim), 0);
  EXPECT_EQ(p.Count("qzERT", "Group Code", S("CO")), 0);
}

TEST_F(RemittanceImportTest, AClaimLevelAdjustmentAfterTheFirstServiceBelongsToTheService) {
  const std::int64_t claim = AddTrackedClaim(2);
  const std::vector<std::int64_t> entries = p.LinesOfClaim(claim);
  // Starts from a CLP with one claim-level CAS and no services, then appends service segments in a
  // hand-picked order without DTM.
  std::vector<std::string> segments = ClaimSegments("1", {"CAS*CO*45*1"}, {});
  // The second SVC starts a new list: the CAS after the first REF*6R goes
  // with the first service's REF only if it comes before that REF.
  for (const std::string& line :
       {S("SVC*HC:99213*100*60**1"), S("CAS*PR*1*7"), S("REF*6R*") + Entry(entries[0]),
        S("CAS*OA*23*3"), S("SVC*HC:99213*100*60**1"), S("CAS*PR*2*8"),
        S("REF*6R*") + Entry(entries[1])}) {
    segments.push_back(line);
  }
  // CO stays the only claim group, the OA that follows the first REF*6R lands in neither table,
  // and each service keeps the PR it carried before its REF.
  Import(Remittance({segments}));
  EXPECT_EQ(ClaimRow(claim, "1 Group Code"), "CO");
  EXPECT_EQ(ClaimRow(claim, "2 Group Code"), "");
  EXPECT_EQ(p.Count("qzERT", "Entry Number", entries[0]), 1);
  EXPECT_EQ(p.Count("qzERT", "Entry Number", entries[1]), 1);
  EXPECT_EQ(p.Count("qzERT", "Group Code", S("OA")), 0);
  EXPECT_EQ(p.Count("qzERT", "Group Code", S("PR")), 2);
}

TEST_F(RemittanceImportTest, OnlyFiveClaimAdjustmentGroupsAreKept) {
  const std::int64_t claim = AddTrackedClaim(1);
  // Six claim-level groups with reasons 1 to 6: group 5 holds reason 5 and nothing of the sixth,
  // OA, is kept.
  Import(Remittance({ClaimSegments(
      "1", {"CAS*CO*1*1", "CAS*CO*2*2", "CAS*CO*3*3", "CAS*CO*4*4", "CAS*CO*5*5", "CAS*OA*6*6"},
      {{Entry(p.LinesOfClaim(claim)[0]), {}}})}));
  EXPECT_EQ(ClaimRow(claim, "5 Reason Code 1"), "5");
  EXPECT_EQ(ClaimRow(claim, "6 Group Code"), "");
  EXPECT_EQ(ClaimRow(claim, "6 Reason Code 1"), "");
}

// Four claims of one file, the first three with tracking already (one old
// line row each, group "XX"), the fourth without.
class ExistingTracking : public Tracking {
 public:
  // Every claim is CH1 with one line; only the first three get a qzERC row and a qzERT row marked
  // XX, so the fourth has nothing to overwrite.
  ExistingTracking() {
    for (int n = 0; n < 4; ++n) {
      claims.push_back(AddTrackedClaim(1));
      if (n < 3) {
        p.Add("qzERC", {{"Claim Number", claims.back()}, {"1 Group Code", S("XX")}});
        p.Add("qzERT", {{"Claim Number", claims.back()}, {"Group Code", S("XX")}});
      }
    }
  }

  RemittanceImport ImportAll() {
    std::vector<std::vector<std::string>> clps;
    for (std::int64_t claim : claims) {
      // Each CLP carries claim CAS CO and one service CAS PR, so an imported claim reads CO and
      // PR, while a kept claim reads XX in both tables.
      clps.push_back(ClaimSegments("1", {"CAS*CO*45*40"},
                                   {{Entry(p.LinesOfClaim(claim)[0]), {"CAS*PR*1*15"}}}));
    }
    return Import(Remittance(clps));
  }

  // Whether the claim's tracking is the imported one (else the old one).
  bool Imported(std::int64_t claim) {
    const bool imported = ClaimRow(claim, "1 Group Code") == "CO";
    // There is exactly one row in each table either way, because an overwrite replaces the old
    // rows rather than adding beside them.
    EXPECT_EQ(ClaimRows(claim), 1);
    EXPECT_EQ(LineRows(claim), 1);
    EXPECT_EQ(p.Read("qzERT", "IDXCLAIMNUMBER", {claim}, "Group Code"), imported ? "PR" : "XX");
    return imported;
  }

  std::vector<std::int64_t> claims;
};

TEST(OverwriteTest, AnswersDecidePerClaimAndForTheRestOfTheFile) {
  struct Case {
    const char* name;
    std::vector<Answer> answers;
    std::vector<bool> imported;  // the three existing claims
  } cases[] = {
      {"yes, no, yes", {Answer::kYes, Answer::kNo, Answer::kYes}, {true, false, true}},
      {"no to all", {Answer::kNoToAll}, {false, false, false}},
      {"yes to all", {Answer::kYesToAll}, {true, true, true}},
      {"no, then yes to all", {Answer::kNo, Answer::kYesToAll}, {false, true, true}},
      {"yes, then no to all", {Answer::kYes, Answer::kNoToAll}, {true, false, false}},
      {"closed box", {Answer::kCancel, Answer::kCancel, Answer::kCancel}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh ExistingTracking per case keeps rows and queued answers from carrying over between
    // cases.
    ExistingTracking fresh;
    for (Answer answer : c.answers) fresh.ui.QueueAnswer(answer);
    const RemittanceImport result = fresh.ImportAll();
    // One question per answer: after yes-to-all or no-to-all the rest of the file is decided
    // without asking, so "no, then yes to all" shows two questions for three claims.
    ASSERT_EQ(fresh.ui.messages().size(), c.answers.size());
    for (std::size_t n = 0; n < c.answers.size(); ++n) {
      // The questions come in claim order and each names its claim number.
      EXPECT_EQ(fresh.ui.messages()[n].text,
                "Remittance tracking already exists for claim " +
                    std::to_string(fresh.claims[n]) +
                    ", would you like to overwrite this information?");
      EXPECT_EQ(fresh.ui.messages()[n].kind, base::MessageKind::kConfirmation);
      EXPECT_EQ(fresh.ui.messages()[n].buttons, base::Buttons::kYesNoNoToAllYesToAll);
    }
    // A cancelled box counts as no for that claim, and the next claim is asked again.
    for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(fresh.Imported(fresh.claims[n]), c.imported[n]);
    // The claim without tracking is added whatever the answers.
    EXPECT_TRUE(fresh.Imported(fresh.claims[3]));
    // Example, "no, then yes to all": imported false, true, true gives 2 overwritten, 1 kept and 3
    // written, the fourth claim included.
    int overwritten = 0;
    for (bool imported : c.imported) overwritten += imported ? 1 : 0;
    EXPECT_EQ(result.claims_overwritten, overwritten);
    EXPECT_EQ(result.claims_kept, 3 - overwritten);
    EXPECT_EQ(result.claims_written, overwritten + 1);
  }
}

// A disk that fills or a lock that is lost part-way through the writes: the
// database refuses the line row of the third claim after its old rows were
// deleted. That claim keeps its old tracking whole; every other claim has
// either its old tracking or the new one, never a part of either.
TEST(DatabaseFailureTest, AFailedWriteLeavesTheOldTrackingWhole) {
  ExistingTracking fresh;
  // Yes to all means only the first claim is asked, and the writes for all three existing claims
  // are attempted.
  fresh.ui.QueueAnswer(Answer::kYesToAll);
  const std::string failing_claim = std::to_string(fresh.claims[2]);
  {
    // Beside the import's own connection, as another program would.
    sqlite3* raw = nullptr;
    // Opens the connection's database file directly with SQLite, as a second connection beside the
    // import's own.
    const std::string file = (fs::path(fresh.p.connection().Folder()) / "qzddf.add").string();
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    // Aborts any qzERT insert whose Claim Number is the third claim's, with the error text SQLite
    // uses for a full disk.
    const std::string trigger =
        "CREATE TRIGGER fail_third BEFORE INSERT ON \"qzERT\" WHEN NEW.\"Claim Number\" = " +
        failing_claim + " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
    EXPECT_EQ(sqlite3_exec(raw, trigger.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(raw);
  }

  // The failure escapes ImportAll as an exception rather than being reported as a refusal.
  EXPECT_ANY_THROW(fresh.ImportAll());

  // Imported also checks one row in each table, so the third claim must have its old XX rows back
  // in full.
  EXPECT_FALSE(fresh.Imported(fresh.claims[2]));
  // The returned bool is ignored: either outcome is accepted, but Imported's row counts and
  // matching line group must hold.
  for (std::size_t n : {0, 1}) fresh.Imported(fresh.claims[n]);  // whole, old or new
  // The fourth claim may not have been reached; equal counts accept no rows or one of each, but
  // never a claim row without its line row.
  EXPECT_EQ(fresh.ClaimRows(fresh.claims[3]), fresh.LineRows(fresh.claims[3]));
}

TEST_F(RemittanceImportTest, AnAmountThatIsNotANumberRefusesTheWholeClaimAndKeepsItsTracking) {
  struct Case {
    const char* name;
    std::vector<std::string> claim_level;
    std::vector<std::string> service_adjustments;
    std::string payment_date;
    std::string named;
  } cases[] = {
      {"claim CAS amount", {"CAS*CO*45*4O"}, {}, "20240301", "CAS03 \"4O\" (1 Amount 1)"},
      {"claim CAS units", {"CAS*CO*45*40*one"}, {}, "20240301", "CAS04 \"one\" (1 Units 1)"},
      {"service CAS amount", {}, {"CAS*PR*1*1,5"}, "20240301", "CAS03 \"1,5\" (Amount 1)"},
      {"MOA02", {"MOA**$3"}, {}, "20240301", "MOA02 \"$3\" (HCPCS Payable)"},
      {"AMT02", {"AMT*AU*8 5"}, {}, "20240301", "AMT02 \"8 5\" (Coverage Amount)"},
      {"payment date", {}, {}, "20241301", "BPR16 \"20241301\" (Adjudication Date) is not a date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tracking fresh;
    const std::int64_t claim = fresh.AddTrackedClaim(1);
    // Only the first claim gets old XX tracking, so the import must ask before replacing it; the
    // second claim has none.
    fresh.p.Add("qzERC", {{"Claim Number", claim}, {"1 Group Code", S("XX")}});
    fresh.p.Add("qzERT", {{"Claim Number", claim}, {"Group Code", S("XX")}});
    const std::int64_t other = fresh.AddTrackedClaim(1);
    // The answer is yes, so it is the refusal, not the answer, that keeps the old tracking.
    fresh.ui.QueueAnswer(Answer::kYes);
    const RemittanceImport result = fresh.Import(Remittance(
        {ClaimSegments("1", c.claim_level,
                       {{Entry(fresh.p.LinesOfClaim(claim)[0]), c.service_adjustments}}),
         ClaimSegments("1", {}, {{Entry(fresh.p.LinesOfClaim(other)[0]), {"CAS*CO*45*1"}}})},
        c.payment_date));
    // A bad payment date stands for every claim of the payment.
    const bool good_date = c.payment_date == "20240301";
    // A bad amount refuses only its own claim, while a bad BPR16 date applies to every CLP of the
    // payment, so both claims are refused.
    ASSERT_EQ(result.refused.size(), good_date ? 1u : 2u);
    // The message names the element, the bad text in quotes and the target field; rfind from
    // position 0 tests that it starts with the claim's prefix.
    EXPECT_NE(result.refused[0].find(c.named), std::string::npos) << result.refused[0];
    EXPECT_EQ(result.refused[0].rfind("Remittance tracking for claim " + std::to_string(claim) +
                                          " was not imported: ", 0),
              0u);
    // The refusal is shown after the overwrite question, yet that yes replaces nothing.
    ASSERT_GE(fresh.ui.messages().size(), 2u);  // the overwrite question, then the refusal
    EXPECT_EQ(fresh.ui.messages()[1].kind, base::MessageKind::kError);
    EXPECT_EQ(fresh.ui.messages()[1].text, result.refused[0]);
    // The old tracking stays whole.
    EXPECT_EQ(fresh.ClaimRow(claim, "1 Group Code"), "XX");
    EXPECT_EQ(fresh.LineRows(claim), 1);
    EXPECT_EQ(fresh.ClaimRows(claim), 1);
    // The next claim is imported all the same.
    EXPECT_EQ(fresh.ClaimRows(other), good_date ? 1 : 0);
  }
}

TEST_F(RemittanceImportTest, AmountsAreKeptToTheCent) {
  const std::int64_t claim = AddTrackedClaim(1);
  // CAS03 0.105 has a half cent, CAS04 2.75 is units, and the second triple's amount is negative.
  Import(Remittance({ClaimSegments("1", {"CAS*CO*45*0.105*2.75*A1*-1.08"},
                                   {{Entry(p.LinesOfClaim(claim)[0]), {}}})}));
  db::Table row(p.connection());
  row.SetTableName("qzERC");
  row.Open();
  row.First();
  // The half cent rounds up to 0.11; the units keep both decimals and the negative amount keeps
  // its sign.
  EXPECT_EQ(row.FieldByName("1 Amount 1").AsFloat(), 0.11);
  EXPECT_EQ(row.FieldByName("1 Units 1").AsFloat(), 2.75);
  EXPECT_EQ(row.FieldByName("1 Amount 2").AsFloat(), -1.08);
}

TEST_F(RemittanceImportTest, AMissingFileImportsNothing) {
  // Nothing is written at this path beforehand, so the import finds no file.
  const RemittanceImport result =
      ImportRemittanceTracking(p.connection(), ui, p.folder().path() / "missing.ERA");
  EXPECT_FALSE(result.file_read);
  EXPECT_EQ(result.claims_written, 0);
}

// The public sample files, in the layout filing leaves them in, over a
// practice whose transactions carry the entry numbers their REF*6R name.
class PublicSampleTest : public RemittanceImportTest {
 public:
  // A tracked claim of `chart` with one line of entry number `entry`.
  std::int64_t AddClaimWithEntry(const std::string& chart, std::int64_t entry) {
    // The chart is set as text and the line's Entry Number as entry, so a sample's CLP01 and
    // REF*6R together point to this claim.
    const std::int64_t claim = p.AddClaim({{"Chart Number", chart},
                                           {"Insurance Carrier 2", S("CAR2")},
                                           {"Secondary Billing Method", S("E")}});
    p.AddLine(claim, {{"Entry Number", entry}});
    return claim;
  }

  RemittanceImport ImportSample(const std::string& name) {
    const fs::path file = p.folder().path() / (name + ".ERA");
    // EMC_SOURCE_DIR locates the shared sample folder; a normalised copy is written into the
    // practice folder and imported from there.
    testing::WriteNormalisedCopy(fs::path(EMC_SOURCE_DIR) / "../shared/samples/x12" / name, file);
    return ImportRemittanceTracking(p.connection(), ui, file);
  }

  static bool SamplesPresent() {
    return fs::exists(fs::path(EMC_SOURCE_DIR) / "../shared/samples/x12");
  }
};

TEST_F(PublicSampleTest, SmallSampleImportsItsPrimaryClaims) {
  // Skips rather than fails when the sample folder is absent.
  if (!SamplesPresent()) GTEST_SKIP() << "the public samples are not on this machine";
  // Every CLP of the file: status 1 (444444, 333333), 2 (111111), 4, 25, 22.
  std::vector<std::int64_t> claims;
  for (std::int64_t chart :
       {444444, 999999, 888888, 111111, 121212, 333333, 777777, 123456, 90909}) {
    // Chart 90909 is written with its leading zero as 090909, while its entry number stays 90909.
    const std::string text = chart == 90909 ? "090909" : std::to_string(chart);
    claims.push_back(AddClaimWithEntry(text, chart));
  }
  const RemittanceImport result = ImportSample("835_4010_bom_example.x12");
  EXPECT_TRUE(ui.messages().empty());
  // The two status 1 claims are written: 444444 with one line row and 333333 with two, three in
  // all.
  EXPECT_EQ(result.claims_written, 2);
  EXPECT_EQ(result.line_rows_written, 3);
  EXPECT_EQ(ClaimRows(claims[0]), 1);
  EXPECT_EQ(ClaimRow(claims[0], "Payer Amount Paid"), "56.52");
  EXPECT_EQ(ClaimRow(claims[0], "Adjudication Date"), "03/15/2004");
  EXPECT_EQ(LineRows(claims[0]), 1);
  EXPECT_EQ(p.Read("qzERT", "IDXCLAIMNUMBER", {claims[0]}, "Amount 1"), "0.18");
  EXPECT_EQ(ClaimRows(claims[5]), 1);
  EXPECT_EQ(ClaimRow(claims[5], "Patient Responsible"), "14.92");
  EXPECT_EQ(LineRows(claims[5]), 2);
  // Every other chart gets no claim row.
  for (std::size_t n : {1u, 2u, 3u, 4u, 6u, 7u, 8u}) EXPECT_EQ(ClaimRows(claims[n]), 0) << n;
}

TEST_F(PublicSampleTest, DeidentifiedSampleMatchesNoPracticeChart) {
  if (!SamplesPresent()) GTEST_SKIP() << "the public samples are not on this machine";
  // Its REF*6R "999999" names this transaction, but its charts are longer
  // than any practice chart, so no service is the practice's.
  const std::int64_t claim = AddClaimWithEntry("99999999", 999999);
  // An entry match alone is not enough: no row and no message, yet the file still counts as read.
  const RemittanceImport result = ImportSample("835_4010_deidentified.x12");
  EXPECT_TRUE(result.file_read);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(result.claims_written, 0);
  EXPECT_EQ(ClaimRows(claim), 0);
}

}  // namespace
}  // namespace emc::remittance
