#pragma once
// The printed production reports: the page layouts of the four histories, drawn at fixed dots on
// a report canvas. Every page starts with the header (title, page number, the window's clock
// text, a rule) in 8 points; column headings stand on line 5 and row r of a page on line 6 + r,
// one line pitch `a` apart, each line with a rule 18 dots above it. Each page's table is set in
// the largest type (8 points down to 6) in which the texts of that page fit across it, each
// column as wide as its widest text and more than two word spaces before the next; the line
// pitch stays that of 8 points.
//
// The detailed history is printed in three passes of different columns, each over all records on
// pages of 60 rows, the page numbers running on from pass to pass; a pass whose records fill
// their last page is followed by a page with the header and headings only. The simple,
// thread-break and error histories take one page each.

#include <string_view>

#include "lan/production/model/ProductionHistory.h"

class ReportCanvas;

inline constexpr int DetailedRowsPerPage = 60;

// Draws every page of the history that `kind` names (the first of its history bits) from `data`;
// nothing for a kind without one.
void PrintReport(ReportCanvas& canvas, const ProductionHistoryData& data, ReportKind kind, std::string_view clockText,
                 int a);
