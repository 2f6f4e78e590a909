#pragma once
// The detail window's grid: the report text `<host>.zvo` shown through its schema `<host>.sch`
// in the read-only table model, the schema's field names as column titles.

#include <QString>

#include <filesystem>

class ProductionTableModel;

struct ReportGridLoad {
  bool shown = false;  // the grid now shows the report (perhaps without the lines named below)
  // What went wrong, for the operator: the file, line and column of the first line that did not
  // fit, or why nothing could be shown. Empty when every line was shown.
  QString problem;
};

// Shows the report text at `reportText` in `grid`. When the schema or the text cannot be read
// the grid keeps what it showed; lines that do not fit the schema are left out and the others
// shown.
ReportGridLoad LoadReportGrid(ProductionTableModel& grid, const std::filesystem::path& reportText);
