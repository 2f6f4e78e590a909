#include "serial/app/PatternHandOver.h"

#include <QFileInfo>

#include "common/formats/DesignFileKind.h"

CommandLinePattern CheckCommandLinePattern(const QString& argument) {
  if (argument.isEmpty()) return CommandLinePattern::None;
  const QFileInfo file(argument);
  if (!file.isFile()) return CommandLinePattern::NotFound;
  return designFileKindOf(argument.toStdString()) == DesignFileKind::None ? CommandLinePattern::NotFound
                                                                          : CommandLinePattern::Found;
}

HandOverTick handOverTick(const SerialSettings::HandOver& values, CommandLinePattern kept, bool firstTick) {
  HandOverTick tick;
  tick.openHandedOver = !values.path.empty() && values.waiting;
  if (firstTick) {
    if (kept == CommandLinePattern::Found) tick.commandLine = HandOverTick::CommandLine::Open;
    if (kept == CommandLinePattern::NotFound) tick.commandLine = HandOverTick::CommandLine::TellNotFound;
  }
  return tick;
}
