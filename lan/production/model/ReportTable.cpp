#include "lan/production/model/ReportTable.h"

#include <string_view>
#include <utility>

namespace {

// The detailed history's text puts a comma behind each interval ("14.50,"): that is the text's
// layout, not part of the minutes, which the grid shows alone as the printed report does.
constexpr std::string_view IntervalField = "Interval(min.)";

void dropIntervalCommas(FixedWidthTable& table, const FixedWidthSchema& schema) {
  for (std::size_t column = 0; column < schema.fields.size(); ++column) {
    if (schema.fields[column].name != IntervalField) continue;
    for (std::vector<std::string>& row : table.rows)
      if (column < row.size() && !row[column].empty() && row[column].back() == ',') row[column].pop_back();
  }
}

}  // namespace

std::filesystem::path reportSchemaPath(const std::filesystem::path& reportText) {
  std::filesystem::path schema = reportText;
  return schema.replace_extension(".sch");
}

ReportTableRead readReportTable(const std::filesystem::path& reportText) {
  ReportTableRead read;
  FixedWidthSchemaResult schema = readFixedWidthSchemaFile(reportSchemaPath(reportText));
  if (schema.error) {
    read.error = std::move(schema.error);
    return read;
  }
  FixedWidthReadResult text = readFixedWidthFile(reportText, schema.schema, FixedWidthRowFaults::SkipRow);
  if (text.error) {
    read.error = std::move(text.error);
    return read;
  }
  dropIntervalCommas(text.table, schema.schema);
  read.schema = std::move(schema.schema);
  read.table = std::move(text.table);
  read.skipped = std::move(text.skipped);
  return read;
}
