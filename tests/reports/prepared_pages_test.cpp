#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/banded_report.h"
#include "reports/prepared_report.h"
#include "reports/text_renderer.h"

namespace emc::reports {
namespace {

// Everything a page holds, as one text, so that two pages compare whole.
std::string Describe(const PreparedPage& page) {
  std::string out;
  for (const PrintedBand& band : page.bands) {
    out += "band " + band.name + " " + std::to_string(band.top) + " " +
           std::to_string(band.height) + "\n";
    for (const PrintedText& text : band.texts) {
      out += " text " + text.name + " " + std::to_string(text.x) + "," + std::to_string(text.y) +
             " " + std::to_string(text.width) + "x" + std::to_string(text.height) + " [" +
             text.text + "] " + text.font.family + " " + std::to_string(text.font.points) +
             (text.font.bold ? " bold" : "") + " align " +
             std::to_string(static_cast<int>(text.align)) + "\n";
    }
    for (const PrintedRule& rule : band.rules) {
      out += " rule " + std::to_string(rule.x) + "," + std::to_string(rule.y) + " " +
             std::to_string(rule.width) + "\n";
    }
  }
  return out;
}

// Page n: a heading, n detail bands with texts of every kind, and a page
// without bands now and then.
PreparedPage PageNumber(int n) {
  PreparedPage page;
  if (n % 7 == 6) return page;
  page.bands.push_back({"header", 48, 20, {{"lblTitle", 60, 50, 300, 16, "Page " + std::to_string(n),
                                            {"Times New Roman", 12, true}, Align::kCenter}},
                        {{48, 70, 720}}});
  for (int line = 0; line < n % 5 + 1; ++line) {
    page.bands.push_back(
        {"detail",
         70 + 17 * line,
         17,
         {{"lblName", 48, 70 + 17 * line, 200, 17, "Patient " + std::to_string(n * 10 + line),
           Font{}, Align::kLeft},
          {"lblAmount", 600, 70 + 17 * line, 100, 17, "$1,234.5" + std::to_string(line),
           {"Arial", 8.5, false}, Align::kRight},
          // Bytes of any value pass unchanged: a line feed, a NUL, UTF-8.
          {"lblNote", 300, 70 + 17 * line, 100, 17, std::string("a\nb\0c \xC3\xA9", 9), Font{},
           Align::kLeft}},
         {}});
  }
  return page;
}

PreparedPages PagesUpTo(int count) {
  PreparedPages pages;
  for (int n = 0; n < count; ++n) pages.push_back(PageNumber(n));
  return pages;
}

TEST(PreparedPagesTest, PagesReadBackAsTheyWereGivenHeldOrFromTheFile) {
  for (const int count : {0, 1, static_cast<int>(PreparedPages::kPagesHeld),
                          static_cast<int>(PreparedPages::kPagesHeld) + 1, 200}) {
    const PreparedPages pages = PagesUpTo(count);
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(pages.empty(), count == 0);
    EXPECT_EQ(pages.held_whole(), count <= static_cast<int>(PreparedPages::kPagesHeld));
    // In order, backwards and through the iterators.
    for (int n = 0; n < count; ++n) {
      EXPECT_EQ(Describe(pages[static_cast<std::size_t>(n)]), Describe(PageNumber(n)))
          << count << " pages, page " << n;
    }
    for (int n = count; n-- > 0;) {
      EXPECT_EQ(Describe(pages.at(static_cast<std::size_t>(n))), Describe(PageNumber(n)));
    }
    int n = 0;
    for (const PreparedPage& page : pages) EXPECT_EQ(Describe(page), Describe(PageNumber(n++)));
    EXPECT_EQ(n, count);
    EXPECT_THROW(pages.at(static_cast<std::size_t>(count)), std::out_of_range);
  }
}

TEST(PreparedPagesTest, APageStaysReadableWhileFewerThanTheReadBackOnesAreAskedFor) {
  const PreparedPages pages = PagesUpTo(100);
  const PreparedPage& kept = pages[50];
  for (std::size_t n = 1; n < PreparedPages::kPagesReadBack; ++n) (void)pages[n];
  EXPECT_EQ(Describe(kept), Describe(PageNumber(50)));
  EXPECT_EQ(&kept, &pages[50]) << "asked again, the page is not read again";
  // A walk that looks at the last page as it goes.
  int lasts = 0;
  for (const PreparedPage& page : pages) {
    if (&page == &pages.back()) {
      EXPECT_EQ(Describe(page), Describe(PageNumber(99)));
      ++lasts;
    }
  }
  EXPECT_EQ(lasts, 1);
}

TEST(PreparedPagesTest, CopiesShareTheFileAndGrowApart) {
  PreparedPages original = PagesUpTo(40);
  PreparedPages copy = original;
  copy.push_back(PageNumber(1000));
  original.push_back(PageNumber(2000));
  ASSERT_EQ(original.size(), 41u);
  ASSERT_EQ(copy.size(), 41u);
  EXPECT_EQ(Describe(copy.back()), Describe(PageNumber(1000)));
  EXPECT_EQ(Describe(original.back()), Describe(PageNumber(2000)));
  for (std::size_t n = 0; n < 40; ++n) {
    EXPECT_EQ(Describe(copy[n]), Describe(original[n]));
  }
  PreparedPages moved = std::move(copy);
  EXPECT_EQ(Describe(moved[39]), Describe(PageNumber(39)));
  copy = moved;
  EXPECT_EQ(Describe(copy[40]), Describe(PageNumber(1000)));
}

TEST(PreparedPagesTest, BandsNamedOfALongReportLiveAsLongAsTheReport) {
  PreparedReport report;
  for (int n = 0; n < 100; ++n) report.pages.push_back(PageNumber(n));
  const std::vector<const PrintedBand*> headers = report.BandsNamed("header");
  // Every page but each seventh has a heading.
  ASSERT_EQ(headers.size(), 100u - 14u);
  for (std::size_t n = 0; n < report.pages.size(); ++n) (void)report.pages[n];
  int page = 0;
  for (const PrintedBand* header : headers) {
    if (page % 7 == 6) ++page;
    EXPECT_EQ(header->TextOf("lblTitle"), "Page " + std::to_string(page++));
  }
}

// Records 1 to `count`.
class Numbers : public RecordSource {
 public:
  explicit Numbers(int count) : count_(count) {}
  void First() override { at_ = 1; }
  void Next() override { ++at_; }
  bool Eof() override { return at_ > count_; }
  int current() const { return at_; }

 private:
  int count_;
  int at_ = 1;
};

TEST(PreparedPagesTest, ALongBandedReportPrintsTheSamePagesAsItsShortBeginning) {
  // A page holds 20 records; the long report has 60 pages, the short one 3.
  auto prepare = [](int records) {
    Numbers numbers(records);
    BandedReport report;
    report.page.height = 20 * 17 + 24 + 96;
    Band& detail = report.AddDetail("detail", 17);
    BandText& number = detail.AddText("number", 0, 0, 100, 17);
    detail.before_print = [&](const PrintState&) {
      number.text = "Record " + std::to_string(numbers.current());
      return true;
    };
    Band& footer = report.AddPageFooter("footer", 24);
    BandText& page_number = footer.AddText("page", 0, 4, 100, 17);
    footer.before_print = [&](const PrintState& state) {
      page_number.text = "Page " + std::to_string(state.page_number);
      return true;
    };
    report.SetRecords(&numbers);
    return report.Prepare();
  };
  const PreparedReport long_report = prepare(1200);
  const PreparedReport short_report = prepare(60);
  ASSERT_EQ(long_report.page_count(), 60);
  ASSERT_EQ(short_report.page_count(), 3);
  EXPECT_FALSE(long_report.pages.held_whole());
  for (std::size_t n = 0; n < 3; ++n) {
    EXPECT_EQ(Describe(long_report.pages[n]), Describe(short_report.pages[n])) << "page " << n + 1;
  }
  EXPECT_EQ(long_report.pages.back().bands.back().TextOf("page"), "Page 60");
  EXPECT_EQ(long_report.pages.back().bands.front().TextOf("number"), "Record 1181");
  const std::string text = RenderText(long_report);
  EXPECT_NE(text.find("Record 1200"), std::string::npos);
}

}  // namespace
}  // namespace emc::reports
