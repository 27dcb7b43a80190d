#include "reports/banded_report.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reports/currency_text.h"
#include "reports/text_renderer.h"

namespace emc::reports {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A sale: the tiny records the tests walk.
struct Sale {
  std::string region;
  std::string shop;
  std::int64_t cents;
  std::vector<std::string> items;
};

class SaleRecords : public RecordSource {
 public:
  explicit SaleRecords(std::vector<Sale> sales) : sales_(std::move(sales)) {}
  void First() override { at_ = 0; }
  void Next() override { ++at_; }
  bool Eof() override { return at_ >= sales_.size(); }
  const Sale& current() const { return sales_.at(at_); }

 private:
  std::vector<Sale> sales_;
  std::size_t at_ = 0;
};

// The items of the current sale, as a detail data set follows its master.
class ItemRecords : public RecordSource {
 public:
  explicit ItemRecords(const SaleRecords& sales) : sales_(sales) {}
  void First() override { at_ = 0; }
  void Next() override { ++at_; }
  bool Eof() override { return at_ >= sales_.current().items.size(); }
  const std::string& current() const { return sales_.current().items.at(at_); }

 private:
  const SaleRecords& sales_;
  std::size_t at_ = 0;
};

// The names of the bands in print order, page by page ("|" between pages).
std::vector<std::string> BandOrder(const PreparedReport& report) {
  std::vector<std::string> order;
  for (std::size_t n = 0; n < report.pages.size(); ++n) {
    if (n > 0) order.push_back("|");
    for (const PrintedBand& band : report.pages[n].bands) order.push_back(band.name);
  }
  return order;
}

// A report of sales by region and shop: each sale with its items, totals
// per shop, region and in all, on a page as large as the test wants.
class SalesReport {
 public:
  explicit SalesReport(std::vector<Sale> sales) : sales_(std::move(sales)), items_(sales_) {
    report.page = PageSetup{600, 400, 0, 0, 0, 0};
    report.SetRecords(&sales_);
    Band& title = report.AddTitle("title", 20);
    title.AddText("caption", 0, 0, 600, 17, Points(12, true), Align::kCenter, "Sales");
    Band& header = report.AddPageHeader("header", 20);
    header.AddText("columns", 0, 0, 600, 17, {}, Align::kLeft, "Sale");

    BandedReport::Group region = report.AddGroup([this] { return sales_.current().region; },
                                                 "region", 20, "region total", 20);
    region.header.AddText("name", 0, 0, 300, 17);
    region.header.before_print = [this, &band = region.header](const PrintState&) {
      band.Text("name").text = "Region " + sales_.current().region;
      return true;
    };
    region.footer.AddText("total", 0, 0, 300, 17);
    region.footer.before_print = [this, &band = region.footer](const PrintState&) {
      band.Text("total").text = CurrencyText(region_total);
      return true;
    };
    region.footer.after_print = [this](bool) { region_total = 0; };

    BandedReport::Group shop = report.AddGroup([this] { return sales_.current().shop; }, "shop",
                                               20, "shop total", 20);
    shop.header.AddText("name", 0, 0, 300, 17);
    shop.header.before_print = [this, &band = shop.header](const PrintState&) {
      band.Text("name").text = "Shop " + sales_.current().shop;
      return true;
    };
    shop.footer.AddText("total", 0, 0, 300, 17);
    shop.footer.before_print = [this, &band = shop.footer](const PrintState&) {
      band.Text("total").text = CurrencyText(shop_total);
      return true;
    };
    shop.footer.after_print = [this](bool) {
      region_total += shop_total;
      shop_total = 0;
    };

    Band& detail = report.AddDetail("sale", 20);
    detail.AddText("amount", 0, 0, 300, 17);
    detail.before_print = [this, &detail](const PrintState&) {
      detail.Text("amount").text = CurrencyText(sales_.current().cents);
      if (skip_zero_sales && sales_.current().cents == 0) return false;
      shop_total += sales_.current().cents;
      grand_total += sales_.current().cents;
      return true;
    };

    BandedReport::SubDetail items = report.AddSubDetail(items_, "item", 20, "items end", 10);
    items.band.AddText("item", 20, 0, 300, 17);
    items.band.before_print = [this, &band = items.band](const PrintState&) {
      band.Text("item").text = items_.current();
      return true;
    };

    Band& summary = report.AddSummary("summary", 20);
    summary.AddText("total", 0, 0, 300, 17);
    summary.before_print = [this, &summary](const PrintState&) {
      summary.Text("total").text = CurrencyText(grand_total);
      return true;
    };

    Band& footer = report.AddPageFooter("footer", 20);
    footer.AddText("page", 500, 0, 100, 17, {}, Align::kRight);
    footer.before_print = [&footer](const PrintState& state) {
      footer.Text("page").text = std::to_string(state.page_number);
      return true;
    };
  }

  BandedReport report;
  std::int64_t shop_total = 0;
  std::int64_t region_total = 0;
  std::int64_t grand_total = 0;
  bool skip_zero_sales = false;

 private:
  SaleRecords sales_;
  ItemRecords items_;
};

TEST(BandedReportTest, BandsPrintInOrderWithGroupBreaksAndSubDetails) {
  SalesReport sales({{"N", "A", 100, {"pen"}},
                     {"N", "A", 250, {}},
                     {"N", "B", 5, {"ink", "nib"}},
                     {"S", "C", 1, {}}});
  sales.report.page.height = 2000;  // one page
  const PreparedReport report = sales.report.Prepare();
  EXPECT_THAT(BandOrder(report),
              ElementsAre("header", "title", "region", "shop", "sale", "item", "items end", "sale",
                          "items end", "shop total", "shop", "sale", "item", "item", "items end",
                          "shop total", "region total", "region", "shop", "sale", "items end",
                          "shop total", "region total", "summary", "footer"));
}

TEST(BandedReportTest, GroupFootersCarryTheTotalsOfTheirGroups) {
  SalesReport sales({{"N", "A", 100, {}}, {"N", "A", 250, {}}, {"N", "B", 5, {}}, {"S", "C", 1, {}}});
  sales.report.page.height = 2000;
  const PreparedReport report = sales.report.Prepare();
  std::vector<std::string> shops;
  for (const PrintedBand* band : report.BandsNamed("shop total")) shops.push_back(band->TextOf("total"));
  EXPECT_THAT(shops, ElementsAre("$3.50", "$0.05", "$0.01"));
  std::vector<std::string> regions;
  for (const PrintedBand* band : report.BandsNamed("region total")) {
    regions.push_back(band->TextOf("total"));
  }
  EXPECT_THAT(regions, ElementsAre("$3.55", "$0.01"));
  EXPECT_EQ(report.BandsNamed("summary").at(0)->TextOf("total"), "$3.56");
}

TEST(BandedReportTest, ABandWhoseHandlerSaysNoIsLeftOutButItsAfterPrintRuns) {
  SalesReport sales({{"N", "A", 100, {}}, {"N", "A", 0, {}}, {"N", "A", 7, {}}});
  sales.report.page.height = 2000;
  sales.skip_zero_sales = true;
  BandedReport::Group inner =
      sales.report.AddGroup([] { return std::string("one"); }, "hidden", 20, "hidden end", 20);
  std::vector<bool> after;
  inner.header.before_print = [](const PrintState&) { return false; };
  inner.header.after_print = [&after](bool printed) { after.push_back(printed); };
  const PreparedReport report = sales.report.Prepare();

  std::vector<std::string> amounts;
  for (const PrintedBand* band : report.BandsNamed("sale")) amounts.push_back(band->TextOf("amount"));
  EXPECT_THAT(amounts, ElementsAre("$1.00", "$0.07"));
  EXPECT_EQ(report.BandsNamed("shop total").at(0)->TextOf("total"), "$1.07");
  EXPECT_TRUE(report.BandsNamed("hidden").empty());
  EXPECT_THAT(after, ElementsAre(false));
  EXPECT_EQ(report.BandsNamed("hidden end").size(), 1u);
}

TEST(BandedReportTest, PagesBreakBeforeABandThatDoesNotFitAboveThePageFooter) {
  std::vector<Sale> many;
  for (int n = 1; n <= 30; ++n) many.push_back({"N", "A", n, {}});
  SalesReport sales(many);
  const PreparedReport report = sales.report.Prepare();
  ASSERT_GT(report.page_count(), 2);
  for (const PreparedPage& page : report.pages) {
    const bool last = &page == &report.pages.back();
    EXPECT_EQ(page.bands.front().name, "header");
    EXPECT_EQ(page.bands.back().name, "footer");
    EXPECT_EQ(page.bands.back().top, 380) << "the page footer sits on the bottom edge";
    int bottom = 0;
    for (const PrintedBand& band : page.bands) {
      if (band.name == "footer") continue;
      EXPECT_GE(band.top, bottom) << band.name << " overlaps the band above it";
      bottom = band.top + band.height;
    }
    EXPECT_LE(bottom, 380) << "a band runs into the page footer";
    if (!last) {
      EXPECT_GT(bottom, 380 - 20) << "a page broke while a band still fitted";
    }
  }
  std::vector<std::string> numbers;
  for (const PrintedBand* band : report.BandsNamed("footer")) numbers.push_back(band->TextOf("page"));
  std::vector<std::string> expected;
  for (int n = 1; n <= report.page_count(); ++n) expected.push_back(std::to_string(n));
  EXPECT_THAT(numbers, ElementsAreArray(expected));
  EXPECT_EQ(report.BandsNamed("sale").size(), 30u);
  EXPECT_EQ(report.BandsNamed("summary").at(0)->TextOf("total"), "$4.65");
}

TEST(BandedReportTest, TitlePageWithoutPageHeaderAndNoFooterOnTheLastPage) {
  SalesReport sales({{"N", "A", 100, {}}});
  sales.report.page_header_on_first_page = false;
  sales.report.page_footer_on_last_page = false;
  BandedReport& report = sales.report;
  // The title band is the first one added; a page break follows it.
  report.AddTitle("title", 20).new_page_after = true;
  const PreparedReport prepared = report.Prepare();
  EXPECT_THAT(BandOrder(prepared),
              ElementsAre("title", "footer", "|", "header", "region", "shop", "sale", "items end",
                          "shop total", "region total", "summary"));
}

TEST(BandedReportTest, AReportWithoutRecordsPrintsTitleAndSummaryOrNothing) {
  SalesReport sales({});
  const PreparedReport report = sales.report.Prepare();
  EXPECT_THAT(BandOrder(report), ElementsAre("header", "title", "summary", "footer"));
  EXPECT_EQ(report.BandsNamed("summary").at(0)->TextOf("total"), "$0.00");
  sales.report.print_if_empty = false;
  EXPECT_EQ(sales.report.Prepare().page_count(), 0);
}

TEST(BandedReportTest, AHandlerThatCutsItsBandHidesTheTextsBelowTheCut) {
  SaleRecords sales({{"N", "A", 1, {}}, {"N", "A", 3, {}}});
  BandedReport report;
  report.page = PageSetup{600, 400, 10, 30, 10, 10};
  report.SetRecords(&sales);
  Band& detail = report.AddDetail("rows", 60);
  for (int row = 1; row <= 3; ++row) {
    detail.AddText("row" + std::to_string(row), 0, 20 * (row - 1), 100, 17, {}, Align::kLeft,
                   "row " + std::to_string(row));
  }
  // A sale of n cents shows n rows.
  detail.before_print = [&](const PrintState&) {
    detail.height = 20 * static_cast<int>(sales.current().cents);
    return true;
  };
  const PreparedReport prepared = report.Prepare();
  const std::vector<const PrintedBand*> rows = prepared.BandsNamed("rows");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->top, 30);
  EXPECT_EQ(rows[0]->height, 20);
  ASSERT_EQ(rows[0]->texts.size(), 1u);
  EXPECT_EQ(rows[0]->texts[0].text, "row 1");
  EXPECT_EQ(rows[0]->texts[0].x, 10) << "texts are placed within the margins";
  EXPECT_EQ(rows[1]->top, 50);
  EXPECT_EQ(rows[1]->texts.size(), 3u);
}

TEST(BandedReportTest, AGroupKeyIsReadFromTheRecordItsDetailPrintsFor) {
  // The shop header passes over sales of nothing, even into the next shop.
  SaleRecords sales({{"N", "A", 0, {}}, {"N", "B", 5, {}}, {"N", "B", 6, {}}});
  BandedReport report;
  report.page.height = 2000;
  report.SetRecords(&sales);
  BandedReport::Group shop =
      report.AddGroup([&] { return sales.current().shop; }, "shop", 20, "shop end", 20);
  shop.header.AddText("name", 0, 0, 100, 17);
  shop.header.before_print = [&](const PrintState&) {
    while (!sales.Eof() && sales.current().cents == 0) sales.Next();
    if (sales.Eof()) return false;
    shop.header.Text("name").text = sales.current().shop;
    return true;
  };
  report.AddDetail("sale", 20);
  const PreparedReport prepared = report.Prepare();
  EXPECT_THAT(BandOrder(prepared), ElementsAre("shop", "sale", "sale", "shop end"));
  EXPECT_EQ(prepared.BandsNamed("shop").at(0)->TextOf("name"), "B");
}

TEST(TextRendererTest, PlacesTextsOnAFixedGridWithRulesAndPageSeparators) {
  PreparedReport report;
  report.page = PageSetup{120, 102, 12, 17, 12, 17};  // 16 columns by 4 rows
  PrintedBand band{"band", 17, 68, {}, {}};
  band.texts.push_back({"left", 12, 17, 36, 17, "abcdefgh", {}, Align::kLeft});
  band.texts.push_back({"right", 60, 17, 36, 17, "xy", {}, Align::kRight});
  band.texts.push_back({"centre", 12, 34, 96, 17, "mid", {}, Align::kCenter});
  band.texts.push_back({"tiny", 102, 51, 2, 17, "zz", {}, Align::kLeft});
  band.rules.push_back({12, 51, 60});
  band.rules.push_back({12, 34, 96});  // under the centred text
  report.pages.push_back({{band}});
  report.pages.push_back({});

  EXPECT_EQ(RenderText(report),
            "abcdef      xy\n"
            "------mid-------\n"
            "----------     z\n"
            "\n"
            "\f\n"
            "\n\n\n\n");
}

struct CurrencyCase {
  std::int64_t cents;
  const char* text;
};

class CurrencyTextTest : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(CurrencyTextTest, ShowsDollarsWithThousandsAndCents) {
  EXPECT_EQ(CurrencyText(GetParam().cents), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, CurrencyTextTest,
    ::testing::Values(CurrencyCase{0, "$0.00"}, CurrencyCase{5, "$0.05"},
                      CurrencyCase{123450, "$1,234.50"}, CurrencyCase{12345678, "$123,456.78"},
                      CurrencyCase{100000000, "$1,000,000.00"},
                      CurrencyCase{1234567890, "$12,345,678.90"}, CurrencyCase{-5, "-$0.05"},
                      CurrencyCase{-123450, "-$1,234.50"}),
    [](const ::testing::TestParamInfo<CurrencyCase>& info) {
      const std::int64_t cents = info.param.cents;
      return (cents < 0 ? "Minus" : "") + std::to_string(cents < 0 ? -cents : cents) + "Cents";
    });

}  // namespace
}  // namespace emc::reports
