// ZORVOLAN started as a program: one instance at a time, a clean end on SIGTERM.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Everything the program touches lies in one temporary folder.
class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    runtime = folder.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  std::unique_ptr<QProcess> start() {
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(ZV_ZORVOLAN),
                   {QStringLiteral("--data-dir"), folder.filePath(QStringLiteral("data"))});
    EXPECT_TRUE(program->waitForStarted(10000));
    return program;
  }

  QString lockPath() const { return QDir(runtime).filePath(QStringLiteral("zorvolan.lock")); }

  // The process id written in the lock file, 0 while there is none.
  qint64 lockHolder() const {
    QFile lock(lockPath());
    if (!lock.open(QIODevice::ReadOnly)) return 0;
    return lock.readLine().trimmed().toLongLong();
  }

  // Waits until the program runs its event loop: it has taken the lock, and its settings
  // file, written from the event loop, exists.
  bool waitUntilRunning(const QProcess& program) {
    const QString settingsFile = folder.filePath(QStringLiteral("config/Zorvo/ZorvoEth.ini"));
    return QTest::qWaitFor(
        [&] { return lockHolder() == program.processId() && QFile::exists(settingsFile); }, 30000);
  }

  QTemporaryDir folder;
  QString runtime;
};

}  // namespace

TEST_F(ProgramFixture, ASecondInstanceEndsAtOnceWithExitCodeOne) {
  auto first = start();
  ASSERT_TRUE(waitUntilRunning(*first));

  auto second = start();
  ASSERT_TRUE(second->waitForFinished(30000));
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 1);
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_EQ(lockHolder(), first->processId());

  // SIGTERM ends the first one cleanly: window state stored, lock released, exit code 0.
  first->terminate();
  ASSERT_TRUE(first->waitForFinished(30000));
  EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first->exitCode(), 0);
  EXPECT_FALSE(QFile::exists(lockPath()));
  QSettings stored(folder.filePath(QStringLiteral("config/Zorvo/ZorvoEth.ini")), QSettings::IniFormat);
  EXPECT_TRUE(stored.contains(QStringLiteral("WSTATE/mstate")));
  EXPECT_EQ(stored.value(QStringLiteral("FSTON/bfston")).toString(), QStringLiteral("0"));
}

TEST_F(ProgramFixture, TheLockOfACrashedInstanceDoesNotBlock) {
  auto crashed = start();
  ASSERT_TRUE(waitUntilRunning(*crashed));
  crashed->kill();
  ASSERT_TRUE(crashed->waitForFinished(30000));
  ASSERT_TRUE(QFile::exists(lockPath()));  // left behind
  QFile::remove(folder.filePath(QStringLiteral("config/Zorvo/ZorvoEth.ini")));

  auto next = start();
  ASSERT_TRUE(waitUntilRunning(*next));
  EXPECT_EQ(next->state(), QProcess::Running);
  next->terminate();
  ASSERT_TRUE(next->waitForFinished(30000));
  EXPECT_EQ(next->exitCode(), 0);
}

TEST_F(ProgramFixture, TheUnfinishedWritesOfAnInterruptedRunAreRemovedAtStart) {
  const QString data = folder.filePath(QStringLiteral("data"));
  ASSERT_TRUE(QDir().mkpath(data));
  const QString unfinishedLog = QDir(data).filePath(QStringLiteral(".MACHINE-A.lgh.k3Jd9Q"));
  const QString unfinishedCache = QDir(data).filePath(QStringLiteral(".qdesign.thm.0aZ9yX"));
  const QString log = QDir(data).filePath(QStringLiteral("MACHINE-A.lgh"));
  for (const QString& path : {unfinishedLog, unfinishedCache, log}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("04/25/13:07\tLog-in\r\n");
  }
  auto program = start();
  ASSERT_TRUE(waitUntilRunning(*program));
  EXPECT_FALSE(QFile::exists(unfinishedLog));
  EXPECT_FALSE(QFile::exists(unfinishedCache));
  EXPECT_TRUE(QFile::exists(log));
  program->terminate();
  ASSERT_TRUE(program->waitForFinished(30000));
  EXPECT_EQ(program->exitCode(), 0);
}
