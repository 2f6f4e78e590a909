#pragma once
// Printing the production histories of the detail window, through the report printing both
// programs share (common/widgets/ReportPrinting.h).

#include <QString>

#include "common/widgets/ReportPrinting.h"
#include "lan/production/model/ProductionHistory.h"

// The Print button of the detail window: the history that `kind` names, with the window's clock
// text in every page header.
ReportPrintResult printProductionHistory(QWidget* owner, PrinterDialogs& dialogs, QPrinter& printer,
                                         const ProductionHistoryData& data, ReportKind kind, const QString& clockText);
