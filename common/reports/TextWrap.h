#pragma once
// Texts too long for their line on a printed page, broken into lines that fit.

#include <functional>
#include <string_view>
#include <vector>

#include "common/reports/ReportCanvas.h"

// `text` in lines no wider than `room` dots in `type`, as a page shows a text too long for its
// line: broken after the last word that fits (the blanks at the break dropped), a word wider
// than the room broken between two characters; a single character wider than the room stands
// alone. A text that fits is one line; an empty text is one empty line. The lines are views
// into `text`.
std::vector<std::string_view> wrapToWidth(const ReportCanvas& canvas, std::string_view text, const ReportType& type,
                                          int room);
// The same with the widths (of UTF-8 texts) measured by `width`.
std::vector<std::string_view> wrapToWidth(std::string_view text, int room,
                                          const std::function<int(std::string_view)>& width);
