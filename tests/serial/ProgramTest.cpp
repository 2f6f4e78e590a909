// zorvolink started as a program: one instance at a time; a second start hands its pattern to
// the running one through the settings and ends with exit code 1 in every case; SIGTERM ends
// the program cleanly.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

namespace {

class SerialProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    runtime = folder.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  QString settingsFile() const { return folder.filePath(QStringLiteral("config/Zorvo/ZorvoLink.ini")); }
  QString lockPath() const { return QDir(runtime).filePath(QStringLiteral("zorvolink.lock")); }

  // `display` false: the process gets no platform to show windows on at all.
  // `keepErrors`: the standard error is kept for the test to read instead of passed on.
  std::unique_ptr<QProcess> start(const QStringList& arguments, bool display = true,
                                  const QString& workingDirectory = QString(), bool keepErrors = false) {
    auto program = std::make_unique<QProcess>();
    if (!workingDirectory.isEmpty()) program->setWorkingDirectory(workingDirectory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (display)
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(keepErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(ZV_ZORVOLINK), arguments);
    EXPECT_TRUE(program->waitForStarted(10000));
    return program;
  }

  qint64 lockHolder() const {
    QFile lock(lockPath());
    if (!lock.open(QIODevice::ReadOnly)) return 0;
    return lock.readLine().trimmed().toLongLong();
  }

  // The first instance runs its window: it holds the lock and has written its first start.
  bool waitUntilRunning(const QProcess& program) {
    return QTest::qWaitFor(
        [&] {
          QFile stored(settingsFile());
          return lockHolder() == program.processId() && stored.open(QIODevice::ReadOnly) &&
                 stored.readAll().contains("bfston=0");
        },
        30000);
  }

  static std::optional<int> finished(QProcess& program) {
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return program.exitCode();
  }

  QByteArray settingsBytes() const {
    QFile file(settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir folder;
  QString runtime;
};

}  // namespace

TEST_F(SerialProgramFixture, ASecondStartHandsOverAnExistingPatternAndEndsWithOne) {
  QTemporaryDir files;
  const QString pattern = files.filePath(QStringLiteral("x.DsT"));
  {
    QFile file(pattern);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("a.tap")));
  {
    QFile notes(files.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  }

  // The connection has been chosen before: no first start's choice waits for the operator.
  {
    QSettings stored(settingsFile(), QSettings::IniFormat);
    stored.setValue(QStringLiteral("FROMNOWON/cbFromNowOn"), QStringLiteral("1"));
  }
  auto first = start({QStringLiteral("--data-dir"), folder.filePath(QStringLiteral("data"))});
  ASSERT_TRUE(waitUntilRunning(*first));

  // Not a pattern: nothing is written. None of these starts needs a display.
  const QByteArray before = settingsBytes();
  for (const QStringList& arguments :
       {QStringList{files.filePath(QStringLiteral("notes.txt"))}, QStringList{files.filePath(QStringLiteral("no.tap"))},
        QStringList{files.filePath(QStringLiteral("a.tap"))}, QStringList{}}) {
    auto second = start(arguments, false);
    EXPECT_EQ(finished(*second), std::optional<int>(1)) << arguments.join(u' ').toStdString();
    EXPECT_EQ(settingsBytes(), before) << arguments.join(u' ').toStdString();
  }

  // A pattern, named relative to the second start's folder and behind --data-dir: its absolute
  // path and the flag. The first instance is stopped first so that it does not take them.
  ::kill(static_cast<pid_t>(first->processId()), SIGSTOP);
  auto second = start({QStringLiteral("--data-dir"), folder.filePath(QStringLiteral("data2")), QStringLiteral("x.DsT")},
                      false, files.path());
  EXPECT_EQ(finished(*second), std::optional<int>(1));
  {
    QSettings stored(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("TOOLSETTING/ExportPtn")).toString(), QFileInfo(pattern).absoluteFilePath());
    EXPECT_EQ(stored.value(QStringLiteral("TOOLSETTING/IsExportPtn")).toString(), QStringLiteral("1"));
  }

  // Going on, the first instance takes the values over on its next tick and removes them.
  ::kill(static_cast<pid_t>(first->processId()), SIGCONT);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !settingsBytes().contains("IsExportPtn=1"); }, 30000));

  // SIGTERM ends it: exit code 0, window values stored, lock gone.
  first->terminate();
  EXPECT_EQ(finished(*first), std::optional<int>(0));
  EXPECT_FALSE(QFile::exists(lockPath()));
  QSettings stored(settingsFile(), QSettings::IniFormat);
  EXPECT_EQ(stored.value(QStringLiteral("WSTATE/mstate")).toString(), QStringLiteral("0"));
  EXPECT_TRUE(stored.contains(QStringLiteral("LH/mainh")));
}

TEST_F(SerialProgramFixture, ASecondStartWhosePatternIsNotTakenSaysSoAndEndsWithOne) {
  // A running instance that takes no pattern: its lock is held, and a pattern handed over
  // before waits in the settings.
  QLockFile running(lockPath());
  running.setStaleLockTime(0);
  ASSERT_TRUE(running.tryLock(0));
  {
    QSettings stored(settingsFile(), QSettings::IniFormat);
    stored.setValue(QStringLiteral("TOOLSETTING/ExportPtn"), QStringLiteral("/p/before.tap"));
    stored.setValue(QStringLiteral("TOOLSETTING/IsExportPtn"), QStringLiteral("1"));
  }
  QTemporaryDir files;
  const QString pattern = files.filePath(QStringLiteral("x.tap"));
  {
    QFile file(pattern);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Offscreen the operator has no screen to see a box on: the start tells its terminal only,
  // and no box holds it.
  auto second = start({pattern}, true, QString(), true);
  EXPECT_EQ(finished(*second), std::optional<int>(1));
  EXPECT_EQ(QString::fromLocal8Bit(second->readAllStandardError()).trimmed(),
            QStringLiteral("zorvolink: The running zorvolink took no pattern for 10 seconds: %1 is not handed over")
                .arg(pattern));
  const QByteArray after = settingsBytes();
  EXPECT_TRUE(after.contains("ExportPtn=/p/before.tap"));
  EXPECT_FALSE(after.contains("x.tap"));
}

TEST_F(SerialProgramFixture, TheLockOfAKilledInstanceDoesNotBlock) {
  auto killed = start({QStringLiteral("--data-dir"), folder.filePath(QStringLiteral("data"))});
  ASSERT_TRUE(waitUntilRunning(*killed));
  killed->kill();
  ASSERT_TRUE(killed->waitForFinished(30000));
  ASSERT_TRUE(QFile::exists(lockPath()));  // left behind
  QFile::remove(settingsFile());

  // A fresh start asks for the connection ("Communication select"); a hang-up while that
  // choice waits ends the program cleanly all the same.
  auto next = start({QStringLiteral("--data-dir"), folder.filePath(QStringLiteral("data"))});
  ASSERT_TRUE(waitUntilRunning(*next));
  EXPECT_EQ(next->state(), QProcess::Running);
  ::kill(static_cast<pid_t>(next->processId()), SIGHUP);
  EXPECT_EQ(finished(*next), std::optional<int>(0));
}
