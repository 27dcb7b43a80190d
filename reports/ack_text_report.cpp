#include "reports/ack_text_report.h"

#include <charconv>
#include <optional>
#include <string>

#include "reports/acknowledgement.h"
#include "reports/acknowledgement_codes.h"
#include "reports/received_segments.h"
#include "reports/version_line.h"

namespace emc::reports {
namespace {

constexpr char kModifiedCopy[] =
    "A modified copy (this is the .TCH referred to below) of the original claims file has been "
    "saved as: ";
constexpr char kRule[] = "___________________________________________________________";

std::string Text(std::string_view view) { return std::string(view); }


// The report's lines, written from one reading of the acknowledgement in
// the order its segments came.
class AckTextReport {
 public:
  AckTextReport(const Acknowledgement& ack, TextReportWriter& out) : ack_(ack), out_(out) {}

  void Write(const std::filesystem::path& report) {
    Heading(report);
    if (ack_.first_line.empty()) return;
    for (const InterchangeResponse& interchange : ack_.interchanges) {
      InterchangeAcknowledgement(interchange);
    }
    for (const GroupResponse& group : ack_.groups) Group(group);
  }

 private:
  SegmentPieces Pieces(std::string_view segment) const {
    return SegmentPieces(segment, ack_.format.element);
  }

  void Heading(const std::filesystem::path& report) {
    const std::string_view isa = ack_.first_line;
    out_.Line("Electronic Claims Functional Acknowledgement Report (ANSI 997)");
    out_.Line(VersionLine());
    out_.Line("Report Filename: " + report.string());
    out_.Line(kRule);
    if (!isa.starts_with("ISA") || ack_.format.element == '\0') return;
    out_.Line("Report Interchange # " + Text(Chars(isa, 91, 99)));
    out_.Line("Date Report Created: " + Text(Chars(isa, 73, 74)) + "/" + Text(Chars(isa, 75, 76)) +
              "/" + Text(Chars(isa, 71, 72)));
    out_.Line("Time Report Created: " + Text(Chars(isa, 78, 79)) + ":" + Text(Chars(isa, 80, 81)));
    out_.Line(CharAt(isa, 103) == 'P' ? "Claim Type:          Production"
                                      : "Claim Type:          Test");
    out_.Line(
        "If errors are reported below, use the Crosswalk (from your Electronic Claims "
        "installation CD) to interpret the");
    out_.Line(
        "errors and make any necessary corrections.  The corrected claims will then need to be "
        "resubmitted.");
  }

  void InterchangeAcknowledgement(const InterchangeResponse& interchange) {
    const std::string_view ta1 = interchange.segment;
    out_.Line("Submission Interchange #" + Text(Chars(ta1, 5, 13)));
    out_.Line("Date of Submission : " + Text(Chars(ta1, 17, 18)) + "/" + Text(Chars(ta1, 19, 20)) +
              "/" + Text(Chars(ta1, 15, 16)));
    out_.Line("Time of Submission : " + Text(Chars(ta1, 22, 23)) + ":" + Text(Chars(ta1, 24, 25)));
    const char code = CharAt(ta1, 27);
    out_.Line(std::string("Status of Submission : ") +
              (code == 'A' || code == 'E' ? "Accepted" : "Rejected"));
    out_.Line(kModifiedCopy +
              (interchange.match_file.empty() ? std::string("Not Found") : interchange.match_file));
    const std::string_view note = Chars(ta1, 29, 31);
    if (note != "   ") out_.Line(InterchangeNoteText(note));
  }

  void Group(const GroupResponse& group) {
    if (!group.transaction_set.empty()) {
      out_.Line("Transaction Set Control Number: " + Text(Pieces(group.transaction_set).PieceOrLast(3)));
    }
    if (!group.match_file_found.empty()) out_.Line(kModifiedCopy + group.match_file_found);
    for (const SetResponse& set : group.sets) {
      if (!set.segment.empty()) {
        out_.Line("Transaction Set Control Number: " + Text(Pieces(set.segment).PieceOrLast(3)));
      }
      for (const SegmentNote& note : set.notes) {
        if (!note.segment.empty()) WriteSegmentNote(note);
        for (const std::string& element : note.elements) WriteElementNote(Pieces(element));
      }
      if (!set.acknowledgement.empty()) {
        out_.Line("Acknowledgement: " +
                  Text(AcknowledgementText(Pieces(set.acknowledgement).PieceOrLast(2), false)));
      }
    }
    if (!group.group_acknowledgement.empty()) {
      const SegmentPieces e = Pieces(group.group_acknowledgement);
      out_.Line("Group Acknowledgement: " + Text(AcknowledgementText(e.PieceOrLast(2), true)));
      out_.Line("Transaction Sets Included: " + Text(e.PieceOrLast(3)));
      out_.Line("Transaction Sets Received: " + Text(e.PieceOrLast(4)));
      out_.Line("Transaction Sets Accepted: " + Text(e.PieceOrLast(5)));
    }
  }

  void WriteSegmentNote(const SegmentNote& note) {
    const SegmentPieces e = Pieces(note.segment);
    out_.Line("Segment ID Code (Ref. Des.): " + Text(e.PieceOrLast(2)));
    const std::string_view position = e.count() >= 3 ? e.Piece(3) : std::string_view();
    if (!ack_.match_file.empty() && !position.empty()) {
      const std::optional<MatchLine>& found = note.match;
      out_.Line("Loop Number: " + (found ? found->loop : std::string()));
      if (found && found->chart.empty()) {
        out_.Line("Batch Level Error, no Chart # to Report.");
      } else {
        out_.Line("Chart Number: " + (found ? found->chart : std::string()));
      }
      out_.Line("Line Position (in .TCH file): " +
                (note.match_line ? std::to_string(*note.match_line) : Text(position)));
      out_.Line("Copy of Segment in Error: " + (found ? found->segment : std::string()));
    } else {
      out_.Line("The .TCH file that matches this report was not found.");
      out_.Line("Line Position (in .TCH file): " + Text(position));
      out_.Line("Loop Number: " + Text(e.PieceOrLast(4)));
    }
    out_.Line("Segment Error: " + Text(SegmentErrorByCode(e.PieceOrLast(5))));
  }

  void WriteElementNote(const SegmentPieces& e) {
    const std::string_view position = e.PieceOrLast(2);
    const char component = ack_.format.component;
    out_.Line("Element: " + Text(Component(position, component, 1)));
    if (const std::string_view sub = Component(position, component, 2); !sub.empty()) {
      out_.Line("Sub-element: " + Text(sub));
    }
    out_.Line("Data Element Reference Number: " + Text(e.PieceOrLast(3)));
    out_.Line("Element Error: " + Text(ElementErrorText(e.PieceOrLast(4))));
    if (e.count() >= 5) out_.Line("Copy of bad data element: " + Text(e.Piece(5)));
  }

  const Acknowledgement& ack_;
  TextReportWriter& out_;
};

}  // namespace

void WriteAcknowledgementTextReport(const Acknowledgement& acknowledgement,
                                    const std::filesystem::path& report) {
  TextReportWriter out(report);
  AckTextReport(acknowledgement, out).Write(report);
  out.Close();
}

void WriteAcknowledgementTextReport(const std::filesystem::path& acknowledgement,
                                    const std::filesystem::path& report,
                                    const std::filesystem::path& emc_folder) {
  WriteAcknowledgementTextReport(ReadAcknowledgement(acknowledgement, emc_folder), report);
}

}  // namespace emc::reports
