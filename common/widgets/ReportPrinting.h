#pragma once
// Printing a report laid out on a report canvas (the production data of both programs, the LAN
// program's histories and machine log): the page layout drawn on the program's printer at a
// fixed 600 dots per inch, whatever resolution the printer has (the layouts place everything at
// fixed dots, and at that resolution the widest rule fits an A4 or Letter page), its texts
// measured in the printer's own font; behind the print and printer setup dialogs.

#include <functional>

#include "common/reports/ReportCanvas.h"
#include "common/widgets/PagePrinting.h"

class QPrinter;
class QWidget;

// Draws every page of a report on `canvas`, `linePitch` dots from one line to the next.
using ReportPages = std::function<void(ReportCanvas& canvas, int linePitch)>;

// The line pitch of every printed report: from the fixed font size at the fixed resolution
// (93 dots), whatever an earlier job left on the printer.
int reportLinePitch();

// Prints `pages` on `printer` without asking: the job at 600 dots per inch, ended in every case;
// the printer keeps the resolution it had before.
PagePrintResult printReportPages(QPrinter& printer, const ReportPages& pages);

struct ReportPrintResult {
  bool confirmed = false;  // the operator confirmed the print dialog
  PagePrintResult job;     // the job, when confirmed
};

// The Print button: the print dialog, and when the operator confirms it the job. Cancel prints
// nothing.
ReportPrintResult printReport(QWidget* owner, PrinterDialogs& dialogs, QPrinter& printer, const ReportPages& pages);

// The Print Configuration button: the printer setup dialog, whose choice stays with `printer`.
bool setUpReportPrinter(QWidget* owner, PrinterDialogs& dialogs, QPrinter& printer);
