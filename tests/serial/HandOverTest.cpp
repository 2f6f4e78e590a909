// Twenty second starts of zorvolink at once (a file manager opening twenty selected patterns)
// against a running main window offscreen: each start hands its pattern over in turn through
// the one settings key, and every pattern is opened, each once.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/serial/app/MainFormFixture.h"

namespace {

class HandOverTest : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    // The settings file and the locks lie in memory where the system has such a folder, as a
    // session's runtime folder does: every hand-over writes the settings file and waits for its
    // flush, which on a disk busy with other work can stall for seconds, past a start's bound.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
      shared = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/zv-handover-XXXXXX"));
    const QTemporaryDir& base = shared && shared->isValid() ? *shared : folder;
    runtime = base.filePath(QStringLiteral("runtime"));
    config = base.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The settings file a start finds under its configuration folder is the window's.
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/Zorvo")));
    options.settingsFile = config + QStringLiteral("/Zorvo/ZorvoLink.ini");
  }

  std::unique_ptr<QProcess> start(const QString& pattern) {
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(ZV_ZORVOLINK), {pattern});
    return program;
  }

  std::unique_ptr<QTemporaryDir> shared;
  QString runtime;
  QString config;
};

}  // namespace

TEST_F(HandOverTest, TwentySecondStartsAtOnceOpenTwentyPatternsEachOnce) {
  // This process is the running instance: it holds the program's lock.
  QLockFile running(QDir(runtime).filePath(QStringLiteral("zorvolink.lock")));
  running.setStaleLockTime(0);
  ASSERT_TRUE(running.tryLock(0));
  QTemporaryDir files;
  QStringList selected;
  for (int i = 0; i < 20; ++i) {
    selected << files.filePath(QStringLiteral("p%1.tap").arg(i, 2, 10, QLatin1Char('0')));
    QFile file(selected.back());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  auto form = makeForm();

  std::vector<std::unique_ptr<QProcess>> starts;
  for (const QString& pattern : selected) starts.push_back(start(pattern));
  // The window's hand-over tick, run as often as the events allow rather than once a second.
  const auto allEnded = [&] {
    for (const auto& process : starts)
      if (process->state() != QProcess::NotRunning) return false;
    return true;
  };
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        form->StartingOpenPatternTimer();
        return allEnded() && patterns.opened.size() >= selected.size();
      },
      120000));
  for (const auto& process : starts) {
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 1);
  }
  form->StartingOpenPatternTimer();
  EXPECT_EQ(patterns.opened.size(), selected.size());
  const QSet<QString> opened(patterns.opened.begin(), patterns.opened.end());
  EXPECT_EQ(opened, QSet<QString>(selected.begin(), selected.end()));
}
