#include "common/reports/ReportColumns.h"

#include <algorithm>

int columnGap(const ReportCanvas& canvas, const ReportType& type) {
  return canvas.TextWidth("  ", type) + 2;
}

namespace {

// The texts of each column that may be its widest in some type: measured in the first type,
// those within a tenth of the widest (texts keep their proportions from type to type, to a few
// dots of rounding).
using ColumnTexts = std::vector<std::vector<const std::string*>>;

ColumnTexts widestCandidates(const ReportCanvas& canvas, std::size_t columns, const std::vector<TableRow>& rows,
                             const ReportType& type) {
  std::vector<std::vector<std::pair<int, const std::string*>>> measured(columns);
  std::vector<int> widest(columns, 0);
  for (const TableRow& row : rows)
    for (const TableCell& cell : row)
      if (cell.column < columns) {
        const int width = canvas.TextWidth(cell.text, type);
        measured[cell.column].emplace_back(width, &cell.text);
        widest[cell.column] = std::max(widest[cell.column], width);
      }
  ColumnTexts candidates(columns);
  for (std::size_t c = 0; c < columns; ++c)
    for (const auto& [width, text] : measured[c])
      if (10 * width >= 9 * widest[c]) candidates[c].push_back(text);
  return candidates;
}

// The columns' widths in `type`: their widest texts; -1 for a column without texts.
std::vector<int> columnWidths(const ReportCanvas& canvas, const ColumnTexts& texts, const ReportType& type) {
  std::vector<int> widths(texts.size(), -1);
  for (std::size_t c = 0; c < texts.size(); ++c)
    for (const std::string* text : texts[c]) widths[c] = std::max(widths[c], canvas.TextWidth(*text, type));
  return widths;
}

// The columns side by side from `left`; a column that holds no text (width -1) takes no room.
TableLayout placed(const ReportCanvas& canvas, const std::vector<int>& widths, const ReportType& type, int left) {
  TableLayout layout;
  layout.type = type;
  const int gap = columnGap(canvas, type);
  int x = left;
  int end = left;
  for (const int width : widths) {
    layout.x.push_back(x);
    if (width < 0) continue;
    end = x + width;
    x = end + gap;
  }
  layout.end = end;
  return layout;
}

}  // namespace

TableLayout fitTable(const ReportCanvas& canvas, std::size_t columns, const std::vector<TableRow>& rows, int left,
                     int right) {
  TableLayout layout;
  const ColumnTexts candidates = widestCandidates(canvas, columns, rows, TableTypes.front());
  for (const ReportType& type : TableTypes) {
    layout = placed(canvas, columnWidths(canvas, candidates, type), type, left);
    if (layout.end <= right) return layout;
  }
  // Even the smallest type is too wide: its columns shared out in proportion over the room.
  const double scale = static_cast<double>(right - left) / static_cast<double>(layout.end - left);
  for (int& x : layout.x) x = left + static_cast<int>(static_cast<double>(x - left) * scale);
  layout.end = right;
  layout.squeezed = true;
  return layout;
}

void drawTableRow(ReportCanvas& canvas, const TableLayout& layout, const TableRow& row, int y, int lastEnd) {
  for (const TableCell& cell : row) {
    if (cell.column >= layout.x.size()) continue;
    const int x = layout.x[cell.column];
    // The next column that begins further right; a column without texts begins where its
    // neighbour does.
    int end = lastEnd;
    for (std::size_t next = cell.column + 1; next < layout.x.size(); ++next)
      if (layout.x[next] > x) {
        end = layout.x[next];
        break;
      }
    canvas.TextOutInColumn(x, y, cell.text, end);
  }
}
