#pragma once
// The production window over the main window's link: opened by the "Production" command (after
// its checks) and by the remote panel's "Production" item, the replies I "%C" 0xFF handed to it
// while it shows.
//
//   options.productionWindow = RunProductionWindow;      the main window's command
//   InstallProductionOpener(panel, mainWindow);           the remote panel's item

#include <QDateTime>
#include <QString>

#include <functional>

#include "common/services/StateWait.h"

class TMainForm;
class TfrmProduct;
class TfrmRemoteMain;
struct ProductWindowSetup;

// What tests put in place of the window's real parts.
struct ProductionWindowParts {
  StateWait::TimerFactory timers;
  std::function<QDateTime()> now;
  std::function<QString(QWidget*)> chooseCsvFile;
  // Shows the window; none: modally (exec()).
  std::function<void(TfrmProduct&)> run;
};
void setProductionWindowParts(ProductionWindowParts parts);

// The window's setup from the main window: its link, ready check, printer and data folder.
ProductWindowSetup productionWindowSetup(TMainForm& main);

// Shows the window modally over `main`, its replies routed to it meanwhile.
void RunProductionWindow(TMainForm& main);

// Gives the remote panel's "Production" item the window.
void InstallProductionOpener(TfrmRemoteMain& panel, TMainForm& main);
