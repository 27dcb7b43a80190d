#include "reports/claim_status_report.h"

#include <string>

#include "reports/received_segments.h"
#include "reports/version_line.h"

namespace emc::reports {
namespace {

// An STC of up to nine elements carries the status only; a longer one the
// adjudication and payment as well.
constexpr std::size_t kShortStatusPieces = 10;

std::string Text(std::string_view view) { return std::string(view); }

void WriteSegment(const ReceivedFormat& format, std::string_view line, TextReportWriter& out) {
  const SegmentPieces e(format.Segment(line), format.element);
  const auto element = [&](std::size_t k) { return Text(e.PieceOrLast(k)); };
  const auto component = [&](std::size_t k, std::size_t c) {
    return Text(ComponentOrLast(e.PieceOrLast(k), format.component, c));
  };
  if (format.Is(line, "NM1", "PR")) {
    out.Line("Payer: " + element(4));
  } else if (format.Is(line, "NM1", "85")) {
    out.Line("Provider: " + element(4));
    out.Line("");
  } else if (format.Is(line, "NM1", "IL")) {
    out.Line("___________________________________________________________");
    out.Line("Insured: " + element(4) + ", " + element(5));
    out.Line("ID: " + element(10));
  } else if (format.Is(line, "NM1", "QC")) {
    out.Line("Qualifier: " + element(4) + ", " + element(5) + " ID: " + element(10));
  } else if (format.Is(line, "TRN", "2")) {
    out.Line("     Claim Trace: " + element(3));
  } else if (format.Is(line, "REF", "1K")) {
    out.Line("     Claim #: " + element(3));
  } else if (format.Is(line, "STC") && e.count() <= kShortStatusPieces) {
    out.Line("     Claim Status Category: " + component(2, 1));
    out.Line("     Claim Status Code: " + component(2, 2));
    out.Line("     Effective Date: " + element(3) + " Total Charges: " + element(5));
  } else if (format.Is(line, "STC")) {
    out.Line("     Effective Date: " + element(3) + " Total Charges: " + element(5));
    out.Line("     Adjudication/Payment Date: " + element(7));
    out.Line("     Total Payment: " + element(6));
    out.Line("     Payment Method: " + element(8));
    out.Line("     Check/EFT: " + element(10));
    out.Line("             Claim Status Category: " + component(2, 1));
    out.Line("             Claim Status Code: " + component(2, 2));
  } else if (format.Is(line, "SVC") && e.PieceOrLast(2).starts_with("HC")) {
    out.Line("     Amount: " + element(3) + "   Procedure: " + component(2, 2));
  } else if (format.Is(line, "DTP")) {
    out.Line("     Date of Service: " + element(4));
  }
}

}  // namespace

void WriteClaimStatusReport(const std::filesystem::path& response,
                            const std::filesystem::path& report) {
  LineReader in(response);
  TextReportWriter out(report);
  out.Line("Electronic Claims Status Response Report");
  out.Line(VersionLine());
  std::string line;
  if (in.Next(line)) {
    const ReceivedFormat format = ReceivedFormat::FromFirstLine(line);
    while (in.Next(line)) WriteSegment(format, line, out);
  }
  out.Close();
}

}  // namespace emc::reports
