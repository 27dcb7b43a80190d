// Banded reports: a report is a set of bands (horizontal strips of texts and
// rules) that print in a fixed order while the report walks its records,
// and a prepared report (prepared_report.h) is the pages they filled.
//
// The bands, in print order:
//
//   title           once, at the start (optionally followed by a page break)
//   page header     at the top of each page (optionally not on the first)
//   group header    when a group's key changes, outermost group first
//   detail          once per record
//   sub-detail      once per record of a detail data set of the record
//   sub-detail foot after the sub-detail records of each record
//   group footer    after the last record of a group, innermost group first
//   summary         once, at the end
//   page footer     at the bottom of each page
//
// Each band may have a before-print handler, which fills the band's texts
// and decides whether the band prints (returning false leaves it out; it may
// also change the band's height, and texts that then lie below the band's
// bottom edge are not printed), and an after-print handler, which runs after
// the band whether it printed or not. Handlers keep the report's running
// state (totals, flags) themselves. Empty texts are not printed at all.
//
// Records come from a RecordSource. A handler may move the records on (to
// pass over records it does not want a group to start with); the walk goes
// on from wherever the handler left them, and a group's key is taken again
// from the record the detail band prints for.
//
// Pagination: a band that does not fit in what is left of the page above
// the page footer goes to the next page; the page footer prints at the
// bottom of every page (of the last page too unless page_footer_on_last_page
// is off). A band taller than a whole page prints anyway, cut by the page.
//
//   BandedReport report;
//   Band& detail = report.AddDetail("detail", 17);
//   BandText& name = detail.AddText("name", 0, 0, 200, 17);
//   detail.before_print = [&](const PrintState&) { name.text = ...; return true; };
//   report.SetRecords(&records);
//   PreparedReport pages = report.Prepare();

#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reports/prepared_report.h"

namespace emc::reports {

// A text of a band: a label whose text is set once, or a field whose text a
// handler sets before each print. Positions are relative to the band's top
// left corner (the page's left margin).
struct BandText {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  Font font;
  Align align = Align::kLeft;
  std::string text;
  bool visible = true;
};

// A horizontal rule of a band.
struct BandRule {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  bool visible = true;
};

// What a handler may know of the page being filled.
struct PrintState {
  int page_number = 1;  // from 1
};

class Band {
 public:
  Band(std::string name, int band_height) : height(band_height), name_(std::move(name)) {}
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  const std::string& name() const { return name_; }

  // The references stay valid for the band's life.
  BandText& AddText(std::string name, int x, int y, int width, int height, Font font = {},
                    Align align = Align::kLeft, std::string text = "");
  BandRule& AddRule(std::string name, int x, int y, int width);

  // The item of that name; std::out_of_range when there is none.
  BandText& Text(std::string_view name);
  BandRule& Rule(std::string_view name);

  const std::deque<BandText>& texts() const { return texts_; }
  const std::deque<BandRule>& rules() const { return rules_; }

  int height;
  // A page break follows the band when it printed.
  bool new_page_after = false;
  // Empty: the band always prints.
  std::function<bool(const PrintState&)> before_print;
  std::function<void(bool printed)> after_print;

 private:
  std::string name_;
  std::deque<BandText> texts_;
  std::deque<BandRule> rules_;
};

// The records a report walks.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual void First() = 0;
  virtual void Next() = 0;
  // True when the walk has passed the last record (or there is none).
  virtual bool Eof() = 0;
};

class BandedReport {
 public:
  BandedReport();
  ~BandedReport();
  BandedReport(const BandedReport&) = delete;
  BandedReport& operator=(const BandedReport&) = delete;

  PageSetup page;
  bool page_header_on_first_page = true;
  bool page_footer_on_last_page = true;
  // Off: a report without any record prepares no page at all.
  bool print_if_empty = true;
  // Runs when Prepare starts, before any band.
  std::function<void()> before_report;

  // Each band kind once; adding it again replaces it.
  Band& AddTitle(std::string name, int height);
  Band& AddPageHeader(std::string name, int height);
  Band& AddPageFooter(std::string name, int height);
  Band& AddDetail(std::string name, int height);
  Band& AddSummary(std::string name, int height);

  // A group on the records, nested inside the groups added before it.
  // `key` reads the group expression from the current record.
  struct Group {
    Band& header;
    Band& footer;
  };
  Group AddGroup(std::function<std::string()> key, std::string header_name, int header_height,
                 std::string footer_name, int footer_height);

  // A sub-detail: after each record's detail band, every record of
  // `records` (which follows the current record, e.g. a detail data set
  // linked to a master) with `band`, then `footer` once.
  struct SubDetail {
    Band& band;
    Band& footer;
  };
  SubDetail AddSubDetail(RecordSource& records, std::string band_name, int band_height,
                         std::string footer_name, int footer_height);

  // The records the detail band prints for; without them the report prints
  // its title, summary and page bands only.
  void SetRecords(RecordSource* records) { records_ = records; }

  // Walks the records once and lays out the pages.
  PreparedReport Prepare();

 private:
  struct GroupLevel {
    std::function<std::string()> key;
    std::unique_ptr<Band> header;
    std::unique_ptr<Band> footer;
  };
  struct SubDetailLevel {
    RecordSource* records;
    std::unique_ptr<Band> band;
    std::unique_ptr<Band> footer;
  };
  class Preparer;

  std::unique_ptr<Band> title_;
  std::unique_ptr<Band> page_header_;
  std::unique_ptr<Band> page_footer_;
  std::unique_ptr<Band> detail_;
  std::unique_ptr<Band> summary_;
  std::vector<GroupLevel> groups_;
  std::vector<SubDetailLevel> sub_details_;
  RecordSource* records_ = nullptr;
};

// A font of the report's family at `points`.
inline Font Points(double points, bool bold = false) { return Font{"Arial", points, bold}; }

}  // namespace emc::reports
