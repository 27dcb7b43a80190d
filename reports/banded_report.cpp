#include "reports/banded_report.h"

#include <stdexcept>
#include <utility>

namespace emc::reports {

BandText& Band::AddText(std::string name, int x, int y, int width, int height, Font font,
                        Align align, std::string text) {
  return texts_.emplace_back(
      BandText{std::move(name), x, y, width, height, std::move(font), align, std::move(text)});
}

BandRule& Band::AddRule(std::string name, int x, int y, int width) {
  return rules_.emplace_back(BandRule{std::move(name), x, y, width});
}

BandText& Band::Text(std::string_view name) {
  for (BandText& text : texts_) {
    if (text.name == name) return text;
  }
  throw std::out_of_range("band " + name_ + " has no text " + std::string(name));
}

BandRule& Band::Rule(std::string_view name) {
  for (BandRule& rule : rules_) {
    if (rule.name == name) return rule;
  }
  throw std::out_of_range("band " + name_ + " has no rule " + std::string(name));
}

// One run of Prepare: the pages so far and where the next band goes.
class BandedReport::Preparer {
 public:
  explicit Preparer(BandedReport& report) : report_(report) {}

  PreparedReport Run() {
    prepared_.page = report_.page;
    if (report_.before_report) report_.before_report();
    RecordSource* records = report_.records_;
    if (records != nullptr) records->First();
    const bool has_records = records != nullptr && !records->Eof();
    if (!has_records && !report_.print_if_empty) return std::move(prepared_);

    StartPage();
    Print(report_.title_.get());
    if (has_records) WalkRecords(*records);
    Print(report_.summary_.get());
    FinishPage(/*last=*/true);
    prepared_.pages.push_back(std::move(page_));
    return std::move(prepared_);
  }

 private:
  void WalkRecords(RecordSource& records) {
    std::vector<GroupLevel>& groups = report_.groups_;
    const std::size_t levels = groups.size();
    std::vector<std::string> keys(levels);
    bool groups_open = false;
    while (!records.Eof()) {
      // The outermost group whose key changed; its footers close from the
      // innermost group out, its headers open from it inwards.
      std::size_t changed = 0;
      if (groups_open) {
        changed = levels;
        for (std::size_t i = 0; i < levels; ++i) {
          if (KeyOf(groups[i]) != keys[i]) {
            changed = i;
            break;
          }
        }
        for (std::size_t i = levels; i-- > changed;) Print(groups[i].footer.get());
      }
      for (std::size_t i = changed; i < levels; ++i) Print(groups[i].header.get());
      groups_open = true;
      // A header's handler may have moved the records on, even to the end.
      if (records.Eof()) break;
      for (std::size_t i = 0; i < levels; ++i) keys[i] = KeyOf(groups[i]);

      Print(report_.detail_.get());
      for (SubDetailLevel& sub : report_.sub_details_) {
        for (sub.records->First(); !sub.records->Eof(); sub.records->Next()) {
          Print(sub.band.get());
        }
        Print(sub.footer.get());
      }
      records.Next();
    }
    if (groups_open) {
      for (std::size_t i = levels; i-- > 0;) Print(groups[i].footer.get());
    }
  }

  static std::string KeyOf(GroupLevel& group) { return group.key ? group.key() : std::string(); }

  // The page being filled is not among the prepared pages yet.
  int page_number() const { return static_cast<int>(prepared_.pages.size()) + 1; }

  // The lowest page coordinate (within the margins) a flowing band may reach.
  int FlowBottom() const {
    const Band* footer = report_.page_footer_.get();
    return report_.page.content_height() - (footer != nullptr ? footer->height : 0);
  }

  bool Decide(Band& band) {
    return !band.before_print || band.before_print(PrintState{page_number()});
  }

  // A band of the flow: asks its handler, goes to the next page when it
  // does not fit, runs its after-print handler, breaks the page after it.
  void Print(Band* band) {
    if (band == nullptr) return;
    const bool printed = Decide(*band);
    if (printed) {
      if (cursor_ > 0 && cursor_ + band->height > FlowBottom()) NewPage();
      Emit(*band, cursor_);
      cursor_ += band->height;
    }
    if (band->after_print) band->after_print(printed);
    if (printed && band->new_page_after) NewPage();
  }

  // A page band at a fixed place. True when it printed.
  bool PrintAt(Band* band, int top) {
    if (band == nullptr) return false;
    const bool printed = Decide(*band);
    if (printed) Emit(*band, top);
    if (band->after_print) band->after_print(printed);
    return printed;
  }

  // Copies the band as it now stands onto the current page at `top`
  // (relative to the top margin).
  void Emit(const Band& band, int top) {
    const PageSetup& page = report_.page;
    PrintedBand printed{band.name(), page.margin_top + top, band.height, {}, {}};
    printed.texts.reserve(band.texts().size());
    for (const BandText& text : band.texts()) {
      // An empty text draws nothing; a large report has many.
      if (!text.visible || text.text.empty() || text.y >= band.height) continue;
      printed.texts.push_back(PrintedText{text.name, page.margin_left + text.x,
                                          printed.top + text.y, text.width, text.height, text.text,
                                          text.font, text.align});
    }
    for (const BandRule& rule : band.rules()) {
      if (!rule.visible || rule.y >= band.height) continue;
      printed.rules.push_back(
          PrintedRule{page.margin_left + rule.x, printed.top + rule.y, rule.width});
    }
    page_.bands.push_back(std::move(printed));
  }

  void StartPage() {
    page_ = PreparedPage{};
    cursor_ = 0;
    Band* header = report_.page_header_.get();
    if (header != nullptr && (page_number() > 1 || report_.page_header_on_first_page) &&
        PrintAt(header, 0)) {
      cursor_ = header->height;
    }
  }

  void FinishPage(bool last) {
    Band* footer = report_.page_footer_.get();
    if (footer == nullptr || (last && !report_.page_footer_on_last_page)) return;
    PrintAt(footer, report_.page.content_height() - footer->height);
  }

  void NewPage() {
    FinishPage(/*last=*/false);
    prepared_.pages.push_back(std::move(page_));
    StartPage();
  }

  BandedReport& report_;
  PreparedReport prepared_;
  PreparedPage page_;  // the page being filled
  int cursor_ = 0;  // where the next flowing band goes, below the top margin
};

BandedReport::BandedReport() = default;
BandedReport::~BandedReport() = default;

Band& BandedReport::AddTitle(std::string name, int height) {
  title_ = std::make_unique<Band>(std::move(name), height);
  return *title_;
}

Band& BandedReport::AddPageHeader(std::string name, int height) {
  page_header_ = std::make_unique<Band>(std::move(name), height);
  return *page_header_;
}

Band& BandedReport::AddPageFooter(std::string name, int height) {
  page_footer_ = std::make_unique<Band>(std::move(name), height);
  return *page_footer_;
}

Band& BandedReport::AddDetail(std::string name, int height) {
  detail_ = std::make_unique<Band>(std::move(name), height);
  return *detail_;
}

Band& BandedReport::AddSummary(std::string name, int height) {
  summary_ = std::make_unique<Band>(std::move(name), height);
  return *summary_;
}

BandedReport::Group BandedReport::AddGroup(std::function<std::string()> key,
                                           std::string header_name, int header_height,
                                           std::string footer_name, int footer_height) {
  GroupLevel& level = groups_.emplace_back(
      GroupLevel{std::move(key), std::make_unique<Band>(std::move(header_name), header_height),
                 std::make_unique<Band>(std::move(footer_name), footer_height)});
  return Group{*level.header, *level.footer};
}

BandedReport::SubDetail BandedReport::AddSubDetail(RecordSource& records, std::string band_name,
                                                   int band_height, std::string footer_name,
                                                   int footer_height) {
  SubDetailLevel& level = sub_details_.emplace_back(
      SubDetailLevel{&records, std::make_unique<Band>(std::move(band_name), band_height),
                     std::make_unique<Band>(std::move(footer_name), footer_height)});
  return SubDetail{*level.band, *level.footer};
}

PreparedReport BandedReport::Prepare() { return Preparer(*this).Run(); }

}  // namespace emc::reports
