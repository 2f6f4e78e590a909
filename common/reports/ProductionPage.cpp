#include "common/reports/ProductionPage.h"

#include <algorithm>
#include <cstddef>

#include "common/reports/ReportCanvas.h"
#include "common/reports/ReportColumns.h"

namespace {

constexpr int LeftColumn = 300;
constexpr int ClockFromRight = 850;
constexpr int RuleMargin = 200;
constexpr int FirstRow = 11;
constexpr int EndRule = 35;
constexpr std::size_t Columns = 6;

}  // namespace

void printProductionPage(ReportCanvas& canvas, const ProductionPage& page, int a) {
  const int width = canvas.PageWidth();
  // The table: the headings, then one row a head.
  std::vector<TableRow> lines(1);
  for (std::size_t c = 0; c < page.headings.size() && c < Columns; ++c) lines[0].push_back({c, page.headings[c]});
  for (const auto& row : page.rows) {
    TableRow cells;
    for (std::size_t c = 0; c < row.size(); ++c)
      if (!row[c].empty()) cells.push_back({c, row[c]});
    lines.push_back(std::move(cells));
  }
  const TableLayout layout = fitTable(canvas, Columns, lines, LeftColumn, width - TableRightMargin);
  const std::size_t heads = lines.size() - 1;
  // Rows from line 11 down to the line before the closing rule, which keeps a line free above
  // the page's lower edge.
  const int height = canvas.PageHeight();
  const std::size_t rowsPerPage =
      height > 0 && a > 0 ? static_cast<std::size_t>(std::max(1, height / a - FirstRow - 2)) : heads;
  std::size_t first = 0;
  do {
    if (first > 0) canvas.NewPage();
    const std::size_t rows = std::min(heads - first, rowsPerPage);
    canvas.SetFontSize(ReportFontPoints);
    canvas.TextOut(LeftColumn, 2 * a, page.title);
    canvas.TextOut(width - ClockFromRight, 3 * a, page.clock);
    canvas.Line(RuleMargin, 5 * a, width - RuleMargin, 5 * a);
    if (first == 0)
      for (int t = 0; t < 3; ++t) canvas.TextOut(LeftColumn, (6 + t) * a, page.times[static_cast<std::size_t>(t)]);
    canvas.SetType(layout.type);
    drawTableRow(canvas, layout, lines[0], 10 * a, width);
    for (std::size_t r = 0; r < rows; ++r)
      drawTableRow(canvas, layout, lines[1 + first + r], a * (FirstRow + static_cast<int>(r)), width);
    // The closing rule on line 35, or under the last row of a longer page.
    int ruleLine = std::max(EndRule, FirstRow + static_cast<int>(rows));
    if (height > 0 && ruleLine * a > height - 2 * a) ruleLine = FirstRow + static_cast<int>(rows);
    canvas.Line(RuleMargin, ruleLine * a, width - RuleMargin, ruleLine * a);
    first += rows;
  } while (first < heads);
}
