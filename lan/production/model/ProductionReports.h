#pragma once
// The files the production detail window makes of a history: the fixed-width report text
// `<host>.zvo`, the schema `<host>.sch` that reads it as a table, the CSV files the operator saves
// (standard and arranged for the detailed history) and their proposed names.
//
// Texts are 8-bit: the records' names are copied as the machine sent them. Numbers are written
// with '.' whatever the locale; the report text and the CSV files end every line with CR LF, the
// schema keeps its lines' own ends. Every file is replaced as a whole or not at all.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/AtomicFile.h"
#include "lan/production/model/ProductionHistory.h"
#include "lan/production/model/ReportTemplates.h"

// Column widths of the report text's lines by history.
inline constexpr std::size_t DetailedReportLineWidth = 290;
inline constexpr std::size_t PowerReportLineWidth = 66;
inline constexpr std::size_t ErrorReportLineWidth = 60;
// Largest values the capped columns of the detailed text show.
inline constexpr float ReportMinutesCap = 9999.0f;
inline constexpr float ReportPowerOffMinutesCap = 9999999.0f;

// A column of the report text: its width, and the mark the text puts behind a value that is not
// empty (the detailed history's interval ends in a comma).
struct ReportTextColumn {
  std::size_t width = 0;
  std::string_view mark;
};

// The report text of a history as its values: for every line, each column's text without the
// blanks that align it and without its mark. A line of the file is each value followed by its
// mark, right-aligned in its column; a value wider than its column is written whole and moves the
// rest of the line right.
struct ReportText {
  ReportKind history = ReportKind::None;
  std::vector<ReportTextColumn> columns;
  std::vector<std::vector<std::string>> lines;  // as many values as columns

  // The line `index` as the file holds it (without its line end).
  std::string line(std::size_t index) const;
  std::vector<std::string> textLines() const;
  // The offset of each column in a line where no value is wider than its column.
  std::vector<std::size_t> columnOffsets() const;
  // The first column of the line `index` whose value (with its mark) is wider than the column,
  // columns.size() when every value fits: up to that column's offset the line holds its values at
  // the columns' offsets.
  std::size_t firstOverflow(std::size_t index) const;
};

// The kind's report text of `data`; nothing for a kind that names no history. For the simple
// history the power-off time of entry 0 is first copied into entry 10 of the data (the Total
// line, the CSV file and the printout all show it so).
ReportText MakeReportText(ProductionHistoryData& data, ReportKind kind);
// The same of data left as it is: the simple history's Total line shows what entry 10 holds.
ReportText reportTextOf(const ProductionHistoryData& data, ReportKind kind);

// The lines (without line ends) of the report text of the kind's history; none for a kind that
// names no history. The simple history's Total line shows what entry 10 holds (see
// WriteReportText).
std::vector<std::string> reportTextLines(const ProductionHistoryData& data, ReportKind kind);

// Writes `<host>.zvo` into `folder` for the kind's history (MakeReportText, then the file).
WriteResult WriteReportText(ProductionHistoryData& data, ReportKind kind, const std::filesystem::path& folder);
// Writes `text` as `<host>.zvo` into `folder`.
WriteResult WriteReportText(const ReportText& text, std::string_view host, const std::filesystem::path& folder);

// The template that the kind's schema starts from, and its section line.
struct ReportSchemaTemplate {
  std::string_view fileName;     // "$DPI.sch"
  std::string_view sectionLine;  // "[$DPI]"
};
// Nothing (an empty file name) for a kind that names no history.
ReportSchemaTemplate reportSchemaTemplate(ReportKind kind);

// The schema text: "[" + table + "]", then for the thread-break history the generated lines for
// `needles` needles (at most 16), for the other histories the template's bytes after its section
// line.
std::string reportSchemaText(ReportKind kind, std::string_view table, std::string_view templateBytes,
                             std::size_t needles);

// Writes `<host>.sch` into `folder` from the kind's template. Fails, writing nothing, when the
// template cannot be read or the schema cannot be written.
WriteResult WriteReportSchema(const ReportTemplateSource& templates, ReportKind kind, std::string_view host,
                              std::size_t needles, const std::filesystem::path& folder);
// The production text of the other machine types: `<host>.sch` from "$edc.sch".
WriteResult WriteProductionTextSchema(const ReportTemplateSource& templates, std::string_view host,
                                      const std::filesystem::path& folder);

// The CSV file's lines (without line ends) for the kind's history; the detailed history's
// arranged form when the kind carries ArrangedCsv.
std::vector<std::string> reportCsvLines(const ProductionHistoryData& data, ReportKind kind);
// Writes them to `file` (the file a link there leads to), every line ended by CR LF; a failure is
// reported and leaves nothing half-written.
WriteResult WriteReportCsv(const ProductionHistoryData& data, ReportKind kind, const std::filesystem::path& file);

// The name proposed for a CSV file: the kind's prefix ("ProductionReport-Standard_",
// "ProductionReport-Arranged_" when the kind carries ArrangedCsv, "StitchReport_", "BreakReport_",
// "ErrorReport_"), the reported machine name (Latin-1), "_", the clock text up to its first blank,
// with every '/' removed and control characters made '_'. UTF-8.
std::string proposedCsvName(ReportKind kind, std::string_view machineNameBytes, std::string_view clockText);

// True when the detailed history's record B continues the job of the group G: never after a
// power-off record; else the same user ID, design ID, the 8 bytes of the design name and the 16
// of the user name.
bool IsSameJob(const ProductionHistoryRecord& group, const ProductionHistoryRecord& record);
