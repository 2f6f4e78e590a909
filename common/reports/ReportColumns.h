#pragma once
// The columns of a printed table, placed for the texts a page actually holds: each column as
// wide as its widest text (heading included), the next one more than two word spaces after it,
// in the largest type in which the whole table fits across the page. Only a page whose values
// need it is set smaller; a table too wide even for the smallest type keeps that type, its
// columns shared out over the page and its texts squeezed into them, never cut.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "common/reports/ReportCanvas.h"

// One text of a table line: the column it stands in (from 0, left to right) and the text as it
// is printed.
struct TableCell {
  std::size_t column = 0;
  std::string text;
};
using TableRow = std::vector<TableCell>;

// The types a table may take, tried in this order: 8 points (the header's), then narrower at
// the same height (90 % and 80 % of the font's width: 80 % of a sans font as wide as DejaVu
// Sans is about as wide as a narrow Arial), then 7 and 6 points the same way; never smaller
// than 6 points.
inline constexpr std::array<ReportType, 9> TableTypes{
    {{8, 100}, {8, 90}, {8, 80}, {7, 100}, {7, 90}, {7, 80}, {6, 100}, {6, 90}, {6, 80}}};

// How far a table may reach: short of the page's edge by this margin, in dots.
inline constexpr int TableRightMargin = 60;

struct TableLayout {
  ReportType type;
  std::vector<int> x;     // where each column begins
  int end = 0;            // where the widest text of the last column ends
  bool squeezed = false;  // too wide for the smallest type: the columns are shared out
};

// What stays free between a column's widest text and the next column: two word spaces of
// `type` and two dots more, so that no rounding of the printer leaves less.
int columnGap(const ReportCanvas& canvas, const ReportType& type);

// The columns (0 to `columns` - 1) of `rows` from `left`, ending at `right` or before.
// A column without any text takes no room.
TableLayout fitTable(const ReportCanvas& canvas, std::size_t columns, const std::vector<TableRow>& rows, int left,
                     int right);

// Draws `row` at y in the type of `layout` (set by the caller): each text in its column, kept
// before the next column's x, those of the last column before `lastEnd`.
void drawTableRow(ReportCanvas& canvas, const TableLayout& layout, const TableRow& row, int y, int lastEnd);
