// zorvolink ended by SIGTERM, SIGINT and SIGHUP with a changed pattern, and with the save
// question of a changed pattern open: it ends with 0 by its own steps, without asking and
// without writing the pattern or a sidecar, with its window state stored and its lock released;
// so does the end of the desktop session. A window that holds the end in a loop of its own does
// not hold it past the bound, and the steps that keep data still run; one that holds the main
// thread outside any loop is ended by the watch, with the window state stored.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

class SerialEndingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    runtime = folder.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(QDir().mkpath(patternFolder()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_FIXTURES "/formats/zorvo.tap"), patternPath()));
  }

  QString patternFolder() const { return folder.filePath(QStringLiteral("patterns")); }
  QString patternPath() const { return QDir(patternFolder()).filePath(QStringLiteral("zorvo.tap")); }
  QString settingsFile() const { return folder.filePath(QStringLiteral("config/Zorvo/ZorvoLink.ini")); }
  QString lockPath() const { return QDir(runtime).filePath(QStringLiteral("zorvolink.lock")); }
  QString readyPath() const { return folder.filePath(QStringLiteral("ready")); }

  QByteArray patternBytes() const {
    QFile pattern(patternPath());
    return pattern.open(QIODevice::ReadOnly) ? pattern.readAll() : QByteArray();
  }

  // The driven program in `state`, then the signal twice (the second starts nothing again); no
  // signal where the driver ends the session itself.
  std::optional<int> endFrom(const QString& state, int signal, QString& errors, bool sessionEnd = false) {
    QFile::remove(readyPath());
    QFile::remove(settingsFile());
    {
      QSettings stored(settingsFile(), QSettings::IniFormat);
      stored.setValue(QStringLiteral("FROMNOWON/cbFromNowOn"), QStringLiteral("1"));
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZV_ENDING_STATE"), state);
    environment.insert(QStringLiteral("ZV_ENDING_READY"), readyPath());
    if (sessionEnd) environment.insert(QStringLiteral("ZV_ENDING_BY"), QStringLiteral("session"));
    for (auto value = driverEnvironment.cbegin(); value != driverEnvironment.cend(); ++value)
      environment.insert(value.key(), value.value());
    program.setProcessEnvironment(environment);
    QObject::connect(&program, &QProcess::readyReadStandardError, &program,
                     [&] { errors += QString::fromLocal8Bit(program.readAllStandardError()); });
    program.start(QStringLiteral(ZV_ENDING_DRIVER),
                  {QStringLiteral("--data-dir"), folder.filePath(QStringLiteral("data")), patternPath()});
    EXPECT_TRUE(program.waitForStarted(10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(readyPath()); }, 30000)) << errors.toStdString();
    if (!sessionEnd) {
      ::kill(static_cast<pid_t>(program.processId()), signal);
      ::kill(static_cast<pid_t>(program.processId()), signal);
    }
    std::optional<int> exitCode;
    if (program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit)
      exitCode = program.exitCode();
    else
      program.kill();
    program.waitForFinished(5000);
    return exitCode;
  }

  // The ending as it should be, whatever ended it: the window state stored, the lock free, and
  // neither the pattern nor a sidecar written.
  void expectDataKept(const QByteArray& patternBefore) {
    EXPECT_FALSE(QFile::exists(lockPath()));
    QSettings stored(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("WSTATE/mstate")).toString(), QStringLiteral("0"));
    EXPECT_EQ(QDir(patternFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zorvo.tap")});
    EXPECT_EQ(patternBytes(), patternBefore);
  }

  // The temporary sidecar a pattern on a removable volume has in the data folder.
  QString tempSidecarPath() const { return folder.filePath(QStringLiteral("data/zvoftemp300/zorvo.zv1")); }

  QString storedWindowState() const {
    return QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("WSTATE/mstate")).toString();
  }

  QTemporaryDir folder;
  QString runtime;
  QMap<QString, QString> driverEnvironment;
};

}  // namespace

TEST_F(SerialEndingFixture, AChangedPatternAndItsOpenSaveQuestionEndWithoutAskingOnEverySignal) {
  const QByteArray patternBefore = patternBytes();
  for (const char* state : {"pattern-edited", "pattern-question"}) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(state) + " " + std::to_string(signal));
      QString errors;
      EXPECT_EQ(endFrom(QString::fromLatin1(state), signal, errors), std::optional<int>(0)) << errors.toStdString();
      // By its own steps, not cut short by the bound.
      EXPECT_FALSE(errors.contains(QStringLiteral("ending now"))) << errors.toStdString();
      expectDataKept(patternBefore);
    }
  }
}

// The end of the desktop session takes the ending's way: the changed pattern's save question,
// whether it is about to be asked or already open, is answered "No" without being shown.
TEST_F(SerialEndingFixture, TheSessionsEndWithAChangedPatternOrItsQuestionOpenEndsAsASignalDoes) {
  const QByteArray patternBefore = patternBytes();
  for (const char* state : {"pattern-edited", "pattern-question"}) {
    SCOPED_TRACE(state);
    QString errors;
    EXPECT_EQ(endFrom(QString::fromLatin1(state), 0, errors, true), std::optional<int>(0)) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("ending now"))) << errors.toStdString();
    expectDataKept(patternBefore);
  }
}

// A window that refuses to close in a loop of its own: a modal one open when the program is
// told to end, or the pattern's window itself as the teardown closes it. Past the bound the
// steps that keep data run from that loop, and the program ends with 0: the window state is
// stored and the pattern's temporary sidecar (its volume is removable) is gone, though the
// pattern's window never closed.
class SerialEndingRefusingWindow : public SerialEndingFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SerialEndingRefusingWindow, AWindowThatRefusesToCloseInALoopOfItsOwnEndsAtTheBound) {
  const QByteArray patternBefore = patternBytes();
  driverEnvironment.insert(QStringLiteral("ZV_ENDING_REMOVABLE"), QStringLiteral("1"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(tempSidecarPath()).path()));
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_FIXTURES "/formats/zorvo.zv1"), tempSidecarPath()));
  QString errors;
  EXPECT_EQ(endFrom(QString::fromLatin1(GetParam()), SIGTERM, errors), std::optional<int>(0)) << errors.toStdString();
  EXPECT_TRUE(errors.contains(QStringLiteral("ending now"))) << errors.toStdString();
  expectDataKept(patternBefore);
  EXPECT_FALSE(QFile::exists(tempSidecarPath()));
}

INSTANTIATE_TEST_SUITE_P(EveryRefusingWindow, SerialEndingRefusingWindow,
                         ::testing::Values("refusing-window", "close-refusing"), [](const auto& info) {
                           return std::string(info.param) == "refusing-window" ? "AModalWindow" : "ThePatternsWindow";
                         });

// The window state is stored before the pattern windows are torn down: a pattern window whose
// close holds the main thread outside any loop is ended by the watch with 1, and the state is
// stored all the same; the pattern is not written.
TEST_F(SerialEndingFixture, APatternWindowWhoseCloseHoldsTheMainThreadEndsByTheWatchWithTheStateStored) {
  const QByteArray patternBefore = patternBytes();
  QString errors;
  EXPECT_EQ(endFrom(QStringLiteral("close-held"), SIGTERM, errors), std::optional<int>(1)) << errors.toStdString();
  EXPECT_TRUE(errors.contains(QStringLiteral("did not end in time"))) << errors.toStdString();
  EXPECT_EQ(storedWindowState(), QStringLiteral("0"));
  EXPECT_EQ(QDir(patternFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zorvo.tap")});
  EXPECT_EQ(patternBytes(), patternBefore);
}
