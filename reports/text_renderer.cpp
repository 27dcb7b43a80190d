#include "reports/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace emc::reports {

namespace {

class TextPageRenderer : public PageRenderer {
 public:
  explicit TextPageRenderer(const TextGrid& grid) : grid_(grid) {}

  void BeginPage(const PageSetup& page, int page_number) override {
    page_ = page;
    const int columns = std::max(1, page.content_width() / grid_.units_per_column);
    const int rows = std::max(1, page.content_height() / grid_.units_per_row);
    cells_.assign(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), ' '));
    if (page_number > 1) out_ += kPageSeparator;
  }

  void BeginBand(const PrintedBand& band) override {
    band_top_ = band.top;
    band_row_ = static_cast<int>(
        std::lround(double(band.top - page_.margin_top) / grid_.units_per_row));
  }

  void DrawText(const PrintedText& text) override {
    const int row = Row(text.y);
    if (row < 0) return;
    std::string& line = cells_[static_cast<std::size_t>(row)];
    const int first = Column(text.x);
    const int span = std::max(1, text.width / grid_.units_per_column);
    const int shown = std::min<int>(span, static_cast<int>(text.text.size()));
    int start = first;
    if (text.align == Align::kRight) start = first + span - shown;
    if (text.align == Align::kCenter) start = first + (span - shown) / 2;
    for (int n = 0; n < shown; ++n) Put(line, start + n, text.text[static_cast<std::size_t>(n)]);
  }

  void DrawRule(const PrintedRule& rule) override {
    const int row = Row(rule.y);
    if (row < 0) return;
    std::string& line = cells_[static_cast<std::size_t>(row)];
    const int first = Column(rule.x);
    const int span = std::max(1, rule.width / grid_.units_per_column);
    for (int n = 0; n < span; ++n) {
      if (first + n >= 0 && first + n < static_cast<int>(line.size()) &&
          line[static_cast<std::size_t>(first + n)] == ' ') {
        line[static_cast<std::size_t>(first + n)] = '-';
      }
    }
  }

  void EndPage() override {
    for (std::string& line : cells_) {
      line.erase(line.find_last_not_of(' ') + 1);
      out_ += line;
      out_ += '\n';
    }
  }

  std::string Take() { return std::move(out_); }

 private:
  // The row of a place of the current band; -1 when it lies outside the
  // page's rows.
  int Row(int y) const {
    const int row = band_row_ + (y - band_top_) / grid_.units_per_row;
    return row >= 0 && row < static_cast<int>(cells_.size()) ? row : -1;
  }

  int Column(int x) const { return (x - page_.margin_left) / grid_.units_per_column; }

  static void Put(std::string& line, int column, char c) {
    if (column >= 0 && column < static_cast<int>(line.size())) {
      line[static_cast<std::size_t>(column)] = c;
    }
  }

  TextGrid grid_;
  PageSetup page_;
  int band_top_ = 0;
  int band_row_ = 0;
  std::vector<std::string> cells_;
  std::string out_;
};

}  // namespace

std::string RenderText(const PreparedReport& report, const TextGrid& grid) {
  TextPageRenderer renderer(grid);
  RenderReport(report, renderer);
  return renderer.Take();
}

}  // namespace emc::reports
