#pragma once
// A pattern named to the program: on its own command line, or handed over by a second start
// through the settings (TOOLSETTING ExportPtn and IsExportPtn). The running instance looks
// every second; the command line is acted on once, at the first look.

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "common/core/SerialSettings.h"
#include "common/services/QtSettingsStore.h"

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

// A second start's hand-over of `patternPath` (absolute), keeping the one key pair: the start
// takes the hand-over lock (`lockPath`, one start at a time), waits until the running instance
// has taken the pattern handed over before (no waiting flag left in the settings), then writes
// its own and syncs. Many starts at once (a file manager opening twenty patterns) so go in
// turn and none overwrites another's pattern. The wait is bounded: it gives up when the
// settings file has not changed for `bound` (the running instance takes no pattern), waiting
// for the lock included; while the running instance goes on taking other starts' patterns, the
// file keeps changing and the start waits on.
struct HandOverTiming {
  using Clock = std::chrono::steady_clock;
  Clock::duration bound = std::chrono::seconds(10);
  Clock::duration pause = std::chrono::milliseconds(50);
  // The clock the bound is measured on and the pause between two looks; none: the steady
  // clock and a sleep of the thread.
  std::function<Clock::time_point()> now;
  std::function<void(Clock::duration)> sleep;
};
enum class HandOverSend {
  Written,    // the pattern is in the settings for the running instance
  NotTaken,   // the running instance took no pattern within the bound: nothing written
  LockFailed, // the lock file cannot be made
  WriteFailed,
};
HandOverSend sendHandOver(const QString& lockPath, const std::function<std::unique_ptr<QtSettingsStore>()>& openSettings,
                          const std::string& patternPath, const HandOverTiming& timing = {});
// What a second start says when its pattern is not handed over (`sent` other than Written):
// why, then the pattern, in one line; a box too narrow for a long path still shows the reason
// at its top.
QString handOverFailureText(const QString& patternPath, HandOverSend sent);
// The lock file of the hand-over: beside the single-instance lock, in the user's runtime folder.
QString handOverLockPath();

// The hand-over values as the settings file holds them now. Settings opened on the file itself
// may give what an earlier read of it found: they keep what they read of a file by its name
// while its size and time (in milliseconds) stand, and a read that races a rewrite keeps the
// old values under the new file's size and time. Both sides of a hand-over rewrite the file
// within milliseconds, so the values are read from a copy of the file (in the temporary folder)
// under a name of its own.
SerialSettings::HandOver readHandOverNow(const QString& settingsFile);
