#pragma once
// The report text `<host>.zvo` read back through its schema `<host>.sch` (the file beside it of
// the same name), as the detail window's grid shows it: the schema's fields are the columns, one
// row a line of the text. Nothing is copied and nothing is written back: the grid only shows.
// A field shows its value without the marks the text's layout puts beside it (the comma behind
// the detailed history's interval).

#include <filesystem>
#include <optional>
#include <vector>

#include "common/formats/FixedWidthTable.h"
#include "lan/production/model/ProductionReports.h"

struct ReportTableRead {
  FixedWidthSchema schema;
  FixedWidthTable table;
  // The schema or the text could not be read: there is nothing to show.
  std::optional<FixedWidthError> error;
  // The lines that did not fit the schema, in file order; every other line is in `table`.
  std::vector<FixedWidthError> skipped;
  explicit operator bool() const { return !error.has_value(); }
};

// The schema of the report text at `reportText`.
std::filesystem::path reportSchemaPath(const std::filesystem::path& reportText);

ReportTableRead readReportTable(const std::filesystem::path& reportText);

// The report text the window made, shown through the schema of the file it was written to: a row
// for every line, whatever its values. A field that is one column of the text (the column's
// offset and width) shows that column's value whole, however wide, without its mark. A field of
// another shape is read from the line by its offsets, which holds only while no value before its
// end is wider than its column: a line where that fails cannot be shown and is named in
// `notShown` (its index in the text), the other lines are rows.
struct ReportGridRows {
  FixedWidthTable table;
  std::vector<std::size_t> notShown;
};
ReportGridRows reportGridRows(const ReportText& text, const FixedWidthSchema& schema);
