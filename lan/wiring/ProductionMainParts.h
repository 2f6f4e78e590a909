#pragma once
// Plugs the production main window (TPRD_Form) into the main window: its tool button makes it
// (only while production control is on), and the window refreshes when a machine window opens
// or closes, after a machine's status frame and after its production frames; the progress the
// order feed stores reaches its master list. Called once at start, before the main window is
// made.

#include <QString>

#include <functional>

#include "common/services/StateWait.h"
#include "lan/production/model/ProductionPlan.h"

void installProductionMainParts();

struct ProductionMainSettings {
  // The window's UpdateTimer (QtWaitTimer when empty), the finish notice (the tray when empty),
  // the local time of finish texts and the log window's save dialog; tests put in their own.
  StateWait::TimerFactory timers;
  std::function<void(const QString& title, const QString& text)> notify;
  std::function<PlanTime()> localTime;
  std::function<QString(QWidget* owner)> chooseLogSaveFile;
};
ProductionMainSettings& productionMainSettings();
