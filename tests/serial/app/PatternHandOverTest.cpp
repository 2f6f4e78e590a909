#include "serial/app/PatternHandOver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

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

TEST(PatternHandOver, TheValuesAreReadAsTheFileHoldsThemNowAfterARewriteOfTheSameSizeAndTime) {
  // Settings opened on a file keep what they read of it while its size and modification time
  // (to the millisecond) stand. A second start's pattern written in the same millisecond as the
  // one before, with a path as long, looks unchanged to them; the hand-over reads what is there.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath(QStringLiteral("ZorvoLink.ini"));
  const auto write = [&](const char* pattern) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QByteArray("[TOOLSETTING]\nExportPtn=/patterns/") + pattern + "\nIsExportPtn=1\n");
  };
  write("p01.tap");
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
  const SerialSettings::HandOver first = readHandOverNow(file);
  EXPECT_EQ(first.path, "/patterns/p01.tap");
  EXPECT_TRUE(first.waiting);
  // What settings opened on the file itself now remember of it.
  EXPECT_EQ(SerialSettings::readHandOver(*QtSettingsStore::forFile(file)).path, "/patterns/p01.tap");

  write("p02.tap");
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
  const SerialSettings::HandOver second = readHandOverNow(file);
  EXPECT_EQ(second.path, "/patterns/p02.tap");
  EXPECT_TRUE(second.waiting);
}
