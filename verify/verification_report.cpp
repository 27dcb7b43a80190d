#include "verify/verification_report.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii_text.h"
#include "base/cents.h"
#include "reports/banded_report.h"
#include "reports/currency_text.h"
#include "reports/printed_on_footer.h"
#include "x12_837/claims_of_run.h"
#include "x12_837/code_sets.h"

namespace emc::verify {

namespace {

using reports::Align;
using reports::Band;
using reports::BandText;
using reports::Points;
using reports::PrintState;

constexpr std::string_view kPrimaryTitle = "EDI Primary Insurance Verification";
constexpr std::string_view kSecondaryTitle = "EDI Secondary Insurance Verification";
constexpr std::string_view kBatchCaption = "EDI Batch Verification Report";
constexpr std::string_view kFirstGroup = "First One";
constexpr std::string_view kNotFound = "Not Found";
constexpr std::string_view kNone = "None";

// The page and its columns, in layout units (96 to the inch). Texts and
// rules of one band lie at least one text row (17 units) apart, and a band
// is at least as many rows high as it has rows of texts, so that the
// fixed-width text form keeps each on its own line.
constexpr int kWidth = 720;  // Letter less two half-inch margins
constexpr int kRow = 17;

// A column of the claim and line rows: where it starts and how wide it is.
struct Column {
  int x;
  int width;
};

// Row 1 of a claim, and its column titles.
constexpr Column kClaimNumberColumn{0, 48};
constexpr Column kChartColumn{54, 60};
constexpr Column kPatientColumn{120, 150};
constexpr Column kPolicyColumn{276, 120};
constexpr Column kGroupColumn{402, 108};
constexpr Column kReferringColumn{516, 114};
constexpr Column kFacilityColumn{636, 84};
// A service line, and its column titles.
constexpr Column kDateFromColumn{0, 66};
constexpr Column kProcedureColumn{72, 60};
constexpr Column kModifiersColumn{138, 72};  // four of 18 each
constexpr Column kPlaceColumn{216, 30};
constexpr Column kTypeColumn{252, 30};
constexpr Column kUnitsColumn{288, 48};
constexpr Column kDiagnosesColumn{342, 66};
constexpr Column kPointersColumn{408, 186};
constexpr Column kAmountColumn{600, 120};

// The claim band: two rows, then the diagnosis rows of kDiagnosisRowHeight
// from kFirstDiagnosisRow; cut after the last diagnosis row that shows.
constexpr int kDiagnosisRows = 8;
constexpr int kFirstDiagnosisRow = 42;
constexpr int kDiagnosisRowHeight = 17;
constexpr int kClaimBandHeight = kFirstDiagnosisRow + kDiagnosisRowHeight * kDiagnosisRows;  // 178
constexpr int ClaimBandHeightTo(int last_row) {
  return kFirstDiagnosisRow + kDiagnosisRowHeight * last_row;  // 59 shows row 1 only
}

constexpr std::array<std::string_view, kDiagnosisRows> kDiagnosisFields = {
    "Diagnosis Code 1", "Diagnosis Code 2", "Diagnosis Code 3", "Diagnosis Code 4",
    "Diagnosis_Code5",  "Diagnosis_Code6",  "Diagnosis_Code7",  "Diagnosis_Code8"};

// The names of the numbered fields and texts a line and a claim show, made
// once rather than on every line.
constexpr std::array<std::string_view, 4> kModifierFields = {"Modifier 1", "Modifier 2",
                                                             "Modifier 3", "Modifier 4"};
constexpr std::array<std::string_view, 4> kModifierTexts = {"lblModifier1", "lblModifier2",
                                                            "lblModifier3", "lblModifier4"};
constexpr std::array<std::string_view, 8> kPointerFields = {
    "Diagnosis Pointer 1", "Diagnosis Pointer 2", "Diagnosis Pointer 3", "Diagnosis Pointer 4",
    "Diagnosis Pointer 5", "Diagnosis Pointer 6", "Diagnosis Pointer 7", "Diagnosis Pointer 8"};

std::string Text(db::DataSet& data_set, std::string_view field) {
  return data_set.FieldByName(field).AsString();
}

// The report's walk over a data set.
class TableRecords : public reports::RecordSource {
 public:
  explicit TableRecords(db::Table& table) : table_(table) {}
  void First() override { table_.First(); }
  void Next() override { table_.Next(); }
  bool Eof() override { return table_.Eof(); }

 private:
  db::Table& table_;
};

BandText& AddColumnText(Band& band, std::string name, Column column, int y,
                        Align align = Align::kLeft, std::string text = "") {
  return band.AddText(std::move(name), column.x, y, column.width, 15, Points(8), align,
                      std::move(text));
}

// The form of the report, TformVerRep: the report QrVerRep with its bands,
// the run state, and the bands' handlers. It reads the practice's data sets
// and never writes them.
class TformVerRep {
 public:
  // FormCreate: binds the report to tblClaim and the line band to
  // tblTransaction; every total, counter and flag starts at zero.
  TformVerRep(db::TdmOrvaneCurrent& dm, const base::DateTime& printed_at)
      : dm_(dm), printed_at_(printed_at), claims_(dm.tblClaim), lines_(dm.tblTransaction) {
    QrVerRep.SetRecords(&claims_);
    QrVerRep.page_header_on_first_page = false;
    QrVerRep.page_footer_on_last_page = true;
    QrVerRep.print_if_empty = true;
    QrVerRep.before_report = [this] { QrVerRepBeforePrint(); };
    BuildTitle();
    BuildPageHeader();
    BuildGroups();
    BuildClaimBand();
    BuildLineBands();
    BuildSummary();
    BuildPageFooter();
  }

  void SetReportOptions(std::string_view program_prefix, std::string_view report_file_name,
                        const db::ClaimRunKind& run) {
    ProgramPrefix = std::string(program_prefix.substr(0, 7));
    ReportFileName = std::string(report_file_name);
    Run = run;
    LastGroupID = std::string(kFirstGroup);
    report_title_ = std::string(run.bills_second_policy() ? kSecondaryTitle : kPrimaryTitle);
    // A rebill says so on every page: the claims on it were billed before.
    batch_caption_ = std::string(kBatchCaption);
    if (run.rebill()) {
      batch_caption_ += " - Rebill of claims billed more than " +
                        std::to_string(run.rebill_days) + " days ago";
    }
    // The receiver group's expression reads the billed policy's receiver
    // field on each claim, so nothing more changes here.
  }

  void SetIncludeRanges(std::string_view receiver_answer, const db::SelectionRangeTexts& ranges) {
    title_->Text("lblPracticeName").text = PracticeName();
    title_->Text("lblReportTitle").text = report_title_;
    title_->Text("lblBatch").text = batch_caption_;
    const std::array<std::string, 6> lines = {
        "Receiver: " + (receiver_answer.empty() ? std::string("ALL") : std::string(receiver_answer)),
        ranges.chart_number, ranges.date_created, ranges.billing_code, ranges.provider,
        ranges.insurance_carrier};
    for (std::size_t n = 0; n < lines.size(); ++n) {
      title_->Text("lblRange" + std::to_string(n + 1)).text = lines[n];
    }
  }

  reports::PreparedReport Prepare() { return QrVerRep.Prepare(); }

 private:
  std::string PracticeName() {
    db::Table& practice = dm_.tblPractice;
    practice.First();
    return practice.Eof() ? std::string() : Text(practice, "Practice Name");
  }

  // The code column ("Code 1" to "Code 3") that the claim's carrier takes
  // by its `code_set_field` ("Diagnosis Code Set"); "Code 1" when
  // tblInsurance does not stand on that carrier.
  std::string_view CodeSetColumnFor(std::string_view code_set_field) {
    const std::string carrier = Text(dm_.tblClaim, Run.billed_fields().carrier);
    if (Text(dm_.tblInsurance, "Code") != carrier) return "Code 1";
    return x12::CodeSetColumn(Text(dm_.tblInsurance, code_set_field));
  }

  // ---------------------------------------------------------------------
  // Layout

  // Practice name, report title and "EDI Batch Verification Report", as
  // the title and the page header begin.
  static void AddReportHeading(Band& band) {
    band.AddText("lblPracticeName", 0, 0, kWidth, 20, Points(12, true), Align::kCenter);
    band.AddText("lblReportTitle", 0, 24, kWidth, 24, Points(14, true), Align::kCenter);
    band.AddText("lblBatch", 0, 51, kWidth, 20, Points(12), Align::kCenter);
  }

  // QRBand1: the first page holds it and the page footer only.
  void BuildTitle() {
    Band& band = QrVerRep.AddTitle("QRBand1", 215);
    title_ = &band;
    band.new_page_after = true;
    AddReportHeading(band);
    band.AddRule("ruleTitle", 0, 77, kWidth);
    band.AddText("lblIncludeRanges", 0, 85, kWidth, 20, Points(12), Align::kLeft,
                 "EDI Verification Report Include Ranges:");
    for (int n = 0; n < 6; ++n) {
      band.AddText("lblRange" + std::to_string(n + 1), 24, 110 + kRow * n, kWidth - 24, 17,
                   Points(10));
    }
  }

  // bandName: on every page but the first.
  void BuildPageHeader() {
    Band& band = QrVerRep.AddPageHeader("bandName", 120);
    AddReportHeading(band);
    constexpr int kTitles1 = 77;
    constexpr int kTitles2 = 94;
    AddColumnText(band, "lblClaimNumberTitle", kClaimNumberColumn, kTitles1, Align::kLeft, "Claim #");
    AddColumnText(band, "lblChartTitle", kChartColumn, kTitles1, Align::kLeft, "Chart#");
    AddColumnText(band, "lblPatientTitle", kPatientColumn, kTitles1, Align::kLeft, "Patient Name");
    AddColumnText(band, "lblPolicyTitle", kPolicyColumn, kTitles1, Align::kLeft, "Policy#");
    AddColumnText(band, "lblGroupTitle", kGroupColumn, kTitles1, Align::kLeft, "Group#");
    AddColumnText(band, "lblReferringTitle", kReferringColumn, kTitles1, Align::kLeft,
                  "Referring Provider");
    AddColumnText(band, "lblFacilityTitle", kFacilityColumn, kTitles1, Align::kLeft, "Facility");
    AddColumnText(band, "lblDateFromTitle", kDateFromColumn, kTitles2, Align::kLeft, "Date From");
    AddColumnText(band, "lblProcedureTitle", kProcedureColumn, kTitles2, Align::kLeft,
                  "Proc. Code");
    AddColumnText(band, "lblModifiersTitle", kModifiersColumn, kTitles2, Align::kLeft,
                  "Modifiers");
    AddColumnText(band, "lblPosTitle", kPlaceColumn, kTitles2, Align::kLeft, "Pos");
    AddColumnText(band, "lblTosTitle", kTypeColumn, kTitles2, Align::kLeft, "Tos");
    AddColumnText(band, "lblUnitsTitle", kUnitsColumn, kTitles2, Align::kLeft, "Units");
    AddColumnText(band, "lblDiagnosesTitle", kDiagnosesColumn, kTitles2, Align::kLeft,
                  "Diagnoses");
    AddColumnText(band, "lblAmountTitle", kAmountColumn, kTitles2, Align::kRight, "Amount");
    band.AddRule("ruleColumns", 0, 113, kWidth);
    band.before_print = [this, &band](const PrintState&) { return bandNameBeforePrint(band); };
  }

  void BuildGroups() {
    reports::BandedReport::Group receiver = QrVerRep.AddGroup(
        [this] { return Text(dm_.tblClaim, Run.billed_fields().receiver); },
        "BandReceiver", 40, "BandReceiverTotals", 24);
    receiver.header.AddText("lblReceiver", 0, 0, kWidth, 18, Points(11), Align::kCenter);
    receiver.header.AddText("lblFileName", 0, 20, kWidth, 17, Points(10), Align::kCenter);
    receiver.header.before_print = [this, &band = receiver.header](const PrintState&) {
      return bandReceiverBeforePrint(band);
    };
    receiver.footer.AddText("lblReceiverTotal", 0, 2, 594, 17, Points(10, true), Align::kRight);
    receiver.footer.AddText("lblReceiverAmount", kAmountColumn.x, 2, kAmountColumn.width, 17,
                            Points(10, true), Align::kRight);
    receiver.footer.before_print = [this, &band = receiver.footer](const PrintState&) {
      return bandReceiverTotalsBeforePrint(band);
    };
    receiver.footer.after_print = [this](bool) { bandReceiverTotalsAfterPrint(); };

    reports::BandedReport::Group provider =
        QrVerRep.AddGroup([this] { return Text(dm_.tblClaim, "Provider"); }, "bandProvider", 24,
                          "claimfooter", 34);
    provider.header.AddText("lblProvider", 0, 2, 72, 20, Points(12), Align::kLeft, "Provider:");
    provider.header.AddText("lblProviderName", 78, 2, 330, 20, Points(10, true));
    provider.header.AddText("lblGroupSuffix", 420, 2, 300, 20, Points(10), Align::kRight);
    provider.header.before_print = [this, &band = provider.header](const PrintState&) {
      return BandProviderBeforePrint(band);
    };
    provider.footer.AddText("lblProviderTotal", 0, 2, 594, 17, Points(10, true), Align::kRight);
    provider.footer.AddText("lblProviderAmount", kAmountColumn.x, 2, kAmountColumn.width, 17,
                            Points(10, true), Align::kRight);
    provider.footer.AddRule("ruleProvider", 0, 21, kWidth);
    provider.footer.before_print = [this, &band = provider.footer](const PrintState&) {
      return BandProviderTotalsBeforePrint(band);
    };
    provider.footer.after_print = [this](bool) { BandProviderTotalsAfterPrint(); };
  }

  void BuildClaimBand() {
    Band& band = QrVerRep.AddDetail("bandClaim", kClaimBandHeight);
    constexpr int kRow1 = 2;
    constexpr int kRow2 = 21;
    AddColumnText(band, "lblClaimNumber", kClaimNumberColumn, kRow1);
    AddColumnText(band, "lblChart", kChartColumn, kRow1);
    AddColumnText(band, "lblPatient", kPatientColumn, kRow1);
    AddColumnText(band, "lblPolicy", kPolicyColumn, kRow1);
    AddColumnText(band, "lblGroup", kGroupColumn, kRow1);
    AddColumnText(band, "lblReferring", kReferringColumn, kRow1);
    AddColumnText(band, "lblFacility", kFacilityColumn, kRow1);
    band.AddText("lblCarrierCaption", 0, kRow2, 108, 15, Points(8), Align::kLeft,
                 "Insurance Carrier:");
    band.AddText("lblCarrier", 114, kRow2, 400, 15, Points(8));
    band.AddText("lblDiagnosesCaption", 0, kFirstDiagnosisRow, 66, 15, Points(8), Align::kLeft,
                 "Diagnoses:");
    for (int row = 1; row <= kDiagnosisRows; ++row) {
      const int y = kFirstDiagnosisRow + kDiagnosisRowHeight * (row - 1);
      const std::string n = std::to_string(row);
      band.AddText("lblDiagNumber" + n, 72, y, 18, 15, Points(8));
      band.AddText("lblDiagCode" + n, 96, y, 66, 15, Points(8));
      band.AddText("lblDiagDescription" + n, 168, y, 426, 15, Points(8));
    }
    band.before_print = [this, &band](const PrintState&) { return ClaimBandBeforePrint(band); };
  }

  void BuildLineBands() {
    reports::BandedReport::SubDetail sub =
        QrVerRep.AddSubDetail(lines_, "BandTransactions", 17, "transactionfooter", 22);
    Band& line = sub.band;
    constexpr int kY = 1;
    AddColumnText(line, "lblDateFrom", kDateFromColumn, kY);
    AddColumnText(line, "lblProcedure", kProcedureColumn, kY);
    for (std::size_t n = 0; n < kModifierTexts.size(); ++n) {
      line.AddText(std::string(kModifierTexts[n]), kModifiersColumn.x + 18 * static_cast<int>(n),
                   kY, 18, 15, Points(8));
    }
    AddColumnText(line, "lblPlace", kPlaceColumn, kY);
    AddColumnText(line, "lblType", kTypeColumn, kY);
    AddColumnText(line, "lblUnits", kUnitsColumn, kY);
    AddColumnText(line, "lblDiagnosisCaption", kDiagnosesColumn, kY, Align::kLeft, "Diagnosis:");
    AddColumnText(line, "lblPointers", kPointersColumn, kY);
    AddColumnText(line, "lblAmount", kAmountColumn, kY, Align::kRight);
    line.before_print = [this, &line](const PrintState&) {
      return BandTransactionBeforePrint(line);
    };

    Band& footer = sub.footer;
    footer.AddText("lblClaimTotal", 0, 3, 594, 17, Points(8, true), Align::kRight);
    footer.AddText("lblClaimAmount", kAmountColumn.x, 3, kAmountColumn.width, 17,
                   Points(8, true), Align::kRight);
    footer.before_print = [this, &footer](const PrintState&) {
      return ClaimFooterBeforePrint(footer);
    };
    footer.after_print = [this](bool) { ClaimFooterAfterPrint(); };
  }

  void BuildSummary() {
    Band& band = QrVerRep.AddSummary("SummaryBand1", 60);
    const std::array<std::string_view, 3> captions = {"Total Transaction(s):", "Total Claim(s):",
                                                      "Batch Total:"};
    const std::array<std::string_view, 3> values = {"lblTransactionCount", "lblClaimCount",
                                                    "lblBatchTotal"};
    for (std::size_t n = 0; n < captions.size(); ++n) {
      const int y = 4 + kRow * static_cast<int>(n);
      band.AddText("lblSummaryCaption" + std::to_string(n + 1), 342, y, 252, 17,
                   Points(10, true), Align::kRight, std::string(captions[n]));
      band.AddText(std::string(values[n]), kAmountColumn.x, y, kAmountColumn.width, 17,
                   Points(10, true), Align::kRight);
    }
    band.before_print = [this, &band](const PrintState&) { return bandTotalsBeforePrint(band); };
  }

  void BuildPageFooter() { reports::AddPrintedOnFooter(QrVerRep, printed_at_); }

  // ---------------------------------------------------------------------
  // Handlers

  void QrVerRepBeforePrint() {
    ProviderPrinted = false;
    ReceiverPrinted = false;
  }

  bool bandNameBeforePrint(Band& band) {
    band.Text("lblPracticeName").text = PracticeName();
    band.Text("lblReportTitle").text = report_title_;
    band.Text("lblBatch").text = batch_caption_;
    return true;
  }

  bool bandReceiverBeforePrint(Band& band) {
    ReceiverPrinted = x12::ClaimReceiverUsesRunProgram(dm_, Run, ProgramPrefix);
    if (!ReceiverPrinted) return false;
    db::Table& receiver = dm_.tblEMCReceivers;
    receiver_heading_ =
        "EDI Receiver: " + Text(receiver, "Name") + " (" + Text(receiver, "Code") + ")";
    band.Text("lblReceiver").text = receiver_heading_;
    band.Text("lblFileName").text = "File name: " + ReportFileName;
    if (Text(receiver, "Entity_Type") == "2") {
      ++GroupSuffix;
      LastGroupID = std::string(kFirstGroup);
    }
    return true;
  }

  bool BandProviderBeforePrint(Band& band) {
    db::Table& claim = dm_.tblClaim;
    // Claims without lines are passed over, so that the heading's claim is
    // one that can be listed.
    while (!db::ClaimHasTransactions(dm_) && !claim.Eof()) claim.Next();
    ProviderPrinted = !claim.Eof() && x12::ClaimHasFileRecords(dm_, Run.billed) &&
                      x12::ClaimReceiverUsesRunProgram(dm_, Run, ProgramPrefix);
    if (!ProviderPrinted) return false;

    const std::string code = Text(claim, "Provider");
    db::Table& provider = dm_.tblClaimsProvider;
    std::string group_id;
    if (!code.empty() && provider.FindKey({code})) {
      const std::string middle = Text(provider, "Middle Initial");
      provider_text_ = Text(provider, "First Name") + " " +
                       (middle.empty() ? std::string() : middle + ". ") +
                       Text(provider, "Last Name") + " (" + code + ")";
      const std::string emc_id = Text(provider, "EMC ID");
      if (emc_id.starts_with("GRP")) group_id = emc_id;
    } else {
      // Such a claim stops the claim file; its heading counts as a
      // provider without a group.
      provider_text_ = "Claim Provider Not Found";
    }
    if (Text(dm_.tblEMCReceivers, "Entity_Type") != "2") {
      ++GroupSuffix;
    } else if (LastGroupID != kFirstGroup && LastGroupID != group_id) {
      ++GroupSuffix;
    }
    band.Text("lblProviderName").text = provider_text_;
    band.Text("lblGroupSuffix").text = "Group Control Number Suffix: " + std::to_string(GroupSuffix);
    LastGroupID = group_id;
    return true;
  }

  bool ClaimBandBeforePrint(Band& band) {
    ClaimPrinted = x12::ClaimGoesIntoFile(dm_, Run, ProgramPrefix);
    if (!ClaimPrinted) return false;
    db::Table& claim = dm_.tblClaim;
    db::Table& kase = dm_.tblCase;
    ClaimNumberText = Text(claim, "Claim Number");
    band.Text("lblClaimNumber").text = ClaimNumberText;
    const std::string chart = Text(claim, "Chart Number");
    band.Text("lblChart").text = chart;

    std::string patient(kNotFound);
    if (!chart.empty() && dm_.tblPatient.FindKey({chart})) {
      const std::string middle = Text(dm_.tblPatient, "Middle Initial");
      patient = Text(dm_.tblPatient, "First Name") + " " +
                (middle.empty() ? std::string() : middle + " ") + Text(dm_.tblPatient, "Last Name");
    }
    band.Text("lblPatient").text = patient;

    band.Text("lblPolicy").text = Text(kase, Run.billed_fields().policy);
    band.Text("lblGroup").text = Text(kase, Run.billed_fields().group);

    const std::string referring = Text(kase, "Referring Provider");
    band.Text("lblReferring").text =
        !referring.empty() && dm_.tblRefProvider.FindKey({referring})
            ? Text(dm_.tblRefProvider, "First Name") + " " + Text(dm_.tblRefProvider, "Last Name")
            : std::string(kNotFound);

    const std::string facility = Text(kase, "Facility");
    band.Text("lblFacility").text = !facility.empty() && dm_.tblAddress.FindKey({facility})
                                        ? Text(dm_.tblAddress, "Name")
                                        : std::string(kNotFound);

    const std::string carrier = Text(claim, Run.billed_fields().carrier);
    band.Text("lblCarrier").text =
        dm_.tblInsurance.FindKey({carrier})
            ? Text(dm_.tblInsurance, "Name") + " (" + Text(dm_.tblInsurance, "Code") + ")"
            : std::string(kNotFound);

    ++ClaimCount;
    ShowDiagnoses(band);
    return true;
  }

  // Rows 1 to the last diagnosis of the claim, each with its number, its
  // code in the carrier's code set and its description; the band is cut
  // below the last row.
  void ShowDiagnoses(Band& band) {
    std::array<std::string, kDiagnosisRows> codes;
    int last = 0;
    for (int row = 1; row <= kDiagnosisRows; ++row) {
      codes[row - 1] = Text(dm_.tblClaim, kDiagnosisFields[row - 1]);
      if (!codes[row - 1].empty()) last = row;
    }
    const std::string_view column = CodeSetColumnFor("Diagnosis Code Set");
    for (int row = 1; row <= kDiagnosisRows; ++row) {
      const std::string n = std::to_string(row);
      BandText& number = band.Text("lblDiagNumber" + n);
      BandText& code = band.Text("lblDiagCode" + n);
      BandText& description = band.Text("lblDiagDescription" + n);
      number.text.clear();
      code.text.clear();
      code.width = 66;
      description.text.clear();
      if (row > last) continue;
      number.text = n + ":";
      const std::string& stored = codes[row - 1];
      if (!stored.empty() && dm_.tblDiag.FindKey({stored})) {
        code.text = Text(dm_.tblDiag, column);
        description.text = Text(dm_.tblDiag, "Description");
      } else {
        code.text = kNone;
        description.text = kNone;
      }
    }
    if (last == 0) {
      BandText& code = band.Text("lblDiagCode1");
      code.text = "No Diagnoses assigned to this claim!";
      code.width = 400;  // the row has no number and no description to make room for
    }
    band.height = ClaimBandHeightTo(last == 0 ? 1 : last);
  }

  bool BandTransactionBeforePrint(Band& band) {
    db::Table& line = dm_.tblTransaction;
    if (!x12::LineGoesIntoFile(line, Run.billed)) return false;
    if (!ClaimPrinted || Text(line, "Claim Number") != Text(dm_.tblClaim, "Claim Number")) {
      return false;
    }
    for (std::size_t n = 0; n < kModifierFields.size(); ++n) {
      band.Text(kModifierTexts[n]).text = Text(line, kModifierFields[n]);
    }
    band.Text("lblDateFrom").text = Text(line, "Date From");
    band.Text("lblType").text = Text(line, "Type of Service");
    band.Text("lblPlace").text = Text(line, "Place of Service");
    band.Text("lblUnits").text = Text(line, "Units");

    // The claim file stops the run at a procedure missing from the
    // procedure table; the report shows where.
    const std::string procedure = Text(line, "Procedure Code");
    std::string shown(kNone);
    if (!procedure.empty()) {
      shown = dm_.tblProcedure.FindKey({procedure})
                  ? x12::ProcedureCodeForCarrier(
                        dm_, Text(dm_.tblClaim, Run.billed_fields().carrier))
                  : std::string(kNotFound);
    }
    band.Text("lblProcedure").text = shown;

    std::string pointers;
    for (const std::string_view field : kPointerFields) {
      const std::string pointer = Text(line, field);
      if (pointer.empty()) continue;
      if (!pointers.empty()) pointers += ", ";
      pointers += pointer;
    }
    band.Text("lblPointers").text = pointers.empty() ? std::string(kNone) : pointers;

    const std::int64_t amount = base::Cents::OfAmount(line.FieldByName("Amount").AsFloat()).count();
    band.Text("lblAmount").text = reports::CurrencyText(amount);
    ClaimTotal += amount;
    ProviderTotal += amount;
    BatchTotal += amount;
    ++TransactionCount;
    return true;
  }

  bool ClaimFooterBeforePrint(Band& band) {
    if (!ClaimPrinted) return false;
    band.Text("lblClaimTotal").text = "Claim " + ClaimNumberText + " Total:";
    band.Text("lblClaimAmount").text = reports::CurrencyText(ClaimTotal);
    return true;
  }

  void ClaimFooterAfterPrint() { ClaimTotal = 0; }

  bool BandProviderTotalsBeforePrint(Band& band) {
    if (!ProviderPrinted) return false;
    band.Text("lblProviderTotal").text = "Provider " + provider_text_ + " Total:";
    band.Text("lblProviderAmount").text = reports::CurrencyText(ProviderTotal);
    ProviderPrinted = false;
    return true;
  }

  void BandProviderTotalsAfterPrint() {
    ReceiverTotal += ProviderTotal;
    ProviderTotal = 0;
  }

  bool bandReceiverTotalsBeforePrint(Band& band) {
    if (!ReceiverPrinted) return false;
    band.Text("lblReceiverTotal").text = receiver_heading_ + " Total:";
    band.Text("lblReceiverAmount").text = reports::CurrencyText(ReceiverTotal);
    ReceiverPrinted = false;
    return true;
  }

  void bandReceiverTotalsAfterPrint() { ReceiverTotal = 0; }

  bool bandTotalsBeforePrint(Band& band) {
    band.Text("lblTransactionCount").text = std::to_string(TransactionCount);
    band.Text("lblClaimCount").text = std::to_string(ClaimCount);
    band.Text("lblBatchTotal").text = reports::CurrencyText(BatchTotal);
    return true;
  }

  db::TdmOrvaneCurrent& dm_;
  const base::DateTime printed_at_;
  TableRecords claims_;
  TableRecords lines_;
  reports::BandedReport QrVerRep;
  Band* title_ = nullptr;
  std::string report_title_;
  std::string batch_caption_;

  // Run state.
  std::string ProgramPrefix;
  std::string ReportFileName;
  db::ClaimRunKind Run;
  bool ClaimPrinted = false;
  bool ProviderPrinted = false;
  bool ReceiverPrinted = false;
  // Money in whole cents.
  std::int64_t ClaimTotal = 0;
  std::int64_t ProviderTotal = 0;
  std::int64_t ReceiverTotal = 0;
  std::int64_t BatchTotal = 0;
  int ClaimCount = 0;
  int TransactionCount = 0;
  // Counts on across receivers: never reset during the report.
  int GroupSuffix = 0;
  std::string LastGroupID;
  std::string ClaimNumberText;
  // The heading texts that the footers repeat.
  std::string receiver_heading_;
  std::string provider_text_;
};

}  // namespace

reports::PreparedReport PrepareVerificationReport(db::TdmOrvaneCurrent& practice,
                                                  const db::VerificationReportRequest& request,
                                                  const base::DateTime& printed_at) {
  // The report finds a claim's lines and its case by key, as the claim
  // file builder does; the claim selection has set these indexes already.
  for (auto [table, index] : {std::pair{&practice.tblTransaction, "idxClaim"},
                              std::pair{&practice.tblCase, "PRIMARY"}}) {
    if (!base::EqualsIgnoringCase(table->index_name(), index)) table->SetIndexName(index);
  }
  // The report reads claim after claim by key, as the build does.
  db::ReadSnapshot snapshot(practice.AdsConnection());
  TformVerRep form(practice, printed_at);
  form.SetReportOptions(request.program_prefix, request.report_file_name, request.run);
  form.SetIncludeRanges(request.receiver_answer, request.ranges);
  return form.Prepare();
}

db::ShowVerificationReport ShowVerificationReportIn(db::TdmOrvaneCurrent& practice,
                                                    base::Clock& clock,
                                                    reports::ReportViewer& viewer) {
  return [&practice, &clock, &viewer](const db::VerificationReportRequest& request) {
    viewer.ShowModal(PrepareVerificationReport(practice, request, clock.Now()));
  };
}

}  // namespace emc::verify
