#include "serial/app/PatternHandOver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PatternHandOver, TheFirstArgumentIsAPatternWhenItIsAnExistingPatternFile) {
  QTemporaryDir folder;
  for (const char* name : {"x.DsT", "a.tap", "b.DSB", "c.dsz", "notes.txt", "noextension"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.tap")));
  const struct {
    QString argument;
    CommandLinePattern check;
  } rows[] = {
      {QString(), CommandLinePattern::None},
      {folder.filePath(QStringLiteral("x.DsT")), CommandLinePattern::Found},
      {folder.filePath(QStringLiteral("a.tap")), CommandLinePattern::Found},
      {folder.filePath(QStringLiteral("b.DSB")), CommandLinePattern::Found},
      {folder.filePath(QStringLiteral("c.dsz")), CommandLinePattern::Found},
      {folder.filePath(QStringLiteral("notes.txt")), CommandLinePattern::NotFound},
      {folder.filePath(QStringLiteral("noextension")), CommandLinePattern::NotFound},
      {folder.filePath(QStringLiteral("missing.tap")), CommandLinePattern::NotFound},
      {folder.filePath(QStringLiteral("folder.tap")), CommandLinePattern::NotFound},
  };
  for (const auto& row : rows) EXPECT_EQ(CheckCommandLinePattern(row.argument), row.check) << row.argument.toStdString();
}

TEST(PatternHandOver, TickTable) {
  using Line = HandOverTick::CommandLine;
  const struct {
    const char* what;
    const char* path;
    bool flag;
    CommandLinePattern kept;
    bool firstTick;
    bool open;
    Line commandLine;
  } rows[] = {
      {"a handed-over pattern", "/p/x.DST", true, CommandLinePattern::None, false, true, Line::Nothing},
      {"an empty path with a true flag", "", true, CommandLinePattern::None, false, false, Line::Nothing},
      {"a path with a false flag", "/p/x.DST", false, CommandLinePattern::None, false, false, Line::Nothing},
      {"nothing", "", false, CommandLinePattern::None, false, false, Line::Nothing},
      {"first tick, the argument is a pattern", "", false, CommandLinePattern::Found, true, false, Line::Open},
      {"first tick, the argument is not found", "", false, CommandLinePattern::NotFound, true, false,
       Line::TellNotFound},
      {"later ticks leave the argument alone", "", false, CommandLinePattern::Found, false, false, Line::Nothing},
      {"later ticks tell nothing", "", false, CommandLinePattern::NotFound, false, false, Line::Nothing},
      {"values left from before the start and an argument", "/p/y.tap", true, CommandLinePattern::Found, true, true,
       Line::Open},
      {"first tick without argument", "/p/y.tap", false, CommandLinePattern::None, true, false, Line::Nothing},
  };
  for (const auto& row : rows) {
    const HandOverTick tick = handOverTick({row.path, row.flag}, row.kept, row.firstTick);
    EXPECT_EQ(tick.openHandedOver, row.open) << row.what;
    EXPECT_EQ(tick.commandLine, row.commandLine) << row.what;
  }
}
