// The page layouts of the printed production reports, drawn on a recording canvas: pages and
// page numbers of the detailed history's three passes, the rows of each pass, and the simple,
// thread-break and error pages, each table text kept before the next column. The header stands
// at the fixed dots of the layouts, the table's columns where their texts put them (found here by
// their headings), with the line pitch of an 8-point font at 600 dots per inch:
// trunc(1.4 x round(8 x 600 / 72)) = 93. Whether the texts fit their columns on paper is tested
// on a printed PDF (ReportPrintingTest, ReportTypeTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <map>
#include <cstdint>
#include <string>
#include <vector>

#include "lan/production/model/PrintedReports.h"
#include "lan/production/model/ProductionHistory.h"
#include "tests/support/RecordingReportCanvas.h"

namespace {

constexpr int A = 93;
constexpr int PageWidth = 4960;  // A4 at 600 dots per inch
constexpr int Row0 = 6 * A;
const std::string Clock = "2026/12/14  PM01:05:09";

HistoryTimestamp stamp(int month, int day, int hour, int minute, int second) {
  HistoryTimestamp t;
  t.century = 20;
  t.yearInCentury = 16;
  t.month = static_cast<std::uint8_t>(month);
  t.day = static_cast<std::uint8_t>(day);
  t.hour = static_cast<std::uint8_t>(hour);
  t.minute = static_cast<std::uint8_t>(minute);
  t.second = static_cast<std::uint8_t>(second);
  return t;
}

template <std::size_t N>
void setName(std::array<std::uint8_t, N>& field, const std::string& text) {
  field.fill(0);
  for (std::size_t i = 0; i < text.size() && i < N; ++i) field[i] = static_cast<std::uint8_t>(text[i]);
}

// A job of 75.5 minutes (09:30:00 to 10:45:30 on 15 March 2016) with 5 minutes of pause.
ProductionHistoryRecord job(int number) {
  ProductionHistoryRecord r;
  r.number = static_cast<std::int16_t>(number);
  r.userId = 7;
  setName(r.userName, "ANNA");
  r.designId = 42;
  r.output = 12;
  setName(r.designName, "ROSE");
  r.stitches = 12345;
  r.start = stamp(3, 15, 9, 30, 0);
  r.end = stamp(3, 15, 10, 45, 30);
  r.threadBreaks = 3;
  r.errors = 1;
  r.pauseSeconds = 300;
  return r;
}

ProductionHistoryData detailed(std::size_t count) {
  ProductionHistoryData data;
  data.setReportedMachineName(Bytes{'V', 'X', 'A', '2', '-', '0', '1'});
  for (std::size_t i = 0; i < count; ++i) data.record(i) = job(static_cast<int>(i + 1));
  data.setRecordCount(count);
  return data;
}

RecordingReportCanvas print(const ProductionHistoryData& data, ReportKind kind) {
  RecordingReportCanvas canvas(PageWidth);
  PrintReport(canvas, data, kind, Clock, A);
  return canvas;
}

int rowsOn(const RecordingReportCanvas::Page& page) {
  int rows = 0;
  while (page.at(330, (6 + rows) * A)) ++rows;
  return rows;
}

}  // namespace

// Each page carries the header: the title and "Page  n" on line 2, the clock on line 3, the rule
// on line 4, all in 8 points, the table under it in one type of 6 points or more; the detailed
// passes begin on pages of their own and number on.
TEST(PrintedReports, DetailedHistoryPagesAndPassesByRecordCount) {
  const struct {
    std::size_t records;
    std::vector<int> rowsPerPage;  // pass 0, pass 0, ..., pass 1, ..., pass 2, ...
    std::vector<int> passOfPage;
  } cases[] = {
      {61, {60, 1, 60, 1, 60, 1}, {0, 0, 1, 1, 2, 2}},
      {1, {1, 1, 1}, {0, 1, 2}},
      {0, {0, 0, 0}, {0, 1, 2}},
      {60, {60, 0, 60, 0, 60, 0}, {0, 0, 1, 1, 2, 2}},  // a full last page: a header-only page follows
      {120, {60, 60, 0, 60, 60, 0, 60, 60, 0}, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
  };
  const char* passHeading[] = {"Design ID", "Start", "Run(%)"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    const RecordingReportCanvas canvas = print(detailed(c.records), ReportKind::Detailed);
    ASSERT_EQ(canvas.pages.size(), c.rowsPerPage.size());
    for (std::size_t p = 0; p < canvas.pages.size(); ++p) {
      SCOPED_TRACE(p);
      const auto& page = canvas.pages[p];
      EXPECT_EQ(page.at(300, 2 * A), "Production information detailed data");
      EXPECT_EQ(page.at(PageWidth - 450, 2 * A), "Page  " + std::to_string(p + 1));
      EXPECT_EQ(page.at(PageWidth - 850, 3 * A), Clock);
      const int tablePoints = page.texts.back().fontSize;
      EXPECT_GE(tablePoints, 6);
      for (const auto& text : page.texts) EXPECT_EQ(text.fontSize, text.y < 5 * A ? 8 : tablePoints) << text.text;
      ASSERT_FALSE(page.rules.empty());
      EXPECT_EQ(page.rules.front(), (RecordingReportCanvas::Rule{200, 4 * A, PageWidth - 200, 4 * A}));
      EXPECT_EQ(page.at(330, 5 * A), "No.");
      const int pass = c.passOfPage[p];
      EXPECT_GT(page.xOf(passHeading[pass], 5 * A), page.xOf("Machine Name", 5 * A));
      EXPECT_EQ(rowsOn(page), c.rowsPerPage[p]);
      // Rules above the headings, under them and under each row, reaching past the last heading.
      ASSERT_EQ(page.rules.size(), 1u + 2u + static_cast<std::size_t>(c.rowsPerPage[p]));
      const int rightEnd = page.rules[1].x1;
      EXPECT_GT(rightEnd, page.texts.back().x);
      EXPECT_LE(rightEnd, PageWidth - 60);
      for (int j = 5; j <= 6 + c.rowsPerPage[p]; ++j)
        EXPECT_EQ(page.rules[static_cast<std::size_t>(j - 4)],
                  (RecordingReportCanvas::Rule{300, A * j - 18, rightEnd, A * j - 18}));
    }
  }
}

TEST(PrintedReports, SecondPageOfAPassGoesOnWithTheNextRecords) {
  const RecordingReportCanvas canvas = print(detailed(61), ReportKind::Detailed);
  EXPECT_EQ(canvas.pages[0].at(330, Row0 + 59 * A), "60");
  EXPECT_EQ(canvas.pages[1].at(330, Row0), "61");
  EXPECT_EQ(canvas.pages[3].at(330, Row0), "61");
  EXPECT_EQ(canvas.pages[5].at(330, Row0), "61");
}

// One job record and one power-off record through the three passes, values worked out by hand:
// total 75.5 min, pause 5 min, run 70.5 min, run ratio 93.377..%, 12 x 60 / 75.5 = 9.536../h.
TEST(PrintedReports, DetailedRowsOfAJobAndOfAPowerOff) {
  ProductionHistoryData data = detailed(3);
  ProductionHistoryRecord& off = data.record(1);
  off.userId = 255;
  setName(off.userName, "\xC9MILE");  // 8-bit name, shown as Latin-1
  off.start = stamp(3, 15, 11, 0, 0);
  off.end = stamp(3, 15, 11, 30, 15);
  data.record(2).start = stamp(3, 15, 12, 0, 0);
  const RecordingReportCanvas canvas = print(data, ReportKind::Detailed);
  ASSERT_EQ(canvas.pages.size(), 3u);
  const int job0 = Row0, power = Row0 + A, job2 = Row0 + 2 * A;

  const auto& designs = canvas.pages[0];
  EXPECT_EQ(designs.line(job0),
            (std::vector<std::string>{"1", "  007", "ANNA", "VXA2-01", "   042", "ROSE", "   12345", "      12"}));
  EXPECT_EQ(designs.line(power), (std::vector<std::string>{"2", "\xC3\x89MILE", "VXA2-01"}));

  const auto& times = canvas.pages[1];
  EXPECT_EQ(times.line(job0),
            (std::vector<std::string>{"1", "  007", "ANNA", "VXA2-01", "2016/03/15 09:30:00", "2016/03/15 10:45:30",
                                      "  75.50/min", "  70.50/min", "   5.00/min"}));
  EXPECT_EQ(times.line(power), (std::vector<std::string>{"2", "\xC3\x89MILE", "VXA2-01", "2016/03/15 11:00:00",
                                                         "2016/03/15 11:30:15", "  30.25/min"}));
  EXPECT_EQ(times.at(times.xOf("Total(min.)", 5 * A), power), "  30.25/min");

  const auto& ratios = canvas.pages[2];
  // The interval runs from this record's end to the next one's start: 10:45:30 to 11:00:00.
  EXPECT_EQ(ratios.line(job0), (std::vector<std::string>{"1", "  007", "ANNA", "VXA2-01", "  93.38%", "   6.62%",
                                                         "     9.54/h", "         3", "  1", "  14.50/min"}));
  EXPECT_EQ(ratios.line(power), (std::vector<std::string>{"2", "\xC3\x89MILE", "VXA2-01"}));
  // The last record has no next one: interval 0.
  EXPECT_EQ(ratios.at(ratios.xOf("Interval(min.)", 5 * A), job2), "   0.00/min");
  EXPECT_EQ(ratios.at(ratios.xOf("Error", 5 * A), job2), "  1");
}

// A job of no duration prints 0 % run and 100 % pause, also after a record with other ratios;
// one whose end lies before its start is a job of no duration too.
TEST(PrintedReports, JobOfNoDurationHasNoRunAndFullPause) {
  ProductionHistoryData data = detailed(3);
  data.record(1).end = data.record(1).start;
  data.record(2).end = stamp(3, 15, 9, 0, 0);
  const RecordingReportCanvas canvas = print(data, ReportKind::Detailed);
  const auto& ratios = canvas.pages[2];
  const auto& times = canvas.pages[1];
  const auto x = [](const RecordingReportCanvas::Page& page, const char* heading) { return page.xOf(heading, 5 * A); };
  EXPECT_EQ(ratios.at(x(ratios, "Run(%)"), Row0), "  93.38%");
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(ratios.at(x(ratios, "Run(%)"), Row0 + row * A), "   0.00%");
    EXPECT_EQ(ratios.at(x(ratios, "Pause(%)"), Row0 + row * A), " 100.00%");
    EXPECT_EQ(ratios.at(x(ratios, "Productivity/h"), Row0 + row * A), "     0.00/h");
    EXPECT_EQ(times.at(x(times, "Total(min.)"), Row0 + row * A), "   0.00/min");
  }
  // A pause longer than the job: a negative run, printed as it is.
  EXPECT_EQ(times.at(x(times, "Run(min.)"), Row0 + A), "  -5.00/min");
}

TEST(PrintedReports, SimpleHistoryOnePageWithTheTotalLine) {
  ProductionHistoryData data;
  data.power[0] = PowerHistoryEntry{stamp(3, 15, 8, 0, 0), stamp(3, 15, 17, 0, 0), 1000};
  data.power[2] = PowerHistoryEntry{stamp(3, 16, 8, 0, 0), stamp(3, 16, 12, 0, 0), 2500};
  data.power[3] = PowerHistoryEntry{HistoryTimestamp{}, stamp(3, 17, 12, 0, 0), 9999};  // not in use
  data.power[10] = PowerHistoryEntry{stamp(3, 15, 8, 0, 0), stamp(3, 15, 17, 0, 0), 100};
  const RecordingReportCanvas canvas = print(data, ReportKind::Simple);
  ASSERT_EQ(canvas.pages.size(), 1u);
  const auto& page = canvas.pages[0];
  EXPECT_EQ(page.at(300, 2 * A), "Simple embroidery record");
  EXPECT_EQ(page.at(PageWidth - 450, 2 * A), "Page  1");
  EXPECT_EQ(page.line(5 * A), (std::vector<std::string>{"No.", "Power ON", "Power OFF", "Embroidery Stitches"}));
  for (const auto& text : page.texts) EXPECT_EQ(text.fontSize, 8) << text.text;
  EXPECT_EQ(page.line(Row0),
            (std::vector<std::string>{" 1", "2016/03/15 08:00:00", "2016/03/15 17:00:00", "           1000"}));
  EXPECT_TRUE(page.line(Row0 + A).empty());
  EXPECT_EQ(page.at(300, Row0 + 2 * A), " 3");
  EXPECT_TRUE(page.line(Row0 + 3 * A).empty());
  EXPECT_EQ(page.line(Row0 + 10 * A),
            (std::vector<std::string>{"Total", "2016/03/15 08:00:00", "2016/03/15 17:00:00", "           3600"}));
  ASSERT_EQ(page.rules.size(), 1u + 13u);
  const int rightEnd = page.rules[1].x1;
  EXPECT_GT(rightEnd, page.xOf("Embroidery Stitches", 5 * A));
  EXPECT_EQ(page.rules[1], (RecordingReportCanvas::Rule{300, 5 * A - 18, rightEnd, 5 * A - 18}));
  EXPECT_EQ(page.rules.back(), (RecordingReportCanvas::Rule{300, 17 * A - 18, rightEnd, 17 * A - 18}));
}

// 2 heads x 3 needles in 8 points, the Total column after the needles.
TEST(PrintedReports, ThreadBreaksOnePageWithSums) {
  ProductionHistoryData data;
  data.setBreakShape(2, 3);
  const std::uint16_t counts[2][3] = {{1, 2, 65535}, {10, 0, 7}};
  for (std::size_t h = 0; h < 2; ++h)
    for (std::size_t n = 0; n < 3; ++n) data.breakCounts[h * 16 + n] = counts[h][n];
  data.breakCounts[3] = 500;  // needle 4 of head 1: not printed with 3 needles
  const RecordingReportCanvas canvas = print(data, ReportKind::ThreadBreaks);
  ASSERT_EQ(canvas.pages.size(), 1u);
  const auto& page = canvas.pages[0];
  EXPECT_EQ(page.at(300, 2 * A), "Thread break record");
  EXPECT_EQ(page.line(5 * A), (std::vector<std::string>{"Head No.", "Ndl 1", "Ndl 2", "Ndl 3", "Total"}));

  EXPECT_EQ(page.line(Row0), (std::vector<std::string>{"Head 1", "    1", "    2", "65535", "65538"}));
  EXPECT_EQ(page.line(Row0 + A), (std::vector<std::string>{"Head 2", "   10", "    0", "    7", "   17"}));
  EXPECT_EQ(page.line(Row0 + 2 * A), (std::vector<std::string>{"Total", "   11", "    2", "65542", "65555"}));
  EXPECT_EQ(page.at(page.xOf("Ndl 3", 5 * A), Row0 + 2 * A), "65542");
  EXPECT_EQ(page.at(page.xOf("Total", 5 * A), Row0 + 2 * A), "65555");
  for (const auto& text : page.texts) EXPECT_EQ(text.fontSize, 8) << text.text;
  ASSERT_EQ(page.rules.size(), 1u + 5u);
  EXPECT_EQ(page.rules.back().y0, 9 * A - 18);
  EXPECT_GT(page.rules.back().x1, page.xOf("Total", 5 * A));
}

// The thread-break table takes the largest type in which the counts it holds fit across the
// page, no nearer than 60 dots to its edge: few needles keep the header's 8 points, as do
// sixteen needles on a page of A4 across (7016 dots); counts of five figures at every needle
// never take a larger type than small counts, and never less than 6 points.
TEST(PrintedReports, ThreadBreakTypeByCountsAndPageWidth) {
  const struct {
    int pageWidth;
    std::size_t needles;
    std::uint16_t count;
  } cases[] = {{PageWidth, 1, 0},  {PageWidth, 1, 65535}, {PageWidth, 8, 3},  {PageWidth, 12, 3},
               {PageWidth, 16, 3}, {PageWidth, 16, 65535}, {7016, 16, 3}, {7016, 16, 65535}};
  std::map<std::pair<int, std::size_t>, int> smallCountPoints;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pageWidth << " dots, " << c.needles << " needles of " << c.count);
    ProductionHistoryData data;
    data.setBreakShape(64, c.needles);
    data.breakCounts.fill(c.count);
    RecordingReportCanvas canvas(c.pageWidth);
    PrintReport(canvas, data, ReportKind::ThreadBreaks, Clock, A);
    const auto& page = canvas.pages.at(0);
    const int points = page.texts.back().fontSize;
    EXPECT_GE(points, 6);
    for (const auto& text : page.texts) EXPECT_EQ(text.fontSize, text.y < 5 * A ? 8 : points) << text.text;
    EXPECT_LE(page.rules.back().x1, c.pageWidth - 60);
    if (c.needles == 1 || (c.pageWidth == 7016 && c.count < 10)) {
      EXPECT_EQ(points, 8);
    }
    const auto key = std::make_pair(c.pageWidth, c.needles);
    if (c.count < 10) {
      smallCountPoints[key] = points;
    } else if (smallCountPoints.count(key)) {
      EXPECT_LE(points, smallCountPoints[key]);
    }
  }
}

// The log in two columns of 60, the counts of all 256 codes in five columns of 60.
TEST(PrintedReports, ErrorHistoryLogAndCounts) {
  for (const std::size_t logged : {std::size_t{60}, std::size_t{61}}) {
    SCOPED_TRACE(logged);
    ProductionHistoryData data;
    for (std::size_t i = 0; i < logged; ++i) {
      data.errorCodes[i] = static_cast<std::uint8_t>(i + 1);
      data.errorTimes[i] = stamp(4, 1, 8, static_cast<int>(i % 60), 0);
    }
    data.errorCounts[0] = 4;
    data.errorCounts[61] = 12;
    data.errorCounts[255] = 65535;
    const RecordingReportCanvas canvas = print(data, ReportKind::Errors | ReportKind::ErrorLogView);
    ASSERT_EQ(canvas.pages.size(), 1u);
    const auto& page = canvas.pages[0];
    EXPECT_EQ(page.at(300, 2 * A), "Error Log");
    // The headings left to right: the log's pair (twice with a second log column), five pairs of
    // counts.
    std::vector<std::string> headings;
    std::vector<int> x;
    for (const auto& text : page.texts)
      if (text.y == 5 * A) {
        headings.push_back(text.text);
        x.push_back(text.x);
      }
    std::vector<std::string> expected{"Error", "Date"};
    if (logged == 61) expected.insert(expected.end(), {"Error", "Date"});
    for (int k = 0; k < 5; ++k) expected.insert(expected.end(), {"Error", "Count"});
    ASSERT_EQ(headings, expected);
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
    EXPECT_EQ(x[0], 300);
    const std::size_t counts = logged == 61 ? 4 : 2;
    const auto countX = [&](int k, int which) { return x[counts + 2 * static_cast<std::size_t>(k) + which]; };
    EXPECT_EQ(page.at(300, Row0), "E-001");
    EXPECT_EQ(page.at(x[1], Row0), "2016/04/01 08:00:00");
    EXPECT_EQ(page.at(300, Row0 + 59 * A), "E-060");
    if (logged == 61) {
      EXPECT_EQ(page.at(x[2], Row0), "E-061");
    }
    EXPECT_EQ(page.at(countX(0, 0), Row0), "E-000");
    EXPECT_EQ(page.at(countX(0, 1), Row0), "       4");
    EXPECT_EQ(page.at(countX(1, 0), Row0 + A), "E-061");
    EXPECT_EQ(page.at(countX(1, 1), Row0 + A), "      12");
    EXPECT_EQ(page.at(countX(4, 0), Row0 + 15 * A), "E-255");
    EXPECT_EQ(page.at(countX(4, 1), Row0 + 15 * A), "   65535");
    EXPECT_FALSE(page.at(countX(4, 0), Row0 + 16 * A).has_value());
    const int points = page.texts.back().fontSize;
    EXPECT_GE(points, 6);
    for (const auto& text : page.texts) EXPECT_EQ(text.fontSize, text.y < 5 * A ? 8 : points) << text.text;
    ASSERT_EQ(page.rules.size(), 1u + 62u);
    EXPECT_EQ(page.rules.back().y0, 66 * A - 18);
    EXPECT_GT(page.rules.back().x1, countX(4, 1));
    EXPECT_LE(page.rules.back().x1, PageWidth - 60);
  }
}

// Every text of a table stands in a column with a heading and is kept before the next heading's
// x, the last column's texts before the page's edge; the header's texts are drawn as they are.
TEST(PrintedReports, TableTextsEndWhereTheNextColumnBegins) {
  ProductionHistoryData data = detailed(3);
  data.record(1).userId = ProductionHistoryRecord::PowerOffUserId;
  data.power[0] = PowerHistoryEntry{stamp(3, 15, 8, 0, 0), stamp(3, 15, 17, 0, 0), 1000};
  data.power[10] = data.power[0];
  data.setBreakShape(2, 3);
  for (std::size_t i = 0; i < 61; ++i) data.errorCodes[i] = static_cast<std::uint8_t>(i + 1);
  for (const ReportKind kind : {ReportKind::Detailed, ReportKind::Simple, ReportKind::ThreadBreaks, ReportKind::Errors}) {
    const RecordingReportCanvas canvas = print(data, kind);
    for (std::size_t p = 0; p < canvas.pages.size(); ++p) {
      SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", page " << p);
      std::vector<int> headingX;
      for (const auto& text : canvas.pages[p].texts)
        if (text.y == 5 * A) headingX.push_back(text.x);
      std::sort(headingX.begin(), headingX.end());
      ASSERT_FALSE(headingX.empty());
      for (const auto& text : canvas.pages[p].texts) {
        if (text.y < 5 * A) {
          EXPECT_EQ(text.columnEnd, 0) << text.text;
          continue;
        }
        EXPECT_TRUE(std::binary_search(headingX.begin(), headingX.end(), text.x)) << text.text << " at " << text.x;
        const auto next = std::upper_bound(headingX.begin(), headingX.end(), text.x);
        EXPECT_EQ(text.columnEnd, next == headingX.end() ? PageWidth : *next) << text.text << " at " << text.x;
      }
    }
  }
}

TEST(PrintedReports, NoHistoryPrintsNothing) {
  const RecordingReportCanvas canvas = print(detailed(2), ReportKind::None);
  ASSERT_EQ(canvas.pages.size(), 1u);
  EXPECT_TRUE(canvas.pages[0].texts.empty());
}

// The printed numbers keep '.' as the decimal point under a locale that writes ','.
TEST(PrintedReports, SameTextsUnderAGermanLocale) {
  const ProductionHistoryData data = detailed(2);
  const RecordingReportCanvas plain = print(data, ReportKind::Detailed);
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the locale de_DE.UTF-8 is needed (locales-all)";
  const RecordingReportCanvas german = print(data, ReportKind::Detailed);
  std::setlocale(LC_ALL, previous.c_str());
  ASSERT_EQ(german.pages.size(), plain.pages.size());
  for (std::size_t p = 0; p < plain.pages.size(); ++p)
    for (std::size_t t = 0; t < plain.pages[p].texts.size(); ++t)
      EXPECT_EQ(german.pages[p].texts[t].text, plain.pages[p].texts[t].text);
  EXPECT_EQ(german.pages[1].at(german.pages[1].xOf("Total(min.)", 5 * A), Row0), "  75.50/min");
}

// The columns leave room for their texts: every table text, in the type it is drawn in, ends two
// word spaces or more before the end of its column, so that the printer never has to squeeze
// one; for the widest values of every history as for ordinary ones, on an A4 page.
TEST(PrintedReports, TableTextsFitTheirColumnsUnsqueezed) {
  HistoryTimestamp widestTime;
  widestTime.century = widestTime.month = widestTime.day = widestTime.yearInCentury = widestTime.hour =
      widestTime.minute = widestTime.second = 255;
  ProductionHistoryData widest = detailed(61);
  for (std::size_t i = 0; i < 61; ++i) {
    ProductionHistoryRecord& r = widest.record(i);
    r.number = r.userId = r.designId = r.output = r.threadBreaks = r.errors = -32768;
    r.userName.fill('W');
    r.designName.fill('W');
    r.stitches = 4294967295u;
    r.end = widestTime;
    r.pauseSeconds = 4294967295u;
  }
  widest.setReportedMachineName(Bytes(16, 'W'));
  for (PowerHistoryEntry& entry : widest.power) entry = PowerHistoryEntry{widestTime, widestTime, -2147483647 - 1};
  widest.setBreakShape(64, 16);
  widest.breakCounts.fill(65535);
  for (std::size_t i = 0; i < ProductionHistoryData::ErrorLogEntries; ++i) {
    widest.errorCodes[i] = 255;
    widest.errorTimes[i] = widestTime;
  }
  widest.errorCounts.fill(65535);
  ProductionHistoryData ordinary = detailed(61);
  ordinary.power[0] = PowerHistoryEntry{stamp(3, 15, 8, 0, 0), stamp(3, 15, 17, 0, 0), 1000};
  ordinary.setBreakShape(2, 3);
  ordinary.errorCodes[0] = 12;
  const RecordingReportCanvas measure(PageWidth);
  for (const ProductionHistoryData* data : {&ordinary, &widest})
    for (const ReportKind kind :
         {ReportKind::Detailed, ReportKind::Simple, ReportKind::ThreadBreaks, ReportKind::Errors}) {
      const RecordingReportCanvas canvas = print(*data, kind);
      for (std::size_t p = 0; p < canvas.pages.size(); ++p) {
        SCOPED_TRACE(testing::Message() << (data == &widest ? "widest" : "ordinary") << ", kind "
                                        << static_cast<int>(kind) << ", page " << p);
        for (const auto& text : canvas.pages[p].texts) {
          if (text.columnEnd == 0) continue;
          const ReportType type{text.fontSize, text.typeWidth};
          EXPECT_GE(type.points, 6);
          EXPECT_LE(text.x + measure.TextWidth(text.text, type) + 2 * measure.TextWidth(" ", type), text.columnEnd)
              << text.text << " at " << text.x;
        }
      }
    }
}
