#include "reports/prepared_report.h"

namespace emc::reports {

std::string PrintedBand::TextOf(std::string_view item_name) const {
  for (const PrintedText& text : texts) {
    if (text.name == item_name) return text.text;
  }
  return "";
}

std::vector<const PrintedBand*> PreparedReport::BandsNamed(std::string_view band_name) const {
  std::vector<const PrintedBand*> found;
  for (const PreparedPage& page : pages) {
    for (const PrintedBand& band : page.bands) {
      if (band.name != band_name) continue;
      if (pages.held_whole()) {
        found.push_back(&band);
      } else {
        // A page read back from the file lives only until a few more are.
        if (!bands_copied_) bands_copied_ = std::make_shared<std::deque<PrintedBand>>();
        found.push_back(&bands_copied_->emplace_back(band));
      }
    }
  }
  return found;
}

void RenderPage(const PreparedReport& report, int index, PageRenderer& renderer) {
  renderer.BeginPage(report.page, index + 1);
  for (const PrintedBand& band : report.pages.at(static_cast<std::size_t>(index)).bands) {
    renderer.BeginBand(band);
    for (const PrintedRule& rule : band.rules) renderer.DrawRule(rule);
    for (const PrintedText& text : band.texts) renderer.DrawText(text);
  }
  renderer.EndPage();
}

void RenderReport(const PreparedReport& report, PageRenderer& renderer) {
  for (int n = 0; n < report.page_count(); ++n) RenderPage(report, n, renderer);
}

}  // namespace emc::reports
