#pragma once
// Printing the production reports of the detail window: the report's page layout drawn on the
// program's printer at a fixed 600 dots per inch (the layouts place everything at fixed dots,
// and at that resolution the widest rule fits an A4 or Letter page), behind the print and
// printer setup dialogs.

#include <QString>

#include <functional>

#include "common/widgets/PagePrinting.h"
#include "lan/production/model/ProductionHistory.h"

class QPrinter;
class QWidget;
class ReportCanvas;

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

// The Print button of the detail window: the history that `kind` names, with the window's clock
// text in every page header.
ReportPrintResult printProductionHistory(QWidget* owner, PrinterDialogs& dialogs, QPrinter& printer,
                                         const ProductionHistoryData& data, ReportKind kind, const QString& clockText);

// The Print Configuration button: the printer setup dialog, whose choice stays with `printer`.
bool setUpReportPrinter(QWidget* owner, PrinterDialogs& dialogs, QPrinter& printer);
