#pragma once
// The production report on one printed page: the title and the clock, a rule, the still time,
// running time and operating rate, the column headings and one row a head, and a closing
// rule. Lines are a line pitch h apart (the printer font's height in pixels x 1.4); the layout
// is a pure function of the page's metrics, the font size and the texts.

#include <QString>

#include <array>
#include <string>
#include <vector>

#include "common/widgets/PagePrinting.h"

class QPainter;

struct ProductionPageTexts {
  QString title;        // "Production Data"
  QString clock;        // the window's clock text
  QString stillTime;    // "Still-time", two blanks, the still time
  QString runningTime;  // "Running time", two blanks, the running time
  QString operatingRate;  // "Operating rate", two blanks, the rate's text
  std::array<QString, 6> headings;
};

using ProductionPrintRow = std::array<std::string, 6>;

std::vector<PageItem> layoutProductionPage(const PageMetrics& page, double fontPointSize,
                                           const ProductionPageTexts& texts,
                                           const std::vector<ProductionPrintRow>& rows);

// The page on a painter whose font gives the line pitch.
void paintProductionPage(QPainter& painter, const PageMetrics& page, const ProductionPageTexts& texts,
                         const std::vector<ProductionPrintRow>& rows);
