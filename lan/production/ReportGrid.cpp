/*
 * Loads a production report into the read-only table model in one of two ways. The path-only
 * overload reads text and schema together through readReportTable. The other takes report text
 * already in memory, reads only the schema beside the file via reportSchemaPath, and splits the
 * text with reportGridRows. Both fill a ReportGridLoad: problem carries the message for the
 * operator, and shown turns true only once setTable has run. A failed read returns before
 * setTable, so the grid keeps its old contents.
 */
#include "lan/production/ReportGrid.h"

#include <QStringList>

#include <utility>

#include "common/widgets/Messages.h"
#include "common/widgets/ProductionTableModel.h"
#include "lan/production/model/ProductionReports.h"
#include "lan/production/model/ReportTable.h"

ReportGridLoad LoadReportGrid(ProductionTableModel& grid, const std::filesystem::path& reportText) {
  ReportGridLoad load;
  ReportTableRead read = readReportTable(reportText);
  if (read.error) {
    load.problem = QString::fromStdString(read.error->Text());
    return load;
  }
  // Lines that did not fit are not fatal. The message is the first one's text, and with more than
  // one a count follows: three skipped lines give that text plus " Lines left out: 3.".
  if (!read.skipped.empty()) {
    load.problem = QString::fromStdString(read.skipped.front().Text());
    if (read.skipped.size() > 1) {
      //% "Lines left out: %1."
      const QString leftOut = translatedText(QT_TRID_NOOP("ReportGrid.LinesLeftOut"), "Lines left out: %1.");
      load.problem += QLatin1Char(' ') + leftOut.arg(read.skipped.size());
    }
  }
  grid.setTable(std::move(read.table), std::move(read.schema));
  load.shown = true;
  return load;
}

ReportGridLoad LoadReportGrid(ProductionTableModel& grid, const std::filesystem::path& reportText,
                              const ReportText& text) {
  ReportGridLoad load;
  FixedWidthSchemaResult schema = readFixedWidthSchemaFile(reportSchemaPath(reportText));
  if (schema.error) {
    load.problem = QString::fromStdString(schema.error->Text());
    return load;
  }
  ReportGridRows rows = reportGridRows(text, schema.schema);
  if (!rows.notShown.empty()) {
    const bool detailed = text.history == ReportKind::Detailed;
    QStringList names;
    for (const std::size_t line : rows.notShown) {
      const std::vector<std::string>& values = text.lines[line];
      // The detailed history names a record by its first value. Otherwise, or when the line has no
      // values, it names it by its 1-based line number, so index 4 shows as "5".
      names << (detailed && !values.empty() ? QString::fromLatin1(values.front()) : QString::number(line + 1));
    }
    const QString count = QString::number(rows.notShown.size());
    const QString all = QString::number(text.lines.size());
    const QString which = names.join(QStringLiteral(", "));
    if (detailed) {
      //% "%1 of the %2 records cannot be shown in the grid: No. %3."
      load.problem = translatedText(QT_TRID_NOOP("ReportGrid.RecordsNotShown"),
                                    "%1 of the %2 records cannot be shown in the grid: No. %3.")
                         .arg(count, all, which);
    } else {
      //% "%1 of the %2 lines cannot be shown in the grid: line %3."
      load.problem = translatedText(QT_TRID_NOOP("ReportGrid.LinesNotShown"),
                                    "%1 of the %2 lines cannot be shown in the grid: line %3.")
                         .arg(count, all, which);
    }
  }
  // Reached even when some lines are not shown. The table and schema are moved in, so neither is
  // used after this call.
  grid.setTable(std::move(rows.table), std::move(schema.schema));
  load.shown = true;
  return load;
}
