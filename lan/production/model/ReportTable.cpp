/*
 * Reads a report text through the schema file beside it, whose name is the text's with its
 * extension replaced by ".sch", and turns an in-memory report text into grid rows. readReportTable
 * reads the schema first and stops at its error. It then reads the text, collecting lines that do
 * not fit instead of failing, and strips the trailing comma from the interval column before
 * handing over the schema, table and skipped lines. reportGridRows takes a field's value from a
 * text column when offset and width match, and otherwise slices it from the rebuilt line, leaving
 * out lines whose wide values would shift those slices.
 */
#include "lan/production/model/ReportTable.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The detailed history's text puts a comma behind each interval ("14.50,"): that is the text's
// layout, not part of the minutes, which the grid shows alone as the printed report does.
constexpr std::string_view IntervalField = "Interval(min.)";

// Only a column whose field name is exactly "Interval(min.)" is touched, and one comma at most is
// removed from each value: "14.50," becomes "14.50", "14.50,," becomes "14.50,". Rows too short
// for the column and empty values are left as they are.
void dropIntervalCommas(FixedWidthTable& table, const FixedWidthSchema& schema) {
  for (std::size_t column = 0; column < schema.fields.size(); ++column) {
    if (schema.fields[column].name != IntervalField) continue;
    for (std::vector<std::string>& row : table.rows)
      if (column < row.size() && !row[column].empty() && row[column].back() == ',') row[column].pop_back();
  }
}

}  // namespace

std::filesystem::path reportSchemaPath(const std::filesystem::path& reportText) {
  // A copy, since the argument is const; replace_extension turns "host.zvo" into "host.sch" and
  // appends ".sch" to a name without an extension.
  std::filesystem::path schema = reportText;
  return schema.replace_extension(".sch");
}

ReportTableRead readReportTable(const std::filesystem::path& reportText) {
  ReportTableRead read;
  // The text cannot be split without its schema, so a schema error ends the read with schema and
  // table left empty.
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
  // This must come before the schema is moved out, because dropIntervalCommas looks up the field
  // names in schema.schema.
  dropIntervalCommas(text.table, schema.schema);
  read.schema = std::move(schema.schema);
  read.table = std::move(text.table);
  read.skipped = std::move(text.skipped);
  return read;
}

namespace {

// Only spaces are trimmed, not tabs. The result views the caller's text and becomes a std::string
// when it is assigned into a row.
std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

ReportGridRows reportGridRows(const ReportText& text, const FixedWidthSchema& schema) {
  ReportGridRows rows;
  for (const FixedWidthField& field : schema.fields) rows.table.names.push_back(field.name);
  const std::vector<std::size_t> offsets = text.columnOffsets();
  // Each field's column of the text, or none (npos) when the field is not one column.
  constexpr std::size_t NoColumn = static_cast<std::size_t>(-1);
  // Field f maps to text column c only when both offset and width are equal. With several matches
  // the last one wins, because the loop does not stop.
  std::vector<std::size_t> columnOf(schema.fields.size(), NoColumn);
  std::size_t readsTo = 0;  // the end of the fields read by their offsets
  for (std::size_t f = 0; f < schema.fields.size(); ++f) {
    const FixedWidthField& field = schema.fields[f];
    for (std::size_t c = 0; c < offsets.size(); ++c)
      if (offsets[c] == field.offset && text.columns[c].width == field.width) columnOf[f] = c;
    // readsTo is the furthest end of any field read by offsets. For example, unmatched fields at
    // offset 10 width 5 and offset 30 width 8 give 38. It stays 0 when every field matched, and
    // then no line is ever rebuilt.
    if (columnOf[f] == NoColumn) readsTo = std::max(readsTo, field.offset + field.width);
  }
  rows.table.rows.reserve(text.lines.size());
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    const std::vector<std::string>& values = text.lines[i];
    std::string line;
    if (readsTo > 0) {
      const std::size_t overflow = text.firstOverflow(i);
      // An overflowing column that starts before readsTo shifts the text that the offset fields
      // slice, so the line goes to notShown. With readsTo 38, an overflow at offset 20 drops the
      // line and one at offset 40 keeps it. An index past the columns counts as no overflow.
      if (overflow < offsets.size() && offsets[overflow] < readsTo) {
        rows.notShown.push_back(i);
        continue;
      }
      line = text.line(i);
    }
    std::vector<std::string> row(schema.fields.size());
    for (std::size_t f = 0; f < schema.fields.size(); ++f) {
      const FixedWidthField& field = schema.fields[f];
      if (columnOf[f] != NoColumn) {
        // A line with fewer values than the column index leaves the field empty.
        if (columnOf[f] < values.size()) row[f] = withoutBlanks(values[columnOf[f]]);
      } else if (field.offset < line.size()) {
        // substr stops at the end of the line: on a 35-character line, a field at offset 30 of
        // width 8 gets 5 characters.
        row[f] = withoutBlanks(std::string_view(line).substr(field.offset, field.width));
      }
    }
    rows.table.rows.push_back(std::move(row));
  }
  return rows;
}
