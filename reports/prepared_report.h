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

struct PreparedReport {
  PageSetup page;
  std::vector<PreparedPage> pages;

  int page_count() const { return static_cast<int>(pages.size()); }
  // Every printed band of that name, in print order, across pages.
  std::vector<const PrintedBand*> BandsNamed(std::string_view band_name) const;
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
