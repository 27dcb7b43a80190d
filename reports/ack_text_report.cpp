#include "reports/ack_text_report.h"

#include <charconv>
#include <optional>
#include <string>

#include "reports/acknowledgement_codes.h"
#include "reports/match_file.h"
#include "reports/received_segments.h"
#include "reports/version_line.h"

namespace emc::reports {
namespace {

constexpr char kModifiedCopy[] =
    "A modified copy (this is the .TCH referred to below) of the original claims file has been "
    "saved as: ";
constexpr char kRule[] = "___________________________________________________________";

std::string Text(std::string_view view) { return std::string(view); }


class AckTextReport {
 public:
  AckTextReport(const std::filesystem::path& emc_folder, TextReportWriter& out)
      : emc_folder_(emc_folder), out_(out) {}

  void Heading(const std::filesystem::path& report, std::string_view isa) {
    out_.Line("Electronic Claims Functional Acknowledgement Report (ANSI 997)");
    out_.Line(VersionLine());
    out_.Line("Report Filename: " + report.string());
    out_.Line(kRule);
    if (!isa.starts_with("ISA") || format_.element == '\0') return;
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

  void SetFormat(const ReceivedFormat& format) { format_ = format; }

  void Segment(std::string_view line) {
    const SegmentPieces e(format_.Segment(line), format_.element);
    if (format_.Is(line, "TA1")) {
      InterchangeAcknowledgement(format_.Segment(line));
    } else if (format_.Is(line, "ST")) {
      out_.Line("Transaction Set Control Number: " + Text(e.PieceOrLast(3)));
    } else if (format_.Is(line, "AK1")) {
      GroupResponse(e.PieceOrLast(3));
    } else if (format_.Is(line, "AK2")) {
      out_.Line("Transaction Set Control Number: " + Text(e.PieceOrLast(3)));
      group_ = Number(e.PieceOrLast(3)).value_or(0);
    } else if (format_.Is(line, "AK3")) {
      SegmentNote(e);
    } else if (format_.Is(line, "AK4")) {
      ElementNote(e);
    } else if (format_.Is(line, "AK5")) {
      out_.Line("Acknowledgement: " + Text(AcknowledgementText(e.PieceOrLast(2), false)));
    } else if (format_.Is(line, "AK9")) {
      out_.Line("Group Acknowledgement: " + Text(AcknowledgementText(e.PieceOrLast(2), true)));
      out_.Line("Transaction Sets Included: " + Text(e.PieceOrLast(3)));
      out_.Line("Transaction Sets Received: " + Text(e.PieceOrLast(4)));
      out_.Line("Transaction Sets Accepted: " + Text(e.PieceOrLast(5)));
    }
  }

 private:
  void UseMatchFile(std::optional<MatchFile> file) {
    match_ = std::move(file);
    offset_ = 2;
  }

  void InterchangeAcknowledgement(std::string_view ta1) {
    UseMatchFile(MatchFile::OpenNumbered(emc_folder_, WithoutLeadingZeros(Chars(ta1, 5, 13))));
    out_.Line("Submission Interchange #" + Text(Chars(ta1, 5, 13)));
    out_.Line("Date of Submission : " + Text(Chars(ta1, 17, 18)) + "/" + Text(Chars(ta1, 19, 20)) +
              "/" + Text(Chars(ta1, 15, 16)));
    out_.Line("Time of Submission : " + Text(Chars(ta1, 22, 23)) + ":" + Text(Chars(ta1, 24, 25)));
    const char code = CharAt(ta1, 27);
    out_.Line(std::string("Status of Submission : ") +
              (code == 'A' || code == 'E' ? "Accepted" : "Rejected"));
    out_.Line(kModifiedCopy + (match_ ? match_->path().string() : std::string("Not Found")));
    const std::string_view note = Chars(ta1, 29, 31);
    if (note != "   ") out_.Line(InterchangeNoteText(note));
  }

  void GroupResponse(std::string_view group_control_number) {
    if (!match_ && first_group_response_) {
      std::optional<MatchFile> found = MatchFile::FindByGroup(emc_folder_, group_control_number);
      if (found) {
        UseMatchFile(std::move(found));
        out_.Line(kModifiedCopy + match_->path().string());
      }
    }
    first_group_response_ = false;
    first_segment_note_ = true;
    group_ = match_ ? match_->GroupOrdinal(group_control_number) : 0;
  }

  void SegmentNote(const SegmentPieces& e) {
    out_.Line("Segment ID Code (Ref. Des.): " + Text(e.PieceOrLast(2)));
    const std::string_view position = e.count() >= 3 ? e.Piece(3) : std::string_view();
    if (match_ && !position.empty()) {
      if (group_ > 1 && first_segment_note_) {
        if (const int gs_line = match_->FindNth("GS", group_); gs_line > 0) offset_ = gs_line;
      }
      const std::optional<int> number = Number(position);
      const int target = number ? *number + offset_ : 0;
      const std::optional<MatchLine> found = match_->LineAt(target);
      out_.Line("Loop Number: " + (found ? found->loop : std::string()));
      if (found && found->chart.empty()) {
        out_.Line("Batch Level Error, no Chart # to Report.");
      } else {
        out_.Line("Chart Number: " + (found ? found->chart : std::string()));
      }
      out_.Line("Line Position (in .TCH file): " + (number ? std::to_string(target) : Text(position)));
      out_.Line("Copy of Segment in Error: " + (found ? found->segment : std::string()));
    } else {
      out_.Line("The .TCH file that matches this report was not found.");
      out_.Line("Line Position (in .TCH file): " + Text(position));
      out_.Line("Loop Number: " + Text(e.PieceOrLast(4)));
    }
    first_segment_note_ = false;
    out_.Line("Segment Error: " + Text(SegmentErrorByCode(e.PieceOrLast(5))));
  }

  void ElementNote(const SegmentPieces& e) {
    const std::string_view position = e.PieceOrLast(2);
    out_.Line("Element: " + Text(Component(position, format_.component, 1)));
    if (const std::string_view sub = Component(position, format_.component, 2); !sub.empty()) {
      out_.Line("Sub-element: " + Text(sub));
    }
    out_.Line("Data Element Reference Number: " + Text(e.PieceOrLast(3)));
    out_.Line("Element Error: " + Text(ElementErrorText(e.PieceOrLast(4))));
    if (e.count() >= 5) out_.Line("Copy of bad data element: " + Text(e.Piece(5)));
  }

  const std::filesystem::path& emc_folder_;
  TextReportWriter& out_;
  ReceivedFormat format_;
  std::optional<MatchFile> match_;
  bool first_group_response_ = true;
  bool first_segment_note_ = true;
  int group_ = 0;
  int offset_ = 2;
};

}  // namespace

void WriteAcknowledgementTextReport(const std::filesystem::path& acknowledgement,
                                    const std::filesystem::path& report,
                                    const std::filesystem::path& emc_folder) {
  LineReader in(acknowledgement);
  TextReportWriter out(report);
  AckTextReport writer(emc_folder, out);
  std::string line;
  const bool has_first_line = in.Next(line);
  writer.SetFormat(ReceivedFormat::FromFirstLine(line));
  writer.Heading(report, has_first_line ? line : std::string());
  while (has_first_line && in.Next(line)) writer.Segment(line);
  out.Close();
}

}  // namespace emc::reports
