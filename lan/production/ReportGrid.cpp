#include "lan/production/ReportGrid.h"

#include <utility>

#include "common/widgets/Messages.h"
#include "common/widgets/ProductionTableModel.h"
#include "lan/production/model/ReportTable.h"

ReportGridLoad LoadReportGrid(ProductionTableModel& grid, const std::filesystem::path& reportText) {
  ReportGridLoad load;
  ReportTableRead read = readReportTable(reportText);
  if (read.error) {
    load.problem = QString::fromStdString(read.error->Text());
    return load;
  }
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
