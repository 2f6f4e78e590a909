// ZORVOLAN ended by SIGTERM, SIGINT and SIGHUP from every state that asks on closing: it ends
// with 0, without asking and without writing the unsaved work, with every machine log ended by
// "Log-out", its window state stored and its lock released, also when the ending lasts long
// past the bound because a hall of windows is slow to close or the disk is slow to take the
// logs. A window that holds the end in a loop of its own does not hold it past the bound; one
// that holds the main thread outside any loop is ended by the watch, with the records kept.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "tests/support/ProgramPort.h"
#include "tests/support/ProgressWait.h"
#include "tools/simulator/SimulatedMachine.h"

namespace {

struct Ended {
  std::optional<int> exitCode;  // none: it did not end normally in time
  QString errors;
};

class LanEndingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    runtime = folder.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    ASSERT_TRUE(QDir().mkpath(designFolder()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QFile hosts(QDir(dataFolder()).filePath(QStringLiteral("machines.hosts")));
    ASSERT_TRUE(hosts.open(QIODevice::WriteOnly));
    hosts.write("127.0.0.2   MACHINE-A\n");
    hosts.close();
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_FIXTURES "/formats/zorvo.tap"), designPath()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_FIXTURES "/formats/zorvo.zv1"),
                            QDir(designFolder()).filePath(QStringLiteral("zorvo.zv1"))));
    ASSERT_TRUE(held.listen(QHostAddress::AnyIPv4, 0));
  }

  QString dataFolder() const { return folder.filePath(QStringLiteral("data")); }
  QString designFolder() const { return folder.filePath(QStringLiteral("designs")); }
  QString designPath() const { return QDir(designFolder()).filePath(QStringLiteral("zorvo.tap")); }
  QString settingsFile() const { return folder.filePath(QStringLiteral("config/Zorvo/ZorvoEth.ini")); }
  QString lockPath() const { return QDir(runtime).filePath(QStringLiteral("zorvolan.lock")); }
  QString readyPath() const { return folder.filePath(QStringLiteral("ready")); }
  QString machineLog() const { return QDir(dataFolder()).filePath(QStringLiteral("MACHINE-A.lgh")); }

  QString portPath() const { return QDir(runtime).filePath(QStringLiteral("zorvolan.port")); }

  // Every file below the temporary folder but the program's own (runtime, settings, logs).
  QStringList designFiles() const {
    QStringList found;
    QDirIterator walk(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
      const QString path = walk.next();
      if (!path.startsWith(runtime) && !path.startsWith(folder.filePath(QStringLiteral("config"))) &&
          !path.endsWith(QLatin1String(".lgh")) && path != readyPath())
        found << path;
    }
    found.sort();
    return found;
  }

  // `port` is the one it listens on: the driver's is the system's choice, which it tells; the
  // settings name a port the test holds, which the driven program must not need. ZORVOLAN
  // itself listens on its settings' port, and is started again when that was taken first.
  std::unique_ptr<QProcess> start(const char* program, const QString& state, const QStringList& extra = {}) {
    if (qstrcmp(program, ZV_ENDING_DRIVER) == 0) {
      QFile::remove(portPath());
      auto process = launch(program, state, extra, held.serverPort());
      EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(portPath()); }, 30000)) << errors.toStdString();
      QFile told(portPath());
      port = told.open(QIODevice::ReadOnly) ? static_cast<quint16>(told.readAll().trimmed().toUInt()) : 0;
      return process;
    }
    programport::Started started = programport::startListening(
        [&](quint16 tried) { return launch(program, state, extra, tried); }, errors);
    EXPECT_NE(started.port, 0) << errors.toStdString();
    port = started.port;
    return std::move(started.process);
  }

  std::unique_ptr<QProcess> launch(const char* program, const QString& state, const QStringList& extra,
                                   quint16 settingsPort) {
    QFile::remove(readyPath());
    QFile settings(settingsFile());
    EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("[ETHPORT]\nethPortNumber=%1\n").arg(settingsPort).toLatin1());
    settings.close();
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZV_ENDING_STATE"), state);
    environment.insert(QStringLiteral("ZV_ENDING_READY"), readyPath());
    environment.insert(QStringLiteral("ZV_ENDING_DESIGN"), designPath());
    environment.insert(QStringLiteral("ZV_ENDING_PORT_FILE"), portPath());
    if (qstrcmp(program, ZV_ENDING_DRIVER) != 0) programport::tellListening(environment);
    for (auto value = driverEnvironment.cbegin(); value != driverEnvironment.cend(); ++value)
      environment.insert(value.key(), value.value());
    process->setProcessEnvironment(environment);
    QProcess* raw = process.get();
    errors.clear();
    QObject::connect(raw, &QProcess::readyReadStandardError, raw,
                     [this, raw] { errors += QString::fromLocal8Bit(raw->readAllStandardError()); });
    process->start(QString::fromUtf8(program), QStringList{QStringLiteral("--data-dir"), dataFolder()} + extra);
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
  }

  // The driven program in `state` with a machine connected; then `signals` one after the other.
  Ended endFrom(const QString& state, std::initializer_list<int> endingSignals, const QStringList& extra = {}) {
    auto program = start(ZV_ENDING_DRIVER, state, extra);
    EXPECT_TRUE(serving(*program));
    SimulatedMachine machine;
    machine.connectToServer(QHostAddress::LocalHost, port, QHostAddress(QStringLiteral("127.0.0.2")));
    // The machine's window asks for its status as it opens.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !machine.received().isEmpty(); }, 30000)) << state.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(readyPath()); }, 30000))
        << state.toStdString() << ": " << errors.toStdString();
    for (const int signal : endingSignals) ::kill(static_cast<pid_t>(program->processId()), signal);
    Ended ended;
    if (program->waitForFinished(30000) && program->exitStatus() == QProcess::NormalExit)
      ended.exitCode = program->exitCode();
    else
      program->kill();
    program->waitForFinished(5000);
    ended.errors = errors;
    return ended;
  }

  // The first start stores bfston from the event loop: the server has opened by then.
  bool serving(const QProcess& program) const {
    return QTest::qWaitFor(
        [&] {
          QFile stored(settingsFile());
          return lockHolder() == program.processId() && stored.open(QIODevice::ReadOnly) &&
                 stored.readAll().contains("bfston=0");
        },
        30000);
  }

  // The process id written in the lock file, 0 while there is none.
  qint64 lockHolder() const {
    QFile lock(lockPath());
    if (!lock.open(QIODevice::ReadOnly)) return 0;
    return lock.readLine().trimmed().toLongLong();
  }

  int logOuts() const {
    QFile log(machineLog());
    if (!log.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(log.readAll().count("Log-out"));
  }

  QByteArray newestLogLine() const {
    QFile log(machineLog());
    if (!log.open(QIODevice::ReadOnly)) return {};
    return log.readLine().trimmed();  // newest line first
  }

  // The ending as it should be: 0, the steps that keep data done, the unsaved work not written.
  void expectCleanEnd(const Ended& ended, const QStringList& filesBefore, const QByteArray& designBefore) {
    EXPECT_EQ(ended.exitCode, std::optional<int>(0)) << ended.errors.toStdString();
    EXPECT_FALSE(QFile::exists(lockPath()));
    EXPECT_TRUE(newestLogLine().endsWith("Log-out")) << newestLogLine().toStdString();
    EXPECT_EQ(logOuts(), 1);
    QSettings stored(settingsFile(), QSettings::IniFormat);
    EXPECT_TRUE(stored.contains(QStringLiteral("WSTATE/mstate")));
    EXPECT_EQ(designFiles(), filesBefore);
    QFile design(designPath());
    EXPECT_TRUE(design.open(QIODevice::ReadOnly));
    EXPECT_EQ(design.readAll(), designBefore);
  }

  // ZV_ENDING_MACHINES machine windows open in the slow-hall state, as driverEnvironment sets
  // it up, then SIGTERM. The window state is not stored before the signal: what is stored at
  // the end is the ending's.
  Ended endHall(int machines) {
    driverEnvironment.insert(QStringLiteral("ZV_ENDING_MACHINES"), QString::number(machines));
    auto program = start(ZV_ENDING_DRIVER, QStringLiteral("slow-hall"));
    EXPECT_TRUE(serving(*program));
    std::list<SimulatedMachine> hall;
    for (int index = 0; index < machines; ++index) {
      const QHostAddress from(QStringLiteral("127.0.%1.%2").arg(1 + index / 200).arg(2 + index % 200));
      hall.emplace_back().connectToServer(QHostAddress::LocalHost, port, from);
    }
    // Each window asks its machine for its status as it opens: the hall is still opening while
    // the count of machines asked rises, however long a busy PC takes over all of them.
    const auto opened = [&] {
      return std::count_if(hall.begin(), hall.end(), [](const SimulatedMachine& machine) {
        return !machine.received().isEmpty();
      });
    };
    EXPECT_TRUE(progresswait::waitWhileProgressing([&] { return QFile::exists(readyPath()); }, opened,
                                                   progresswait::ConnectingIdle))
        << opened() << " of " << machines << " windows open; " << errors.toStdString();
    EXPECT_FALSE(QSettings(settingsFile(), QSettings::IniFormat).contains(QStringLiteral("WSTATE/mstate")));
    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    Ended ended;
    // The machines answer meanwhile: the test's own loop runs.
    if (progresswait::waitWithinTheTest([&] { return program->state() == QProcess::NotRunning; }) &&
        program->exitStatus() == QProcess::NormalExit)
      ended.exitCode = program->exitCode();
    else
      program->kill();
    program->waitForFinished(5000);
    ended.errors = errors;
    return ended;
  }

  // Every machine's log is there, and each has its one "Log-out" as its newest line.
  void expectEveryLogLoggedOut(int machines) const {
    const QStringList logs = QDir(dataFolder()).entryList({QStringLiteral("*.lgh")}, QDir::Files);
    EXPECT_EQ(logs.size(), machines);
    int ended = 0;
    for (const QString& name : logs) {
      QFile log(QDir(dataFolder()).filePath(name));
      if (!log.open(QIODevice::ReadOnly)) continue;
      const QByteArray lines = log.readAll();
      if (lines.left(lines.indexOf('\n')).trimmed().endsWith("Log-out") && lines.count("Log-out") == 1) ++ended;
    }
    EXPECT_EQ(ended, machines);
  }

  bool windowStateStored() const {
    return QSettings(settingsFile(), QSettings::IniFormat).contains(QStringLiteral("WSTATE/mstate"));
  }

  QByteArray designBytes() const {
    QFile design(designPath());
    return design.open(QIODevice::ReadOnly) ? design.readAll() : QByteArray();
  }

  QTemporaryDir folder;
  QString runtime;
  QString errors;
  QTcpServer held;
  quint16 port = 0;
  QMap<QString, QString> driverEnvironment;
};

const char* signalName(int signal) { return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP"; }

}  // namespace

// The windows that ask on closing, each with work the operator has not saved, ended by each
// signal (the second signal a moment later starts nothing again): they close as if answered
// "No", and the program ends by its own steps, not by the bound. Each state and signal is a case
// of its own, so that a busy machine does not hold one case past the time a test may take.
struct AskingWindow {
  const char* state;
  bool designArgument;  // the viewer opens the design given on the command line
  int signal;
};

class LanEndingAskingWindow : public LanEndingFixture, public ::testing::WithParamInterface<AskingWindow> {};

TEST_P(LanEndingAskingWindow, EndsWithoutAskingOrWriting) {
  const AskingWindow row = GetParam();
  const QStringList filesBefore = designFiles();
  const QByteArray designBefore = designBytes();
  const Ended ended = endFrom(QString::fromLatin1(row.state), {row.signal, row.signal},
                              row.designArgument ? QStringList{designPath()} : QStringList{});
  expectCleanEnd(ended, filesBefore, designBefore);
  EXPECT_FALSE(ended.errors.contains(QStringLiteral("ending now"))) << ended.errors.toStdString();
}

std::vector<AskingWindow> askingWindows() {
  std::vector<AskingWindow> rows;
  for (const auto& [state, designArgument] :
       {std::pair{"layout", false}, std::pair{"layout-question", false}, std::pair{"viewer-editing", true}})
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) rows.push_back({state, designArgument, signal});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryWindowThatAsksOnClosingOnEverySignal, LanEndingAskingWindow,
                         ::testing::ValuesIn(askingWindows()), [](const auto& info) {
                           std::string name = std::string(info.param.state) + "_" + signalName(info.param.signal);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A window that refuses to close, in a loop of its own that no quit ends: past the bound the
// steps that keep data run and the program ends with 0; the next start runs.
TEST_F(LanEndingFixture, AWindowThatRefusesToCloseInALoopOfItsOwnEndsAtTheBound) {
  const QStringList filesBefore = designFiles();
  const Ended ended = endFrom(QStringLiteral("refusing-window"), {SIGTERM, SIGINT});
  expectCleanEnd(ended, filesBefore, designBytes());
  EXPECT_TRUE(ended.errors.contains(QStringLiteral("ending now"))) << ended.errors.toStdString();

  auto next = start(ZV_ZORVOLAN, QString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return lockHolder() == next->processId(); }, 30000));
  ::kill(static_cast<pid_t>(next->processId()), SIGTERM);
  ASSERT_TRUE(next->waitForFinished(30000));
  EXPECT_EQ(next->exitCode(), 0);
}

// A main thread held outside any loop cannot run the last steps: the watch ends the process
// with 1 and says so; the lock it leaves does not hold back the next start.
TEST_F(LanEndingFixture, AMainThreadHeldOutsideAnyLoopIsEndedByTheWatch) {
  const Ended ended = endFrom(QStringLiteral("stuck"), {SIGTERM});
  EXPECT_EQ(ended.exitCode, std::optional<int>(1));
  EXPECT_TRUE(ended.errors.contains(QStringLiteral("did not end in time"))) << ended.errors.toStdString();

  auto next = start(ZV_ZORVOLAN, QString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return lockHolder() == next->processId(); }, 30000));
  ::kill(static_cast<pid_t>(next->processId()), SIGTERM);
  ASSERT_TRUE(next->waitForFinished(30000));
  EXPECT_EQ(next->exitCode(), 0);
}

// The end of the desktop session, with the layout's closing question open, takes the ending's
// way: the question is answered "No" without being shown and nothing unsaved is written.
TEST_F(LanEndingFixture, TheSessionsEndWithAQuestionOpenEndsAsASignalDoes) {
  const QStringList filesBefore = designFiles();
  driverEnvironment.insert(QStringLiteral("ZV_ENDING_BY"), QStringLiteral("session"));
  const Ended ended = endFrom(QStringLiteral("layout-question"), {});
  expectCleanEnd(ended, filesBefore, designBytes());
  EXPECT_FALSE(ended.errors.contains(QStringLiteral("ending now"))) << ended.errors.toStdString();
}

// A hall whose windows are slow to close (a busy PC) ends well past the bound, moving all the
// time: it is not cut short, every machine's log ends with its one "Log-out", the window state
// is stored and the program ends with 0 by its own steps.
TEST_F(LanEndingFixture, AHallSlowToCloseEndsWithEveryRecordKept) {
  constexpr int Machines = 120;
  constexpr int CloseMilliseconds = 70;  // 8.4 s of closing in all: well past the 5 s bound
  driverEnvironment.insert(QStringLiteral("ZV_ENDING_CLOSE_MS"), QString::number(CloseMilliseconds));
  const Ended ended = endHall(Machines);
  EXPECT_EQ(ended.exitCode, std::optional<int>(0)) << ended.errors.toStdString();
  EXPECT_FALSE(ended.errors.contains(QStringLiteral("ending now"))) << ended.errors.toStdString();
  EXPECT_FALSE(ended.errors.contains(QStringLiteral("did not end in time"))) << ended.errors.toStdString();
  EXPECT_FALSE(QFile::exists(lockPath()));
  EXPECT_TRUE(windowStateStored());
  expectEveryLogLoggedOut(Machines);
}

// The records are kept before the windows are torn down: one window whose close holds the main
// thread outside any loop, partway through the teardown, is ended by the watch with 1, and yet
// the window state is stored and every machine's log ends with its "Log-out". The disk is slow
// (the logs' flush outlasts the watch), so a flush left until after the teardown would be lost.
TEST_F(LanEndingFixture, AWindowWhoseCloseHoldsTheMainThreadEndsByTheWatchWithTheRecordsKept) {
  constexpr int Machines = 12;
  constexpr int WriteMilliseconds = 2500;  // 3 rounds of the writers: 7.5 s, past the 5 s watch
  driverEnvironment.insert(QStringLiteral("ZV_ENDING_HOLD_AT"), QStringLiteral("3"));
  driverEnvironment.insert(QStringLiteral("ZV_ENDING_WRITE_MS"), QString::number(WriteMilliseconds));
  const Ended ended = endHall(Machines);
  EXPECT_EQ(ended.exitCode, std::optional<int>(1)) << ended.errors.toStdString();
  EXPECT_TRUE(ended.errors.contains(QStringLiteral("did not end in time"))) << ended.errors.toStdString();
  EXPECT_TRUE(windowStateStored());
  expectEveryLogLoggedOut(Machines);
}

// A flush of the hall's logs on a slow disk that alone outlasts the bound keeps moving with
// each log written: it is not cut short, and the program ends with 0 by its own steps.
TEST_F(LanEndingFixture, AFlushOfTheLogsLongerThanTheBoundEndsWithEveryRecordKept) {
  constexpr int Machines = 12;
  constexpr int WriteMilliseconds = 2500;  // 3 rounds of the writers: 7.5 s, past the 5 s bound
  driverEnvironment.insert(QStringLiteral("ZV_ENDING_WRITE_MS"), QString::number(WriteMilliseconds));
  const Ended ended = endHall(Machines);
  EXPECT_EQ(ended.exitCode, std::optional<int>(0)) << ended.errors.toStdString();
  EXPECT_FALSE(ended.errors.contains(QStringLiteral("ending now"))) << ended.errors.toStdString();
  EXPECT_FALSE(ended.errors.contains(QStringLiteral("did not end in time"))) << ended.errors.toStdString();
  EXPECT_FALSE(QFile::exists(lockPath()));
  EXPECT_TRUE(windowStateStored());
  expectEveryLogLoggedOut(Machines);
}
