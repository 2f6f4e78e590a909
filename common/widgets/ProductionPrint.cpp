/*
 * Builds the production report as page items and draws them. Horizontal places are fixed printer
 * pixels (text at 300, columns 408 apart, rules 200 in from each edge), and vertical places are
 * whole multiples of the line pitch h. The texts come in ready made, and the table cells are
 * converted from std::string as UTF-8.
 */
#include "common/widgets/ProductionPrint.h"

#include <QPainter>

#include "common/widgets/DesignPrint.h"

std::vector<PageItem> layoutProductionPage(const PageMetrics& page, double fontPointSize,
                                           const ProductionPageTexts& texts,
                                           const std::vector<ProductionPrintRow>& rows) {
  // h follows the font size and the vertical resolution, so a larger font or a finer printer
  // spreads the lines further apart.
  const int h = designLinePitch(fontPointSize, page.dpiY);
  constexpr int Left = 300;
  constexpr int ColumnStep = 408;
  constexpr int RuleInset = 200;
  std::vector<PageItem> items;
  items.push_back(PageItem::Text(Left, 2 * h, texts.title));
  // The clock's left edge sits 850 pixels in from the page's right edge.
  items.push_back(PageItem::Text(page.width - 850, 3 * h, texts.clock));
  items.push_back(PageItem::Line(RuleInset, 5 * h, page.width - RuleInset, 5 * h, Qt::black));
  items.push_back(PageItem::Text(Left, 6 * h, texts.stillTime));
  items.push_back(PageItem::Text(Left, 7 * h, texts.runningTime));
  items.push_back(PageItem::Text(Left, 8 * h, texts.operatingRate));
  for (std::size_t c = 0; c < texts.headings.size(); ++c)
    items.push_back(PageItem::Text(Left + ColumnStep * static_cast<int>(c), 10 * h, texts.headings[c]));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      items.push_back(PageItem::Text(Left + ColumnStep * static_cast<int>(c), (11 + static_cast<int>(r)) * h,
                                     QString::fromStdString(rows[r][c])));
  items.push_back(PageItem::Line(RuleInset, 35 * h, page.width - RuleInset, 35 * h, Qt::black));
  return items;
}

void paintProductionPage(QPainter& painter, const PageMetrics& page, const ProductionPageTexts& texts,
                         const std::vector<ProductionPrintRow>& rows) {
  // The point size is read from the painter, so the pitch matches the font the texts are drawn in.
  drawPageItems(painter, layoutProductionPage(page, fontPointSizeOf(painter, page), texts, rows));
}
