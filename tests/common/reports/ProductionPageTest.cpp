// The production data page both programs print, on a recording canvas: the header, the times and
// the table where the page puts them, the columns measured for the texts the page holds, a
// missing value left out, and heads beyond a page going on under the headings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/reports/ProductionPage.h"
#include "common/reports/ReportColumns.h"
#include "tests/support/RecordingReportCanvas.h"

namespace {

constexpr int A = 93;
constexpr int Width = 4960;

ProductionPage pageOf(std::vector<std::array<std::string, 6>> rows) {
  ProductionPage page;
  page.title = "Production Data";
  page.clock = "15/12/2026  PM11:59:59";
  page.times = {"Still-time  120", "Running time  480", "Operating rate  80.00"};
  page.headings = {"Head", "Production", "Thread-break", "Product./hr", "Product./8hrs", "Product/16hrs"};
  page.rows = std::move(rows);
  return page;
}

}  // namespace

TEST(ProductionPage, HeaderTimesAndTableInTheirPlaces) {
  RecordingReportCanvas canvas(Width);
  printProductionPage(canvas,
                      pageOf({{"1", "240", "5", "30.0000", "240.0000", "480.0000"},
                              {"2", "200", "", "25.0000", "200.0000", "400.0000"}}),
                      A);
  ASSERT_EQ(canvas.pages.size(), 1u);
  const auto& page = canvas.pages[0];
  EXPECT_EQ(page.at(300, 2 * A), "Production Data");
  EXPECT_EQ(page.at(Width - 850, 3 * A), "15/12/2026  PM11:59:59");
  EXPECT_EQ(page.at(300, 6 * A), "Still-time  120");
  EXPECT_EQ(page.at(300, 7 * A), "Running time  480");
  EXPECT_EQ(page.at(300, 8 * A), "Operating rate  80.00");
  EXPECT_EQ(page.line(10 * A), (std::vector<std::string>{"Head", "Production", "Thread-break", "Product./hr",
                                                         "Product./8hrs", "Product/16hrs"}));
  EXPECT_EQ(page.line(11 * A), (std::vector<std::string>{"1", "240", "5", "30.0000", "240.0000", "480.0000"}));
  EXPECT_EQ(page.line(12 * A), (std::vector<std::string>{"2", "200", "25.0000", "200.0000", "400.0000"}))
      << "a value the text lacks is left out, the others stay in their columns";
  EXPECT_EQ(page.at(page.xOf("Product./hr", 10 * A), 12 * A), "25.0000");
  EXPECT_EQ(page.rules, (std::vector<RecordingReportCanvas::Rule>{{200, 5 * A, Width - 200, 5 * A},
                                                                  {200, 35 * A, Width - 200, 35 * A}}));
  // Each column begins where the widest text of the one before it ends, two word spaces and two
  // dots after it, in 8 points: the headings are the widest texts here.
  const ReportType type{8, 100};
  int x = 300;
  for (const char* heading : {"Head", "Production", "Thread-break", "Product./hr", "Product./8hrs", "Product/16hrs"}) {
    EXPECT_EQ(page.xOf(heading, 10 * A), x) << heading;
    x += canvas.TextWidth(heading, type) + canvas.TextWidth("  ", type) + 2;
  }
}

// A page of 20 lines holds the rows of lines 11 to 17; the heads go on on the next page under
// the title, the clock and the headings, without the times; each page closes under its last row.
TEST(ProductionPage, HeadsBeyondAPageGoOnUnderTheHeadings) {
  std::vector<std::array<std::string, 6>> rows;
  for (int i = 1; i <= 9; ++i) rows.push_back({std::to_string(i), "65535", "65535", "1", "2", "3"});
  RecordingReportCanvas canvas(Width, 20 * A);
  printProductionPage(canvas, pageOf(rows), A);
  ASSERT_EQ(canvas.pages.size(), 2u);
  const std::size_t perPage[] = {7, 2};
  int head = 0;
  for (std::size_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const auto& page = canvas.pages[p];
    EXPECT_EQ(page.at(300, 2 * A), "Production Data");
    EXPECT_TRUE(page.at(Width - 850, 3 * A).has_value());
    EXPECT_EQ(page.at(300, 6 * A).has_value(), p == 0);
    EXPECT_EQ(page.line(10 * A).size(), 6u);
    for (std::size_t r = 0; r < perPage[p]; ++r)
      EXPECT_EQ(page.at(300, (11 + static_cast<int>(r)) * A), std::to_string(++head));
    const int rule = (11 + static_cast<int>(perPage[p])) * A;
    EXPECT_EQ(page.rules.back(), (RecordingReportCanvas::Rule{200, rule, Width - 200, rule}));
  }
}
