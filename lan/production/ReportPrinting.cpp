/*
 * Adapts a production history to the shared printReport. The clock text is converted once, and
 * each call of the page callback draws through PrintReport, passing on the int it receives.
 */
#include "lan/production/ReportPrinting.h"

#include <string>

#include "lan/production/model/PrintedReports.h"

ReportPrintResult printProductionHistory(QWidget* owner, PrinterDialogs& dialogs, QPrinter& printer,
                                         const ProductionHistoryData& data, ReportKind kind, const QString& clockText) {
  const std::string clock = clockText.toStdString();
  return printReport(owner, dialogs, printer,
                     [&](ReportCanvas& canvas, int a) { PrintReport(canvas, data, kind, clock, a); });
}
