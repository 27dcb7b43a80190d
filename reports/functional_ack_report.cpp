#include "reports/functional_ack_report.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "reports/acknowledgement_codes.h"
#include "reports/banded_report.h"
#include "reports/match_file.h"
#include "reports/printed_on_footer.h"
#include "reports/received_segments.h"
#include "reports/version_line.h"

namespace emc::reports {
namespace {

constexpr char kReportTitle[] = "Electronic Claims Functional Acknowledgement Report (ANSI 997)";
constexpr char kModifiedCopy[] =
    "A modified copy (this is the .TCH referred to below) of the original claims file has been "
    "saved as:";
// One sentence, printed on two rows.
constexpr char kCrosswalkStart[] =
    "If errors are reported below,  use the Crosswalk (from the help file) to interpret the";
constexpr char kCrosswalkEnd[] =
    "errors and make any necessary corrections.  The corrected claims will then need to be "
    "resubmitted. ";
constexpr char kNoMatchFile[] = "The .TCH file that matches this report was not found.";

constexpr int kDetailHeight = 140;
constexpr int kShortDetailHeight = 25;

// What the report shows, read from the acknowledgement before any band
// prints: the bands only lay it out.
struct TitleBlock {
  std::string report_interchange;
  std::string date_created;
  std::string time_created;
  std::string claim_type;
  bool has_submission = false;  // a TA1 was found
  std::string submission_interchange;
  std::string submission_date;
  std::string submission_time;
  std::string submission_status;
  std::string match_file;  // found by the TA1
};

struct DetailBlock {
  enum class Form { kNotPrinted, kFull, kShort };
  Form form = Form::kNotPrinted;
  std::string filename;  // "Filename: " + the match file found by this block's AK1
  std::string segment_reference;
  std::string loop;
  std::string chart;
  std::string line_position;
  std::string segment_copy;
  std::string segment_error;
  std::string element_error;
};

struct GroupBlock {
  bool printed = false;
  std::string note;
  std::string transaction_set;
  std::vector<DetailBlock> details;
  bool footer_printed = false;
  std::string acknowledgement;
  std::string group_acknowledgement;
  std::string sets_included;
  std::string sets_received;
  std::string sets_accepted;
};

struct Acknowledgement {
  TitleBlock title;
  std::vector<GroupBlock> groups;
};

std::string Text(std::string_view view) { return std::string(view); }


// Reads the acknowledgement block by block, as the report prints: a cursor
// on the current line that each block moves on, with the match file and
// the place of the current transaction set in it.
class AcknowledgementReader {
 public:
  AcknowledgementReader(std::vector<std::string> lines, const std::filesystem::path& emc_folder)
      : lines_(std::move(lines)), emc_folder_(emc_folder) {
    if (!lines_.empty()) format_ = ReceivedFormat::FromFirstLine(lines_.front());
  }

  Acknowledgement Read() {
    Acknowledgement report;
    if (lines_.empty()) return report;
    report.title = Title();
    bool more_groups = true;
    while (more_groups && !AtEnd()) {
      GroupBlock group;
      bool more_details = true;
      GroupStart(group, more_groups, more_details);
      while (more_details && !AtEnd()) group.details.push_back(Detail(more_details));
      if (!AtEnd()) GroupFooter(group, more_groups);
      report.groups.push_back(std::move(group));
    }
    return report;
  }

 private:
  bool AtEnd() const { return line_ >= lines_.size(); }
  std::string_view Line() const {
    return AtEnd() ? std::string_view() : format_.Segment(lines_[line_]);
  }
  bool Starts(std::string_view id) const { return Line().starts_with(id); }
  void Next() {
    if (!AtEnd()) ++line_;
  }
  // The n-th element: the text after the n-th separator.
  std::string_view Element(std::size_t n) const {
    return SegmentPieces(Line(), format_.element).Piece(n + 1);
  }

  void UseMatchFile(std::optional<MatchFile> file) {
    match_ = std::move(file);
    set_index_ = 1;
    set_offset_ = 2;
  }

  TitleBlock Title() {
    TitleBlock title;
    const std::string_view isa = format_.Segment(lines_.front());
    title.report_interchange = Text(Chars(isa, 91, 99));
    title.date_created = Text(Chars(isa, 73, 74)) + "/" + Text(Chars(isa, 75, 76)) + "/" +
                         Text(Chars(isa, 71, 72));
    title.time_created = Text(Chars(isa, 78, 79)) + ":" + Text(Chars(isa, 80, 81));
    title.claim_type = CharAt(isa, 103) == 'P' ? "Production" : "Test";

    for (line_ = 1; !AtEnd() && !Starts("TA1");) Next();
    if (!AtEnd()) {
      const std::string_view ta1 = Line();
      title.has_submission = true;
      title.submission_interchange = Text(Chars(ta1, 5, 13));
      UseMatchFile(MatchFile::OpenNumbered(emc_folder_, WithoutLeadingZeros(Chars(ta1, 5, 13))));
      if (match_) title.match_file = match_->path().string();
      title.submission_date = Text(Chars(ta1, 17, 18)) + "/" + Text(Chars(ta1, 19, 20)) + "/" +
                              Text(Chars(ta1, 15, 16));
      title.submission_time = Text(Chars(ta1, 22, 23)) + ":" + Text(Chars(ta1, 24, 25));
      const char code = CharAt(ta1, 27);
      title.submission_status = code == 'A' || code == 'E' ? "Accepted" : "Rejected";
    }
    line_ = 1;
    return title;
  }

  // The place of an acknowledged group in the match file: which of its GS
  // segments carries the group control number.
  void TakeGroupIndex(std::string_view group_control_number) {
    group_index_ = match_ ? match_->GroupOrdinal(group_control_number) : 0;
  }

  void GroupStart(GroupBlock& group, bool& more_groups, bool& more_details) {
    if (Starts("TA1")) {
      group.note = Text(InterchangeNoteText(Chars(Line(), 29, 31)));
      Next();
    }
    if (Starts("GS")) Next();
    if (Starts("ST")) {
      group.transaction_set = Text(CharsFrom(Line(), 8));
      group.printed = true;
    } else if (!Starts("AK1")) {
      // A TA1 alone still shows its note.
      group.printed = !group.note.empty();
      more_groups = false;
      more_details = false;
    } else {
      TakeGroupIndex(Element(2));
      Next();
      if (Starts("AK2")) group.transaction_set = Text(Element(2));
      group.printed = true;
    }
  }

  DetailBlock Detail(bool& more_details) {
    DetailBlock detail;
    while (!AtEnd() && !Starts("AK")) Next();
    if (Starts("AK1")) {
      const std::string group_control_number = Text(Element(2));
      if (!match_ && first_group_response_) {
        UseMatchFile(MatchFile::FindByGroup(emc_folder_, group_control_number));
        if (match_) detail.filename = "Filename: " + match_->path().string();
      }
      first_group_response_ = false;
      TakeGroupIndex(group_control_number);
      Next();
      if (Starts("AK2")) Next();
    }
    bool segment_seen = false;
    for (; !AtEnd(); Next()) {
      if (Starts("AK3")) {
        if (segment_seen) break;  // the next block's segment
        segment_seen = true;
        SegmentNote(detail);
      } else if (Starts("AK4")) {
        ElementNote(detail);
      } else if (Starts("AK5") || Starts("AK9")) {
        more_details = false;
        if (!segment_seen && Starts("AK5")) detail.form = DetailBlock::Form::kShort;
        break;
      }
    }
    if (segment_seen) detail.form = DetailBlock::Form::kFull;
    return detail;
  }

  void SegmentNote(DetailBlock& detail) {
    detail.segment_reference = Text(Element(1));
    const std::string_view position = Element(2);
    if (match_) {
      if (group_index_ > 1) {
        if (const int gs_line = match_->FindNth("GS", group_index_); gs_line > 0) {
          set_offset_ = gs_line;
        }
      }
      const std::optional<int> number = Number(position);
      const int target = number ? *number + set_offset_ : 0;
      const std::optional<MatchLine> line = match_->LineAt(target);
      if (line) {
        detail.loop = line->loop;
        detail.chart = line->chart.empty() ? "Batch level" : line->chart;
      }
      detail.line_position = number ? std::to_string(target) : Text(position);
      detail.segment_copy = "Copy of Segment in Error: " + (line ? line->segment : std::string());
    } else {
      detail.segment_copy = kNoMatchFile;
      detail.line_position = Text(position);
    }
    detail.segment_error = Text(SegmentErrorByDigit(Element(4)));
  }

  void ElementNote(DetailBlock& detail) {
    const std::string_view position = Element(1);
    const std::string_view element = Component(position, format_.component, 1);
    const std::string_view component = Component(position, format_.component, 2);
    detail.segment_reference += (element.size() == 1 ? "0" : "") + Text(element);
    if (!component.empty()) detail.segment_reference += "-" + Text(component);
    detail.element_error = Text(ElementErrorText(Element(3)));
  }

  void GroupFooter(GroupBlock& group, bool& more_groups) {
    group.footer_printed = true;
    for (; !AtEnd() && !Starts("SE") && !Starts("AK1"); Next()) {
      const std::string code(1, CharAt(Line(), 5));
      if (Starts("AK5")) {
        group.acknowledgement = Text(AcknowledgementText(code, false));
      } else if (Starts("AK9")) {
        group.group_acknowledgement = Text(AcknowledgementText(code, true));
        group.sets_included = Text(Element(2));
        group.sets_received = Text(Element(3));
        group.sets_accepted = Text(Element(4));
      }
    }
    if (!Starts("AK1")) {
      Next();
      if (!Starts("ST") && !Starts("AK1")) {
        Next();
        if (!Starts("GS")) {
          more_groups = false;
          return;
        }
        Next();
      }
    }
    if (Starts("ST") && match_) {
      ++set_index_;
      if (const int st_line = match_->FindNth("ST", set_index_); st_line > 0) {
        set_offset_ = st_line + 1 - 2;
      }
    }
  }

  std::vector<std::string> lines_;
  const std::filesystem::path& emc_folder_;
  ReceivedFormat format_;
  std::size_t line_ = 0;
  std::optional<MatchFile> match_;
  bool first_group_response_ = true;
  int group_index_ = 0;
  int set_index_ = 1;
  int set_offset_ = 2;
};

// The records the bands walk: each detail block with its group, and one
// record for a group without details, so that its blocks print too.
class BlockRecords : public RecordSource {
 public:
  explicit BlockRecords(const Acknowledgement& report) {
    for (std::size_t g = 0; g < report.groups.size(); ++g) {
      const std::size_t details = report.groups[g].details.size();
      if (details == 0) records_.push_back({g, std::nullopt});
      for (std::size_t d = 0; d < details; ++d) records_.push_back({g, d});
    }
  }
  void First() override { at_ = 0; }
  void Next() override { ++at_; }
  bool Eof() override { return at_ >= records_.size(); }

  std::size_t group() const { return records_[at_].group; }
  std::optional<std::size_t> detail() const { return records_[at_].detail; }

 private:
  struct Record {
    std::size_t group;
    std::optional<std::size_t> detail;
  };
  std::vector<Record> records_;
  std::size_t at_ = 0;
};

// The report form: its bands and their handlers, over the blocks read.
class TFormFuncAck {
 public:
  TFormFuncAck(Acknowledgement content, std::string_view report_file_name,
               const base::DateTime& printed_at)
      : content_(std::move(content)),
        report_file_name_(report_file_name),
        printed_at_(printed_at),
        records_(content_) {
    report_.SetRecords(&records_);
    BuildPageHeader();
    BuildTitle();
    BuildGroups();
    BuildDetail();
    BuildPageFooter();
  }

  PreparedReport Prepare() { return report_.Prepare(); }

 private:
  const GroupBlock& CurrentGroup() const { return content_.groups[records_.group()]; }
  // A group's footer prints once the records have moved past the group.
  const GroupBlock& GroupInPrint() const { return content_.groups[group_in_print_]; }

  static void Caption(Band& band, std::string name, int x, int y, int width, std::string text) {
    band.AddText(std::move(name), x, y, width, 17, Points(8, true), Align::kLeft, std::move(text));
  }
  static void Value(Band& band, std::string name, int x, int y, int width) {
    band.AddText(std::move(name), x, y, width, 17, Points(8));
  }

  void BuildPageHeader() {
    Band& band = report_.AddPageHeader("PageHeader", 72);
    band.AddText("lblReportTitle", 0, 0, 720, 20, Points(12, true), Align::kCenter, kReportTitle);
    band.AddText("lblVersion", 0, 22, 720, 17, Points(8), Align::kCenter, VersionLine());
    Value(band, "lblReportFilename", 0, 44, 720);
    band.AddRule("rulHeader", 0, 66, 720);
    band.before_print = [this, &band](const PrintState&) {
      band.Text("lblReportFilename").text = "Report Filename: " + report_file_name_;
      return true;
    };
  }

  void BuildTitle() {
    Band& band = report_.AddTitle("Title", 170);
    const TitleBlock& t = content_.title;
    const struct {
      const char* name;
      const char* caption;
      const std::string& value;
    } left[] = {{"ReportInterchange", "Report Interchange #:", t.report_interchange},
                {"DateCreated", "Date Report Created:", t.date_created},
                {"TimeCreated", "Time Report Created:", t.time_created},
                {"ClaimType", "Claim Type:", t.claim_type}},
      right[] = {{"SubmissionInterchange", "Submission Interchange #:", t.submission_interchange},
                 {"SubmissionDate", "Date of Submission:", t.submission_date},
                 {"SubmissionTime", "Time of Submission", t.submission_time},
                 {"SubmissionStatus", "Status of Submission", t.submission_status}};
    for (int row = 0; row < 4; ++row) {
      const int y = row * 17;
      Caption(band, std::string("lbl") + left[row].name, 0, y, 156, left[row].caption);
      Value(band, std::string("val") + left[row].name, 160, y, 190);
      band.Text(std::string("val") + left[row].name).text = left[row].value;
      // Without a TA1 the submission's texts stay blank.
      Caption(band, std::string("lbl") + right[row].name, 360, y, 170,
              t.has_submission ? right[row].caption : "");
      Value(band, std::string("val") + right[row].name, 534, y, 186);
      band.Text(std::string("val") + right[row].name).text = right[row].value;
    }
    Value(band, "lblModifiedCopy", 0, 80, 720);
    Value(band, "valMatchFile", 0, 97, 720);
    if (!t.match_file.empty()) {
      band.Text("lblModifiedCopy").text = kModifiedCopy;
      band.Text("valMatchFile").text = " " + t.match_file;
    }
    Value(band, "lblCrosswalk", 0, 125, 720);
    band.Text("lblCrosswalk").text = kCrosswalkStart;
    Value(band, "lblCrosswalkEnd", 0, 142, 720);
    band.Text("lblCrosswalkEnd").text = kCrosswalkEnd;
  }

  void BuildGroups() {
    BandedReport::Group group = report_.AddGroup(
        [this] { return std::to_string(records_.group()); }, "GroupBlock", 42, "GroupFooter", 96);
    Band& header = group.header;
    Value(header, "valNote", 0, 0, 720);
    Caption(header, "lblTransactionSet", 0, 20, 200, "Transaction Set Control Number:");
    Value(header, "valTransactionSet", 204, 20, 300);
    header.before_print = [this, &header](const PrintState&) {
      group_in_print_ = records_.group();
      const GroupBlock& g = GroupInPrint();
      header.Text("valNote").text = g.note;
      header.Text("valTransactionSet").text = g.transaction_set;
      return g.printed;
    };

    Band& footer = group.footer;
    const struct {
      const char* name;
      const char* caption;
      std::string GroupBlock::*value;
    } rows[] = {
        {"Acknowledgement", "Acknowledgement:", &GroupBlock::acknowledgement},
        {"SetsIncluded", "Transaction Sets Included:", &GroupBlock::sets_included},
        {"SetsReceived", "Transaction Sets Received:", &GroupBlock::sets_received},
        {"SetsAccepted", "Transaction Sets Accepted:", &GroupBlock::sets_accepted},
        {"GroupAcknowledgement", "Functional Group Acknowledgement:",
         &GroupBlock::group_acknowledgement},
    };
    for (int row = 0; row < 5; ++row) {
      Caption(footer, std::string("lbl") + rows[row].name, 0, 4 + row * 17, 204, rows[row].caption);
      Value(footer, std::string("val") + rows[row].name, 210, 4 + row * 17, 510);
    }
    footer.AddRule("rulGroup", 0, 92, 720);
    footer.before_print = [this, &footer, rows](const PrintState&) {
      const GroupBlock& g = GroupInPrint();
      for (const auto& row : rows) footer.Text(std::string("val") + row.name).text = g.*row.value;
      return g.footer_printed;
    };
  }

  void BuildDetail() {
    Band& band = report_.AddDetail("Detail", kDetailHeight);
    Value(band, "valFilename", 0, 0, 720);
    Caption(band, "lblChartNumber", 0, 20, 96, "Chart Number");
    Value(band, "valChartNumber", 100, 20, 120);
    Caption(band, "lblLoopNumber", 228, 20, 84, "Loop Number");
    Value(band, "valLoopNumber", 316, 20, 84);
    Caption(band, "lblLinePosition", 408, 20, 186, "Line Position (in .TCH file)");
    Value(band, "valLinePosition", 600, 20, 120);
    Caption(band, "lblSegmentId", 0, 40, 180, "Segment ID Code (Ref. Des.)");
    Value(band, "valSegmentId", 186, 40, 300);
    Value(band, "valSegmentCopy", 0, 60, 720);
    Caption(band, "lblSegmentError", 0, 80, 100, "Segment Error:");
    Value(band, "valSegmentError", 104, 80, 616);
    Caption(band, "lblElementError", 0, 100, 100, "Element Error:");
    Value(band, "valElementError", 104, 100, 616);
    band.AddRule("rulDetail", 0, 124, 720);
    band.before_print = [this, &band](const PrintState&) {
      const std::optional<std::size_t> index = records_.detail();
      if (!index) return false;
      const DetailBlock& d = CurrentGroup().details[*index];
      const bool full = d.form == DetailBlock::Form::kFull;
      band.height = full ? kDetailHeight : kShortDetailHeight;
      for (const auto& [name, value] :
           {std::pair{"valFilename", &d.filename}, std::pair{"valChartNumber", &d.chart},
            std::pair{"valLoopNumber", &d.loop}, std::pair{"valLinePosition", &d.line_position},
            std::pair{"valSegmentId", &d.segment_reference},
            std::pair{"valSegmentCopy", &d.segment_copy},
            std::pair{"valSegmentError", &d.segment_error},
            std::pair{"valElementError", &d.element_error}}) {
        band.Text(name).text = *value;
      }
      for (const BandText& text : band.texts()) band.Text(text.name).visible = full;
      return d.form != DetailBlock::Form::kNotPrinted;
    };
  }

  void BuildPageFooter() { AddPrintedOnFooter(report_, printed_at_); }

  const Acknowledgement content_;
  const std::string report_file_name_;
  const base::DateTime printed_at_;
  BlockRecords records_;
  std::size_t group_in_print_ = 0;
  BandedReport report_;
};

}  // namespace

PreparedReport PrepareFunctionalAckReport(const std::filesystem::path& acknowledgement,
                                          std::string_view report_file_name,
                                          const std::filesystem::path& emc_folder,
                                          const base::DateTime& printed_at) {
  std::vector<std::string> lines;
  LineReader in(acknowledgement);
  for (std::string line; in.Next(line);) lines.push_back(std::move(line));
  TFormFuncAck form(AcknowledgementReader(std::move(lines), emc_folder).Read(), report_file_name,
                    printed_at);
  return form.Prepare();
}

void ShowFunctionalAckReport(const std::filesystem::path& acknowledgement,
                             std::string_view report_file_name,
                             const std::filesystem::path& emc_folder, base::Clock& clock,
                             ReportViewer& viewer) {
  viewer.ShowModal(
      PrepareFunctionalAckReport(acknowledgement, report_file_name, emc_folder, clock.Now()));
}

}  // namespace emc::reports
