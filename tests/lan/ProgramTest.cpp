// ZORVOLAN started as a program: one instance at a time, the same clean end on SIGTERM,
// SIGINT and SIGHUP, and faults at start told with what is wrong.
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTcpServer>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "tests/support/ProgramPort.h"
#include "tests/support/ProgressWait.h"
#include "tools/simulator/SimulatedMachine.h"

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

  std::unique_ptr<QProcess> start() { return start({QStringLiteral("--data-dir"), dataFolder()}); }

  QString dataFolder() const { return folder.filePath(QStringLiteral("data")); }
  QString settingsFile() const { return folder.filePath(QStringLiteral("config/Zorvo/ZorvoEth.ini")); }

  // The program with these arguments; its error output is kept in `errors`. `inChild` runs in
  // the new process before the program starts.
  std::unique_ptr<QProcess> start(const QStringList& arguments, bool keepErrors = false,
                                  const std::function<void()>& inChild = {},
                                  const QProcessEnvironment& extra = QProcessEnvironment()) {
    auto program = std::make_unique<QProcess>();
    if (inChild) program->setChildProcessModifier(inChild);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : extra.keys()) environment.insert(name, extra.value(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(keepErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    if (keepErrors) {
      QProcess* raw = program.get();
      QObject::connect(raw, &QProcess::readyReadStandardError, raw,
                       [this, raw] { errors += QString::fromLocal8Bit(raw->readAllStandardError()); });
    }
    program->start(QStringLiteral(ZV_ZORVOLAN), arguments);
    EXPECT_TRUE(program->waitForStarted(10000));
    return program;
  }

  // Waits until the program has said something that holds `part` on its error output.
  bool waitForError(const QString& part) {
    return QTest::qWaitFor([&] { return errors.contains(part); }, 30000);
  }

  // Sends a signal and waits for the program to end; its exit code, or nothing when it did
  // not end normally in time.
  static std::optional<int> endWith(QProcess& program, int signal) {
    ::kill(static_cast<pid_t>(program.processId()), signal);
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return program.exitCode();
  }

  QString lockPath() const { return QDir(runtime).filePath(QStringLiteral("zorvolan.lock")); }

  // The process id written in the lock file, 0 while there is none.
  qint64 lockHolder() const {
    QFile lock(lockPath());
    if (!lock.open(QIODevice::ReadOnly)) return 0;
    return lock.readLine().trimmed().toLongLong();
  }

  // The program started by `start(arguments, true, inChild, extra)` until it listens on the
  // port its settings name, `settings` beside it there; its port is the one it listens on.
  programport::Started startListening(const QStringList& arguments, const QByteArray& settings,
                                      const std::function<void()>& inChild = {},
                                      const std::function<quint16()>& candidates = programport::freeNow) {
    QProcessEnvironment extra;
    programport::tellListening(extra);
    return programport::startListening(
        [&](quint16 port) -> std::unique_ptr<QProcess> {
          QFile file(settingsFile());
          if (!QDir().mkpath(QFileInfo(settingsFile()).path()) || !file.open(QIODevice::WriteOnly)) return nullptr;
          file.write("[ETHPORT]\nethPortNumber=" + QByteArray::number(port) + "\n" + settings);
          file.close();
          errors.clear();
          return start(arguments, true, inChild, extra);
        },
        errors, candidates);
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
  QString errors;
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

// A design opened from a file manager or a terminal while the program runs: the running
// instance takes none from a second start, so the start says the design was not opened (a box
// too where the operator has a screen; offscreen the line alone) and ends with 1. A second start
// with no design says nothing.
TEST_F(ProgramFixture, ASecondStartWithADesignSaysItWasNotOpened) {
  auto first = start();
  ASSERT_TRUE(waitUntilRunning(*first));
  QTemporaryDir designs;
  ASSERT_TRUE(designs.isValid());
  const QString design = designs.filePath(QStringLiteral("cap logo.DST"));
  {
    QFile file(design);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString told = QStringLiteral("ZORVOLAN: ZORVO LAN is already running: %1 was not opened\n").arg(design);
  const struct {
    QStringList arguments;
    QString errors;
  } rows[] = {
      {{QStringLiteral("--data-dir"), dataFolder(), design}, told},
      {{QStringLiteral("--data-dir=") + dataFolder(), design}, told},
      {{design}, told},
      {{QStringLiteral("--data-dir"), dataFolder()}, QString()},
      {{}, QString()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments.join(u' ').toStdString());
    errors.clear();
    auto second = start(row.arguments, true);
    ASSERT_TRUE(second->waitForFinished(30000));
    errors += QString::fromLocal8Bit(second->readAllStandardError());
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_EQ(errors.toStdString(), row.errors.toStdString());
  }
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_EQ(lockHolder(), first->processId());
  EXPECT_EQ(endWith(*first, SIGTERM), std::optional<int>(0));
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
  ASSERT_TRUE(QDir().mkpath(dataFolder()));
  const QString unfinishedLog = QDir(dataFolder()).filePath(QStringLiteral(".MACHINE-A.lgh.k3Jd9Q"));
  const QString unfinishedCache = QDir(dataFolder()).filePath(QStringLiteral(".qdesign.thm.0aZ9yX"));
  const QString log = QDir(dataFolder()).filePath(QStringLiteral("MACHINE-A.lgh"));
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
  EXPECT_EQ(endWith(*program, SIGTERM), std::optional<int>(0));
}

namespace {

QByteArray newestLogLine(const QString& path) {
  QFile log(path);
  if (!log.open(QIODevice::ReadOnly)) return {};
  return log.readLine().trimmed();  // newest line first
}

}  // namespace

// Ctrl-C in the terminal and the terminal closing end the program as the session's end does.
TEST_F(ProgramFixture, SigintAndSighupEndTheProgramCleanlyWithMachinesConnected) {
  for (const int signal : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGHUP");
    QDir(dataFolder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
    {
      QFile hosts(QDir(dataFolder()).filePath(QStringLiteral("machines.hosts")));
      ASSERT_TRUE(hosts.open(QIODevice::WriteOnly));
      hosts.write("127.0.0.2   MACHINE-A\n127.0.0.3   MACHINE-B\n");
    }
    // The server takes a port from its range that nothing else on this host holds (other
    // programs or tests may listen on some): the program says when it cannot listen.
    std::unique_ptr<QProcess> program;
    quint16 port = 0;
    for (quint16 candidate = 7900; candidate >= 7891 && !program; --candidate) {
      QFile::remove(settingsFile());
      QFile settings(settingsFile());
      ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
      settings.write(QStringLiteral("[ETHPORT]\nethPortNumber=%1\n").arg(candidate).toLatin1());
      settings.close();
      errors.clear();
      auto started = start({QStringLiteral("--data-dir"), dataFolder()}, true);
      // The first start stores bfston from the event loop: the server has opened by then.
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            QFile stored(settingsFile());
            return lockHolder() == started->processId() && stored.open(QIODevice::ReadOnly) &&
                   stored.readAll().contains("bfston=0");
          },
          30000));
      if (errors.contains(QStringLiteral("cannot listen on port"))) {
        ASSERT_EQ(endWith(*started, SIGTERM), std::optional<int>(0));
        continue;
      }
      program = std::move(started);
      port = candidate;
    }
    if (!program) GTEST_SKIP() << "every port from 7891 to 7900 is in use on this host";

    SimulatedMachine machineA, machineB;
    machineA.connectToServer(QHostAddress::LocalHost, port, QHostAddress(QStringLiteral("127.0.0.2")));
    machineB.connectToServer(QHostAddress::LocalHost, port, QHostAddress(QStringLiteral("127.0.0.3")));
    // Each machine window asks its machine for its status as it opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !machineA.received().isEmpty() && !machineB.received().isEmpty(); },
                                30000));

    EXPECT_EQ(endWith(*program, signal), std::optional<int>(0));
    EXPECT_TRUE(newestLogLine(QDir(dataFolder()).filePath(QStringLiteral("MACHINE-A.lgh"))).endsWith("Log-out"));
    EXPECT_TRUE(newestLogLine(QDir(dataFolder()).filePath(QStringLiteral("MACHINE-B.lgh"))).endsWith("Log-out"));
    EXPECT_FALSE(QFile::exists(lockPath()));
    QSettings stored(settingsFile(), QSettings::IniFormat);
    EXPECT_TRUE(stored.contains(QStringLiteral("WSTATE/mstate")));
  }
}

// Anything on the host may take the port the settings name between the moment it was found
// free and the moment the program listens (here the test holds it): that start is ended, the
// program is started again on another port, and the machine the test connects there is served.
TEST_F(ProgramFixture, AProgramWhosePortWasTakenBeforeItListenedIsStartedAgainAndFound) {
  ASSERT_TRUE(QDir().mkpath(dataFolder()));
  {
    QFile hosts(QDir(dataFolder()).filePath(QStringLiteral("machines.hosts")));
    ASSERT_TRUE(hosts.open(QIODevice::WriteOnly));
    hosts.write("127.0.0.2   MACHINE-A\n");
  }
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
  std::vector<quint16> tried;
  programport::Started started =
      startListening({QStringLiteral("--data-dir"), dataFolder()}, "[FSTON]\nbfston=0\n", {}, [&] {
        tried.push_back(tried.empty() ? holder.serverPort() : programport::freeNow());
        return tried.back();
      });
  ASSERT_NE(started.port, 0) << errors.toStdString();
  EXPECT_GE(tried.size(), 2u);  // the held port first
  EXPECT_EQ(started.port, tried.back());

  SimulatedMachine machine;
  machine.connectToServer(QHostAddress::LocalHost, started.port, QHostAddress(QStringLiteral("127.0.0.2")));
  // The machine's window asks it for its status as it opens.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !machine.received().isEmpty(); }, 30000)) << errors.toStdString();
  EXPECT_FALSE(holder.hasPendingConnections());
  EXPECT_EQ(endWith(*started.process, SIGTERM), std::optional<int>(0));
}

// The program under a low open-file limit, soft and hard alike (as `ulimit -n` sets it): it
// serves as many machines as fit below the limit with a reserve, closes the others at once,
// says so once, never aborts, and serves new machines once others have left.
TEST_F(ProgramFixture, UnderALowOpenFileLimitMachinesBeyondTheCapAreRefusedAndLaterServed) {
  ASSERT_TRUE(QDir().mkpath(dataFolder()));
  programport::Started started =
      startListening({QStringLiteral("--data-dir"), dataFolder()}, "[FSTON]\nbfston=0\n", [] {
        rlimit low{256, 256};
        ::setrlimit(RLIMIT_NOFILE, &low);
      });
  ASSERT_NE(started.port, 0) << errors.toStdString();
  auto& program = started.process;
  const quint16 port = started.port;
  const QRegularExpression listening(QStringLiteral("listening on port %1 for at most (\\d+) machines").arg(port));
  ASSERT_TRUE(listening.match(errors).hasMatch()) << errors.toStdString();
  const int cap = listening.match(errors).captured(1).toInt();
  ASSERT_GT(cap, 10);
  ASSERT_LT(cap, 256 - 128);

  // Each served machine gets its window, which asks for its status; the others are closed.
  constexpr int Beyond = 4;
  std::vector<std::unique_ptr<SimulatedMachine>> machines;
  const auto connectOne = [&](int index) {
    machines.push_back(std::make_unique<SimulatedMachine>());
    machines.back()->connectToServer(QHostAddress::LocalHost, port,
                                     QHostAddress(QStringLiteral("127.0.%1.%2").arg(10 + index / 200).arg(1 + index % 200)));
  };
  for (int i = 0; i < cap + Beyond; ++i) connectOne(i);
  const auto served = [&] {
    return std::count_if(machines.begin(), machines.end(), [](const auto& m) { return !m->received().isEmpty(); });
  };
  const auto closed = [&] {
    return std::count_if(machines.begin(), machines.end(),
                         [](const auto& m) { return !m->isConnected() && m->received().isEmpty(); });
  };
  // On a busy machine the last few of the hall have been seen to stand still for 40 s and more
  // before being served: the wait goes on to the end of the test's own time.
  ASSERT_TRUE(progresswait::waitWithinTheTest([&] { return served() == cap && closed() == Beyond; }))
      << served() << " served, " << closed() << " closed";
  EXPECT_EQ(errors.count(QStringLiteral("further connections are closed")), 1) << errors.toStdString();
  EXPECT_EQ(program->state(), QProcess::Running);

  // Two served machines leave; two new ones are served.
  int left = 0;
  for (auto& machine : machines)
    if (left < 2 && !machine->received().isEmpty()) {
      machine->disconnectFromServer();
      ++left;
    }
  ASSERT_TRUE(QTest::qWaitFor([&] { return errors.count(QStringLiteral("\" disconnected")) >= 2; }, 30000))
      << errors.toStdString();
  const auto before = machines.size();
  connectOne(cap + Beyond);
  connectOne(cap + Beyond + 1);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !machines[before]->received().isEmpty() && !machines[before + 1]->received().isEmpty(); }, 30000))
      << errors.toStdString();

  EXPECT_EQ(endWith(*program, SIGTERM), std::optional<int>(0));
  EXPECT_FALSE(errors.contains(QStringLiteral("Too many open files"))) << errors.toStdString();
}

// Each fault shows a box naming what is wrong (and says it on the error output, which is
// how the test sees it); the box is closed by SIGTERM, as the end of a session closes it.
TEST_F(ProgramFixture, FaultsAtStartNameTheirCause) {
  const QString notAFolder = folder.filePath(QStringLiteral("notes.txt"));
  {
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString defaultData = folder.filePath(QStringLiteral("share/Zorvo/ZorvoEth"));
  const struct {
    const char* what;
    QStringList arguments;
    QString told;
    int exitCode;
  } cases[] = {
      {"--data-dir naming a file", {QStringLiteral("--data-dir"), notAFolder},
       QStringLiteral("The data folder %1 cannot be made: it is a file, not a folder.").arg(notAFolder), 1},
      {"--data-dir without a folder", {QStringLiteral("--data-dir")}, QStringLiteral("--data-dir needs a folder."), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    auto program = start(c.arguments, true);
    ASSERT_TRUE(waitForError(c.told)) << errors.toStdString();
    EXPECT_EQ(program->state(), QProcess::Running);  // the box is up
    EXPECT_EQ(endWith(*program, SIGTERM), std::optional<int>(c.exitCode));
    EXPECT_FALSE(QDir(defaultData).exists());
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_FALSE(QFile::exists(lockPath()));
  }
}

TEST_F(ProgramFixture, ASettingsFileThatCannotBeReadIsNamedAndTheDefaultsAreUsed) {
  ASSERT_TRUE(QDir().mkpath(settingsFile()));  // a folder in its place
  auto program = start({QStringLiteral("--data-dir"), dataFolder()}, true);
  ASSERT_TRUE(waitForError(QStringLiteral("The settings file %1 cannot be read (it is a folder)").arg(settingsFile())))
      << errors.toStdString();
  EXPECT_EQ(endWith(*program, SIGINT), std::optional<int>(0));
  EXPECT_FALSE(QFile::exists(lockPath()));
}

namespace {

// Permission bits stop every user but root: these cases run the program as the unprivileged
// user "nobody", in folders of its own.
class AsAnotherUserFixture : public ProgramFixture {
 protected:
  static constexpr uid_t Nobody = 65534;

  void SetUp() override {
    ProgramFixture::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start the program as another user";
    setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) GTEST_SKIP() << "setpriv (util-linux) is not installed";
    ASSERT_TRUE(QFile::setPermissions(folder.path(), everyoneMayEnter));
    for (const char* own : {"data", "config/Zorvo", "share", "runtime-nobody"}) {
      const QString made = folder.filePath(QString::fromLatin1(own));
      ASSERT_TRUE(QDir().mkpath(made));
      ASSERT_EQ(::chown(QFile::encodeName(made).constData(), Nobody, Nobody), 0);
    }
    ASSERT_EQ(::chown(QFile::encodeName(folder.filePath(QStringLiteral("config"))).constData(), Nobody, Nobody), 0);
    ASSERT_TRUE(QFile::setPermissions(folder.filePath(QStringLiteral("runtime-nobody")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  }

  // The program as "nobody", its error output kept in `errors`.
  void startAsNobody(QProcess& program, const QString& runtimeFolder, const QString& temporaryFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    QObject::connect(&program, &QProcess::readyReadStandardError, &program,
                     [this, &program] { errors += QString::fromLocal8Bit(program.readAllStandardError()); });
    program.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups"), QStringLiteral(ZV_ZORVOLAN), QStringLiteral("--data-dir"),
                            folder.filePath(QStringLiteral("data"))});
    ASSERT_TRUE(program.waitForStarted(10000));
  }

  void writeNobodysSettings(const QByteArray& text, QFileDevice::Permissions permissions) {
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    ASSERT_EQ(::chown(QFile::encodeName(settingsFile()).constData(), Nobody, Nobody), 0);
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), permissions));
  }

  static constexpr QFileDevice::Permissions everyoneMayEnter =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
      QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
  QString setpriv;
};

}  // namespace

// Where the runtime folder is another user's, the lock goes to a folder under the temporary
// folder; here that one may not be written either.
TEST_F(AsAnotherUserFixture, ALockFolderThatCannotBeWrittenIsNamed) {
  const QString othersRuntime = folder.filePath(QStringLiteral("root-runtime"));
  const QString readOnlyTemp = folder.filePath(QStringLiteral("tmp"));
  for (const QString& made : {othersRuntime, readOnlyTemp}) {
    ASSERT_TRUE(QDir().mkpath(made));
    ASSERT_TRUE(QFile::setPermissions(made, everyoneMayEnter));
  }
  QProcess program;
  startAsNobody(program, othersRuntime, readOnlyTemp);
  ASSERT_TRUE(waitForError(QStringLiteral("its lock file cannot be made in the folder %1").arg(readOnlyTemp)))
      << errors.toStdString();
  EXPECT_EQ(endWith(program, SIGTERM), std::optional<int>(1));
  EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("data"))).isEmpty());
}

TEST_F(AsAnotherUserFixture, AnUnreadableSettingsFileIsNamedAtStart) {
  writeNobodysSettings("[ETHPORT]\nethPortNumber=7893\n", QFileDevice::WriteOwner);
  QProcess program;
  startAsNobody(program, folder.filePath(QStringLiteral("runtime-nobody")), QDir::tempPath());
  ASSERT_TRUE(waitForError(QStringLiteral("The settings file %1 cannot be read (").arg(settingsFile())))
      << errors.toStdString();
  EXPECT_EQ(endWith(program, SIGTERM), std::optional<int>(0));
}

// A read-only settings file is read, and the failed write at the end is told.
TEST_F(AsAnotherUserFixture, AReadOnlySettingsFileIsReadAndItsFailedWriteTold) {
  writeNobodysSettings("[FSTON]\nbfston=0\n[WSTATE]\nmstate=0\n", QFileDevice::ReadOwner);
  QProcess program;
  startAsNobody(program, folder.filePath(QStringLiteral("runtime-nobody")), QDir::tempPath());
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder.filePath(QStringLiteral("runtime-nobody/zorvolan.lock"))); },
                              30000));
  EXPECT_FALSE(errors.contains(QStringLiteral("cannot be read")));
  EXPECT_EQ(endWith(program, SIGTERM), std::optional<int>(0));
  EXPECT_TRUE(errors.contains(QStringLiteral("the settings file %1 could not be written").arg(settingsFile())))
      << errors.toStdString();
}
