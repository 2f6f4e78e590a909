#pragma once
// A pattern named to the program: on its own command line, or handed over by a second start
// through the settings (TOOLSETTING ExportPtn and IsExportPtn). The running instance looks
// every second; the command line is acted on once, at the first look.

#include <QString>

#include "common/core/SerialSettings.h"

// The first argument, checked: 0 none, 1 an existing pattern file (TAP, DST, DSB or DSZ in
// any letter case), 2 anything else.
enum class CommandLinePattern { None = 0, Found = 1, NotFound = 2 };
CommandLinePattern CheckCommandLinePattern(const QString& argument);

// What one tick of the hand-over timer does.
struct HandOverTick {
  bool openHandedOver = false;  // remove both values, show the notice, open the path
  enum class CommandLine { Nothing, Open, TellNotFound } commandLine = CommandLine::Nothing;
  bool operator==(const HandOverTick&) const = default;
};
// Only a non-empty path with a true flag is acted on; the command line only on the first tick.
HandOverTick handOverTick(const SerialSettings::HandOver& values, CommandLinePattern kept, bool firstTick);
