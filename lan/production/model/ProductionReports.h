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

// The lines (without line ends) of the report text of the kind's history; none for a kind that
// names no history. The simple history's Total line shows what entry 10 holds (see
// WriteReportText).
std::vector<std::string> reportTextLines(const ProductionHistoryData& data, ReportKind kind);

// Writes `<host>.zvo` into `folder` for the kind's history. For the simple history the power-off
// time of entry 0 is first copied into entry 10 of the data (the Total line, the CSV file and
// the printout all show it so).
WriteResult WriteReportText(ProductionHistoryData& data, ReportKind kind, const std::filesystem::path& folder);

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
