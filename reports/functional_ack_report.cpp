#include "reports/functional_ack_report.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "reports/acknowledgement.h"
#include "reports/acknowledgement_codes.h"
#include "reports/banded_report.h"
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
constexpr int kGroupFooterHeight = 96;
constexpr int kSetFooterHeight = 25;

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

// One acknowledged transaction set: its heading, a detail per segment in
// error and its footer; the footer of a group's last set also carries the
// group's AK9.
struct GroupBlock {
  bool printed = false;
  std::string note;
  std::string transaction_set;
  std::vector<DetailBlock> details;
  bool footer_printed = false;
  bool shows_group_counts = false;
  std::string acknowledgement;
  std::string group_acknowledgement;
  std::string sets_included;
  std::string sets_received;
  std::string sets_accepted;
};

struct PrintedAcknowledgement {
  TitleBlock title;
  std::vector<GroupBlock> groups;
};

std::string Text(std::string_view view) { return std::string(view); }


// The blocks of the report, laid out from one reading of the
// acknowledgement: a block per acknowledged transaction set, under which
// only that set's segment notes print.
class BlockLayout {
 public:
  explicit BlockLayout(const Acknowledgement& ack) : ack_(ack) {}

  PrintedAcknowledgement Lay() {
    PrintedAcknowledgement report;
    if (ack_.first_line.empty()) return report;
    report.title = Title();
    for (const GroupResponse& group : ack_.groups) Group(group, report.groups);
    if (report.groups.empty() && !ack_.interchanges.empty()) {
      // A TA1 alone still shows its note.
      GroupBlock block;
      block.printed = !TakeNote().empty();
      block.note = note_;
      report.groups.push_back(std::move(block));
    } else if (!report.groups.empty()) {
      report.groups.front().note = TakeNote();
    }
    return report;
  }

 private:
  // The n-th element: the text after the n-th separator.
  std::string_view Element(std::string_view segment, std::size_t n) const {
    return SegmentPieces(segment, ack_.format.element).Piece(n + 1);
  }

  // The note of the first TA1 goes with the first block.
  const std::string& TakeNote() {
    if (!ack_.interchanges.empty()) {
      note_ = Text(InterchangeNoteText(Chars(ack_.interchanges.front().segment, 29, 31)));
    }
    return note_;
  }

  TitleBlock Title() const {
    TitleBlock title;
    const std::string_view isa = ack_.format.Segment(ack_.first_line);
    title.report_interchange = Text(Chars(isa, 91, 99));
    title.date_created = Text(Chars(isa, 73, 74)) + "/" + Text(Chars(isa, 75, 76)) + "/" +
                         Text(Chars(isa, 71, 72));
    title.time_created = Text(Chars(isa, 78, 79)) + ":" + Text(Chars(isa, 80, 81));
    title.claim_type = CharAt(isa, 103) == 'P' ? "Production" : "Test";
    if (!ack_.interchanges.empty()) {
      const InterchangeResponse& first = ack_.interchanges.front();
      const std::string_view ta1 = first.segment;
      title.has_submission = true;
      title.submission_interchange = Text(Chars(ta1, 5, 13));
      title.match_file = first.match_file;
      title.submission_date = Text(Chars(ta1, 17, 18)) + "/" + Text(Chars(ta1, 19, 20)) + "/" +
                              Text(Chars(ta1, 15, 16));
      title.submission_time = Text(Chars(ta1, 22, 23)) + ":" + Text(Chars(ta1, 24, 25));
      const char code = CharAt(ta1, 27);
      title.submission_status = code == 'A' || code == 'E' ? "Accepted" : "Rejected";
    }
    return title;
  }

  void Group(const GroupResponse& group, std::vector<GroupBlock>& blocks) const {
    const std::size_t first = blocks.size();
    // The 997's own set names a block only when nothing acknowledged does.
    const std::string own_set = Text(CharsFrom(group.transaction_set, 8));
    for (const SetResponse& set : group.sets) {
      GroupBlock block;
      block.printed = true;
      block.transaction_set = set.segment.empty() ? own_set : Text(Element(set.segment, 2));
      for (const SegmentNote& note : set.notes) block.details.push_back(Detail(note));
      if (set.notes.empty() && !set.acknowledgement.empty()) {
        DetailBlock accepted;  // an AK5 without errors before it
        accepted.form = DetailBlock::Form::kShort;
        block.details.push_back(std::move(accepted));
      }
      block.footer_printed = true;
      if (!set.acknowledgement.empty()) {
        block.acknowledgement =
            Text(AcknowledgementText(std::string(1, CharAt(set.acknowledgement, 5)), false));
      }
      blocks.push_back(std::move(block));
    }
    if (blocks.size() == first) {
      if (group.segment.empty() && group.group_acknowledgement.empty()) return;
      GroupBlock block;  // a group response without any set
      block.printed = true;
      block.transaction_set = own_set;
      block.footer_printed = true;
      blocks.push_back(std::move(block));
    }
    // The match file this group found is named at the group's first error.
    if (!group.match_file_found.empty()) NameMatchFile(blocks, first, group.match_file_found);
    GroupBlock& last = blocks.back();
    last.shows_group_counts = true;
    if (!group.group_acknowledgement.empty()) {
      const std::string_view ak9 = group.group_acknowledgement;
      last.group_acknowledgement =
          Text(AcknowledgementText(std::string(1, CharAt(ak9, 5)), true));
      last.sets_included = Text(Element(ak9, 2));
      last.sets_received = Text(Element(ak9, 3));
      last.sets_accepted = Text(Element(ak9, 4));
    }
  }

  static void NameMatchFile(std::vector<GroupBlock>& blocks, std::size_t first,
                            const std::string& match_file) {
    for (std::size_t b = first; b < blocks.size(); ++b) {
      for (DetailBlock& detail : blocks[b].details) {
        if (detail.form != DetailBlock::Form::kFull) continue;
        detail.filename = "Filename: " + match_file;
        return;
      }
    }
  }

  DetailBlock Detail(const SegmentNote& note) const {
    DetailBlock detail;
    if (!note.segment.empty()) {
      detail.form = DetailBlock::Form::kFull;
      SegmentNoteTexts(note, detail);
    }
    for (const std::string& element : note.elements) {
      detail.form = DetailBlock::Form::kFull;
      ElementNoteTexts(element, detail);
    }
    return detail;
  }

  void SegmentNoteTexts(const SegmentNote& note, DetailBlock& detail) const {
    detail.segment_reference = Text(Element(note.segment, 1));
    const std::string_view position = Element(note.segment, 2);
    if (!ack_.match_file.empty()) {
      if (note.match) {
        detail.loop = note.match->loop;
        detail.chart = note.match->chart.empty() ? "Batch level" : note.match->chart;
      }
      detail.line_position =
          note.match_line ? std::to_string(*note.match_line) : Text(position);
      detail.segment_copy =
          "Copy of Segment in Error: " + (note.match ? note.match->segment : std::string());
    } else {
      detail.segment_copy = kNoMatchFile;
      detail.line_position = Text(position);
    }
    detail.segment_error = Text(SegmentErrorByDigit(Element(note.segment, 4)));
  }

  void ElementNoteTexts(std::string_view ak4, DetailBlock& detail) const {
    const std::string_view position = Element(ak4, 1);
    const std::string_view element = Component(position, ack_.format.component, 1);
    const std::string_view component = Component(position, ack_.format.component, 2);
    detail.segment_reference += (element.size() == 1 ? "0" : "") + Text(element);
    if (!component.empty()) detail.segment_reference += "-" + Text(component);
    detail.element_error = Text(ElementErrorText(Element(ak4, 3)));
  }

  const Acknowledgement& ack_;
  std::string note_;
};

// The records the bands walk: each detail block with its group, and one
// record for a group without details, so that its blocks print too.
class BlockRecords : public RecordSource {
 public:
  explicit BlockRecords(const PrintedAcknowledgement& report) {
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
  TFormFuncAck(PrintedAcknowledgement content, std::string_view report_file_name,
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
        [this] { return std::to_string(records_.group()); }, "GroupBlock", 42, "GroupFooter",
        kGroupFooterHeight);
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
      // The group's counts once, under its last set.
      for (const auto& row : rows) {
        if (row.value == &GroupBlock::acknowledgement) continue;
        footer.Text(std::string("lbl") + row.name).visible = g.shows_group_counts;
        footer.Text(std::string("val") + row.name).visible = g.shows_group_counts;
      }
      footer.height = g.shows_group_counts ? kGroupFooterHeight : kSetFooterHeight;
      footer.Rule("rulGroup").visible = g.shows_group_counts;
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

  const PrintedAcknowledgement content_;
  const std::string report_file_name_;
  const base::DateTime printed_at_;
  BlockRecords records_;
  std::size_t group_in_print_ = 0;
  BandedReport report_;
};

}  // namespace

PreparedReport PrepareFunctionalAckReport(const Acknowledgement& acknowledgement,
                                          std::string_view report_file_name,
                                          const base::DateTime& printed_at) {
  TFormFuncAck form(BlockLayout(acknowledgement).Lay(), report_file_name, printed_at);
  return form.Prepare();
}

PreparedReport PrepareFunctionalAckReport(const std::filesystem::path& acknowledgement,
                                          std::string_view report_file_name,
                                          const std::filesystem::path& emc_folder,
                                          const base::DateTime& printed_at) {
  return PrepareFunctionalAckReport(ReadAcknowledgement(acknowledgement, emc_folder),
                                    report_file_name, printed_at);
}

}  // namespace emc::reports
