#pragma once
// The detail window's grid: the report text `<host>.zvo` shown through its schema `<host>.sch`
// in the read-only table model, the schema's field names as column titles.

#include <QString>

#include <filesystem>

class ProductionTableModel;
struct ReportText;

struct ReportGridLoad {
  bool shown = false;  // the grid now shows the report (perhaps without the lines named below)
  // What went wrong, for the operator: the file, line and column of the first line that did not
  // fit, the records that could not be shown (how many, which), or why nothing could be shown.
  // Empty when every line was shown.
  QString problem;
};

// Shows the report text at `reportText` in `grid`. When the schema or the text cannot be read
// the grid keeps what it showed; lines that do not fit the schema are left out and the others
// shown.
ReportGridLoad LoadReportGrid(ProductionTableModel& grid, const std::filesystem::path& reportText);

// Shows `text`, the report text the window made and wrote to `reportText`, in `grid` through the
// schema beside that file: every line a row, every value whole (reportGridRows). When the schema
// cannot be read the grid keeps what it showed; a line that a field of the schema cannot show
// whole (a field that is not one column of the text, behind a value wider than its column) is
// left out, and the problem names how many records that is and which (their No. in the detailed
// history, else their line numbers).
ReportGridLoad LoadReportGrid(ProductionTableModel& grid, const std::filesystem::path& reportText,
                              const ReportText& text);
