#include "lan/production/model/ReportColumns.h"

#include <algorithm>

int columnGap(const ReportCanvas& canvas, const ReportType& type) {
  return canvas.TextWidth("  ", type) + 2;
}

namespace {

// The columns' widths in `type`: their widest texts.
std::vector<int> columnWidths(const ReportCanvas& canvas, std::size_t columns, const std::vector<TableRow>& rows,
                              const ReportType& type) {
  std::vector<int> widths(columns, -1);
  for (const TableRow& row : rows)
    for (const TableCell& cell : row)
      if (cell.column < columns)
        widths[cell.column] = std::max(widths[cell.column], canvas.TextWidth(cell.text, type));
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
  for (const ReportType& type : TableTypes) {
    layout = placed(canvas, columnWidths(canvas, columns, rows, type), type, left);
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
