#include "serial/app/PatternHandOver.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using Clock = HandOverTiming::Clock;
using std::chrono::milliseconds;

// A settings file with a hand-over that no running instance takes, and a second start's
// timing on a clock of the test's: each pause moves the clock on by the pause and lets the
// test act as the running instance would at that moment.
class SendHandOverFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    settingsFile = folder.filePath(QStringLiteral("ZorvoLink.ini"));
    write("/patterns/waiting.tap", true, 1);
    timing.bound = milliseconds(300);
    timing.pause = milliseconds(50);
    timing.now = [this] { return start + elapsed; };
    timing.sleep = [this](Clock::duration pause) {
      elapsed += pause;
      if (onPause) onPause(elapsed);
      // A start that never gives up is ended here, as a failure, rather than left to hang.
      if (elapsed > std::chrono::seconds(60)) {
        ADD_FAILURE() << "the start still waits after a minute";
        write("", false, 9999);
      }
    };
  }

  // The running instance's side: the file rewritten, its time the `stamp`th second.
  void write(const std::string& path, bool waiting, int stamp) {
    {
      QSettings file(settingsFile, QSettings::IniFormat);
      file.setValue(QStringLiteral("TOOLSETTING/ExportPtn"), QString::fromStdString(path));
      file.setValue(QStringLiteral("TOOLSETTING/IsExportPtn"), waiting ? QStringLiteral("1") : QStringLiteral("0"));
    }
    const struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(settingsFile).constData(), times, 0), 0);
  }

  HandOverSend send() {
    return sendHandOver(folder.filePath(QStringLiteral("handover.lock")),
                        [this] { return QtSettingsStore::forFile(settingsFile); }, "/patterns/mine.tap", timing);
  }

  SerialSettings::HandOver stored() const { return readHandOverNow(settingsFile); }

  QTemporaryDir folder;
  QString settingsFile;
  HandOverTiming timing;
  const Clock::time_point start = Clock::time_point() + std::chrono::hours(1);
  Clock::duration elapsed{};
  std::function<void(Clock::duration)> onPause;
};

}  // namespace

TEST_F(SendHandOverFixture, WithoutAChangeOfTheSettingsTheStartGivesUpAfterTheBound) {
  EXPECT_EQ(send(), HandOverSend::NotTaken);
  EXPECT_GE(elapsed, timing.bound);
  EXPECT_LT(elapsed, timing.bound + timing.pause);
  // Nothing written over the pattern that waits.
  EXPECT_EQ(stored(), (SerialSettings::HandOver{"/patterns/waiting.tap", true}));
}

TEST_F(SendHandOverFixture, WhileTheSettingsKeepChangingTheStartWaitsPastTheBound) {
  // The running instance takes another start's pattern every 200 ms and the next start writes
  // its own at once; after two seconds the queue is through.
  int taken = 0;
  onPause = [&](Clock::duration at) {
    if (at % milliseconds(200) != Clock::duration::zero()) return;
    ++taken;
    if (at < std::chrono::seconds(2))
      write("/patterns/other" + std::to_string(taken) + ".tap", true, 100 + taken);
    else
      write("", false, 100 + taken);
  };
  EXPECT_EQ(send(), HandOverSend::Written);
  EXPECT_GE(elapsed, std::chrono::seconds(2));
  EXPECT_EQ(stored(), (SerialSettings::HandOver{"/patterns/mine.tap", true}));
}

// Where the line and the box go is the shared second start's (tests/common/widgets).
TEST(PatternHandOver, AStartThatCannotHandOverSaysWhy) {
  EXPECT_EQ(handOverFailureText(QStringLiteral("/p/x.tap"), HandOverSend::NotTaken),
            QStringLiteral("The running zorvolink took no pattern for 10 seconds: /p/x.tap is not handed over"));
  EXPECT_EQ(handOverFailureText(QStringLiteral("/p/x.tap"), HandOverSend::WriteFailed),
            QStringLiteral("The settings file cannot be written: /p/x.tap is not handed over"));
  EXPECT_EQ(handOverFailureText(QStringLiteral("/p/x.tap"), HandOverSend::LockFailed),
            QStringLiteral("The hand-over lock file cannot be made: /p/x.tap is not handed over"));
  EXPECT_TRUE(handOverFailureText(QStringLiteral("/p/x.tap"), HandOverSend::Written).isEmpty());
}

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
