#include "lan/production/model/ReportTable.h"

#include <utility>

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
  read.schema = std::move(schema.schema);
  read.table = std::move(text.table);
  read.skipped = std::move(text.skipped);
  return read;
}
