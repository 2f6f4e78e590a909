#pragma once
// Plugs the production detail windows and the machine log window into the machine windows.
// Called once at start, before the main window is made.

#include <QDateTime>
#include <QString>

#include <functional>

#include "common/services/StateWait.h"

class PrinterDialogs;
class QPrinter;
class QWidget;

void installProductionDetailParts();

// What the production detail window of the other machine types is given besides its machine
// window; the running program leaves everything empty (real timers, clock, printer, dialogs).
// Tests put in a timer and a clock they drive, a printer to a file and answering dialogs.
struct ProductionDetailSettings {
  StateWait::TimerFactory timers;
  // The clock of both detail windows (also that of the listed machine types).
  std::function<QDateTime()> now;
  QPrinter* printer = nullptr;
  PrinterDialogs* printerDialogs = nullptr;
  std::function<QString(QWidget* owner, const QString& proposedName)> chooseSaveFile;
};
ProductionDetailSettings& productionDetailSettings();
