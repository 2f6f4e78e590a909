#pragma once
// The printed production data, the one page both programs print of a machine's production: the
// title at (300, 2a) and the clock at (width - 850, 3a), a rule on 5a, the still time, running
// time and operating rate on 6a to 8a (first page only), the six headings on 10a, one row a head
// from 11a, and the closing rule on 35a or under the last row of a page that holds more; `a`
// dots from line to line. The columns begin at x 300, each as wide as its widest text and more
// than two word spaces before the next, in the largest type (8 points down to 6) that fits
// across the page. Heads that do not fit a page go on on the next one, under the title, the
// clock and the headings.
//
// Each program fills the texts from its own window: its captions, its clock, its figures.

#include <array>
#include <string>
#include <vector>

class ReportCanvas;

struct ProductionPage {
  std::string title;                             // "Production Data"
  std::string clock;                             // the window's clock text
  std::array<std::string, 3> times;              // "Still-time  30", "Running time  90", "Operating rate  75.00"
  std::vector<std::string> headings;             // "Head", "Production", ... (six)
  std::vector<std::array<std::string, 6>> rows;  // one a head; an empty text is left out
};

void printProductionPage(ReportCanvas& canvas, const ProductionPage& page, int a);
