// A prepared report: the pages that a banded report (banded_report.h) has
// laid out, ready to be shown, printed, or written as text or PDF.
//
// Everything is measured in layout units, 96 to the inch (the screen pixels
// the report designs are drawn in), from the top left corner of the paper.
// A prepared report keeps, for each page, the bands that printed on it in
// order, and for each band its texts and rules with their final contents;
// the renderers draw from that, and tests read it.
//
// A renderer is told one page at a time:
//
//   class MyRenderer : public reports::PageRenderer { ... };
//   for (int n = 0; n < report.page_count(); ++n) RenderPage(report, n, renderer);

#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace emc::reports {

inline constexpr int kUnitsPerInch = 96;

// The paper and its margins.
struct PageSetup {
  int width = 816;    // Letter, portrait: 8.5 in
  int height = 1056;  // 11 in
  int margin_left = 48;
  int margin_top = 48;
  int margin_right = 48;
  int margin_bottom = 48;

  int content_width() const { return width - margin_left - margin_right; }
  int content_height() const { return height - margin_top - margin_bottom; }
};

struct Font {
  std::string family = "Arial";
  double points = 10;
  bool bold = false;
};

enum class Align { kLeft, kCenter, kRight };

// A text as printed, in page coordinates. The text belongs inside its box:
// renderers cut what does not fit.
struct PrintedText {
  std::string name;  // the name of the band's text it came from
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string text;
  Font font;
  Align align = Align::kLeft;
};

// A horizontal rule, in page coordinates.
struct PrintedRule {
  int x = 0;
  int y = 0;
  int width = 0;
};

// One band as it printed on a page.
struct PrintedBand {
  std::string name;
  int top = 0;     // page coordinate of the band's top edge
  int height = 0;  // after its before-print handler decided
  std::vector<PrintedText> texts;
  std::vector<PrintedRule> rules;

  // The text of the item `name` ("" when the band printed no such item).
  std::string TextOf(std::string_view item_name) const;
};

struct PreparedPage {
  std::vector<PrintedBand> bands;
};

// The pages of a report, in order. A few pages are held as they are; the
// pages of a longer report (a verification report of a large batch has
// thousands) are written to an unnamed temporary file as they come, and
// each is read back when it is asked for, so that a report takes the same
// memory whatever its length.
//
// It reads like a vector of pages. A page asked for stays readable while
// fewer than kPagesReadBack other pages are asked for; the pages of a
// report held whole stay as long as the report. Copies share the file.
class PreparedPages {
 public:
  // Pages held as they are, up to this many; the file takes them beyond.
  static constexpr std::size_t kPagesHeld = 16;
  // Pages read back from the file that stay readable at once.
  static constexpr std::size_t kPagesReadBack = 4;

  PreparedPages();
  ~PreparedPages();
  PreparedPages(const PreparedPages&);
  PreparedPages(PreparedPages&&) noexcept;
  PreparedPages& operator=(const PreparedPages&);
  PreparedPages& operator=(PreparedPages&&) noexcept;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // True while the pages are held as they are (not in the file).
  bool held_whole() const { return spill_ == nullptr; }
  // Throws std::out_of_range past the last page, std::runtime_error when
  // the file fails.
  const PreparedPage& at(std::size_t index) const;
  const PreparedPage& operator[](std::size_t index) const { return at(index); }
  const PreparedPage& front() const { return at(0); }
  const PreparedPage& back() const { return at(count_ - 1); }

  void push_back(PreparedPage page);

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = PreparedPage;
    using difference_type = std::ptrdiff_t;
    using pointer = const PreparedPage*;
    using reference = const PreparedPage&;
    const_iterator(const PreparedPages* pages, std::size_t index) : pages_(pages), index_(index) {}
    reference operator*() const { return pages_->at(index_); }
    pointer operator->() const { return &pages_->at(index_); }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }
    bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

   private:
    const PreparedPages* pages_;
    std::size_t index_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

 private:
  struct Spill;

  std::size_t count_ = 0;
  std::vector<PreparedPage> held_;  // the pages, while there are few
  std::unique_ptr<Spill> spill_;    // the file, once there are many
};

struct PreparedReport {
  PageSetup page;
  PreparedPages pages;

  int page_count() const { return static_cast<int>(pages.size()); }
  // Every printed band of that name, in print order, across pages. The
  // bands of a long report are copied out of its file and live as long as
  // the report: meant for small reports and tests.
  std::vector<const PrintedBand*> BandsNamed(std::string_view band_name) const;

 private:
  mutable std::shared_ptr<std::deque<PrintedBand>> bands_copied_;
};

// What draws pages: the text renderer, the Qt painter, a printer.
class PageRenderer {
 public:
  virtual ~PageRenderer() = default;
  // `page_number` counts from 1.
  virtual void BeginPage(const PageSetup& page, int page_number) = 0;
  // Told before the rules and texts of each band, in print order.
  virtual void BeginBand(const PrintedBand& /*band*/) {}
  virtual void DrawText(const PrintedText& text) = 0;
  virtual void DrawRule(const PrintedRule& rule) = 0;
  virtual void EndPage() = 0;
};

// Draws page `index` (from 0) of `report`: band by band, the band's rules,
// then its texts.
void RenderPage(const PreparedReport& report, int index, PageRenderer& renderer);

// Every page in order.
void RenderReport(const PreparedReport& report, PageRenderer& renderer);

}  // namespace emc::reports
