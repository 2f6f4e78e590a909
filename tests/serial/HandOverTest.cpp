// Patterns handed over to a running main window offscreen, with its pattern windows over real
// files and its hand-over timer running: by the settings directly, and by second starts of
// zorvolink, twenty at once (a file manager opening twenty selected patterns), in rounds. Every
// hand-over is taken once, every pattern opens once, and no box waits for an operator.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "common/formats/TapeEncoder.h"
#include "serial/patterns/PatternWindows.h"
#include "serial/patterns/TViewForm.h"
#include "tests/serial/app/MainFormFixture.h"

namespace {

using zorvolink::PatternWindows;

// The main window's pattern windows, with the paths handed to them counted.
class CountedPatternWindows final : public PatternFiles {
 public:
  explicit CountedPatternWindows(TMainForm& form)
      : windows(*form.mdiArea, form, [&form] { return form.PatternReadContext(); }) {}
  bool OpenPatternFile(const QString& path) override {
    ++handedOver[path];
    if (ticksDone) takenAfterTicks[path] = *ticksDone;
    return windows.OpenPatternFile(path);
  }
  bool OpenChosenPattern(const QString& path, TapeDialect tapeDialect) override {
    return windows.OpenChosenPattern(path, tapeDialect);
  }
  void OpenDroppedFiles(const QStringList& paths) override { windows.OpenDroppedFiles(paths); }
  void DeleteTempSidecars() override { windows.DeleteTempSidecars(); }
  void PatternSavedAs(zorvolink::TViewForm& window, const std::filesystem::path& newPath) override {
    windows.PatternSavedAs(window, newPath);
  }

  PatternWindows windows;
  QHash<QString, int> handedOver;
  // The ticks of the hand-over timer done before the one that took a path last.
  const int* ticksDone = nullptr;
  QHash<QString, int> takenAfterTicks;
};

// Every modal window that comes up is noted and closed at once, so that a box shown by mistake
// fails the test instead of holding it.
class ModalWatch {
 public:
  ModalWatch() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      const auto* box = qobject_cast<QMessageBox*>(modal);
      seen << modal->windowTitle() + QStringLiteral(": ") + (box ? box->text() : modal->objectName());
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    });
    timer_.start();
  }
  QStringList seen;

 private:
  QTimer timer_;
};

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
    options.patterns = nullptr;
    options.makePatterns = [this](TMainForm& form) -> std::unique_ptr<PatternFiles> {
      auto windows = std::make_unique<CountedPatternWindows>(form);
      windows->ticksDone = &ticks;
      counted = windows.get();
      return windows;
    };
    options.runHandOverTimer = true;
  }

  std::unique_ptr<TMainForm> makeRunningForm() {
    auto form = makeForm();
    QObject::connect(form->StartingOpenPattern, &QTimer::timeout, [this] { ++ticks; });
    return form;
  }

  // A small pattern file of its own.
  QString pattern(const QString& name) {
    StitchList list;
    list.Append(StitchRecord::ColourChange(1));
    for (int i = 0; i < 4; ++i) list.Append(StitchRecord::Move(i % 2 ? 20 : -10, 10));
    list.Append(StitchRecord::End());
    const QString path = files.filePath(name);
    EXPECT_TRUE(writeTapeFile(list, TapeDialect::Zorvo, QFile::encodeName(path).toStdString()).ok);
    return path;
  }

  // As a second start writes it.
  void handOver(const QString& path) {
    QSettings file(options.settingsFile, QSettings::IniFormat);
    file.setValue(QStringLiteral("TOOLSETTING/ExportPtn"), path);
    file.setValue(QStringLiteral("TOOLSETTING/IsExportPtn"), QStringLiteral("1"));
  }
  bool waiting() const { return readHandOverNow(options.settingsFile).waiting; }

  std::set<std::filesystem::path> openPatterns() const {
    const auto paths = counted->windows.OpenPatterns().Paths();
    return {paths.begin(), paths.end()};
  }
  static std::filesystem::path key(const QString& path) { return QFile::encodeName(path).toStdString(); }

  zorvolink::TViewForm* windowOf(TMainForm& form, const QString& path) const {
    for (QMdiSubWindow* window : form.mdiArea->subWindowList())
      if (auto* view = qobject_cast<zorvolink::TViewForm*>(window); view && view->windowTitle() == QFileInfo(path).fileName())
        return view;
    return nullptr;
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

  // One round: a second start for each of `handed` at once (a path may come more than once).
  // Each ends with 1, each hand-over is taken once, each pattern opens in one window.
  void round(TMainForm& form, const QStringList& handed, int timeoutMs) {
    const QSet<QString> distinct(handed.begin(), handed.end());
    counted->handedOver.clear();
    std::vector<std::unique_ptr<QProcess>> starts;
    for (const QString& path : handed) starts.push_back(start(path));
    const auto allEnded = [&] {
      for (const auto& process : starts)
        if (process->state() != QProcess::NotRunning) return false;
      return true;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return allEnded() && !waiting(); }, timeoutMs));
    for (const auto& process : starts) {
      EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(process->exitCode(), 1);
    }
    for (const QString& path : distinct)
      EXPECT_EQ(counted->handedOver.value(path), handed.count(path)) << path.toStdString();
    EXPECT_EQ(counted->handedOver.size(), distinct.size());
    std::set<std::filesystem::path> expected;
    for (const QString& path : distinct) expected.insert(key(path));
    EXPECT_EQ(openPatterns(), expected);
    EXPECT_EQ(form.mdiArea->subWindowList().size(), distinct.size());
    form.mdiArea->closeAllSubWindows();
    EXPECT_TRUE(QTest::qWaitFor([&] { return openPatterns().empty(); }, 10000));
  }

  // Twenty patterns named by twenty starts; four of them twice, in place of four others.
  QStringList twentyStarts(const QString& prefix) {
    QStringList handed;
    for (int i = 0; i < 16; ++i) handed << pattern(QStringLiteral("%1P%2.tap").arg(prefix).arg(i, 2, 10, QLatin1Char('0')));
    for (int i = 0; i < 4; ++i) handed.insert(2 * i + 1, handed[2 * i]);
    return handed;
  }

  // This process is the running instance: it holds the program's lock.
  bool holdProgramLock() {
    programLock = std::make_unique<QLockFile>(QDir(runtime).filePath(QStringLiteral("zorvolink.lock")));
    programLock->setStaleLockTime(0);
    return programLock->tryLock(0);
  }

  std::unique_ptr<QTemporaryDir> shared;
  QString runtime;
  QString config;
  QTemporaryDir files;
  CountedPatternWindows* counted = nullptr;
  int ticks = 0;
  std::unique_ptr<QLockFile> programLock;
};

}  // namespace

TEST_F(HandOverTest, APatternHandedOverWhileItsWindowIsOpenComesToTheFrontAndTheNextIsTakenAtTheNextTick) {
  options.handOverInterval = std::chrono::milliseconds(50);
  ModalWatch modal;
  auto form = makeRunningForm();
  const QString a = pattern(QStringLiteral("a.tap"));
  const QString b = pattern(QStringLiteral("b.tap"));
  const QString c = pattern(QStringLiteral("c.tap"));
  for (const QString& path : {a, b}) {
    handOver(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openPatterns().count(key(path)) == 1; }, 10000));
  }
  zorvolink::TViewForm* windowA = windowOf(*form, a);
  ASSERT_NE(windowA, nullptr);
  windowA->showMinimized();
  form->mdiArea->setActiveSubWindow(windowOf(*form, b));
  ASSERT_EQ(form->mdiArea->activeSubWindow(), windowOf(*form, b));
  // Another program's window is in front.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 10000));

  handOver(a);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !waiting(); }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }, 10000));
  EXPECT_EQ(form->mdiArea->activeSubWindow(), windowA);
  EXPECT_FALSE(windowA->isMinimized());
  EXPECT_EQ(form->mdiArea->subWindowList().size(), 2);

  const int handedAt = ticks;
  handOver(c);
  EXPECT_TRUE(QTest::qWaitFor([&] { return openPatterns().count(key(c)) == 1; }, 10000));
  EXPECT_EQ(counted->takenAfterTicks.value(c), handedAt);
  EXPECT_EQ(counted->handedOver.value(a), 2);
  EXPECT_TRUE(modal.seen.isEmpty()) << modal.seen.join(u'\n').toStdString();
}

TEST_F(HandOverTest, APatternThatCannotBeReadIsToldInTheStatusLineAndTheTickGoesOn) {
  options.handOverInterval = std::chrono::milliseconds(50);
  ModalWatch modal;
  auto form = makeRunningForm();
  const QString broken = files.filePath(QStringLiteral("broken.tap"));
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  handOver(broken);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !waiting(); }, 10000));
  EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Pattern is not found! ") + broken);
  const QString next = pattern(QStringLiteral("next.tap"));
  handOver(next);
  EXPECT_TRUE(QTest::qWaitFor([&] { return openPatterns().count(key(next)) == 1; }, 10000));
  EXPECT_EQ(form->mdiArea->subWindowList().size(), 1);
  EXPECT_TRUE(modal.seen.isEmpty()) << modal.seen.join(u'\n').toStdString();
}

TEST_F(HandOverTest, TheSameFileHandedOverTwiceInARowOpensOnceAndTheNextStillOpens) {
  ASSERT_TRUE(holdProgramLock());
  options.handOverInterval = std::chrono::milliseconds(100);
  ModalWatch modal;
  auto form = makeRunningForm();
  // Each start ends before the next begins, the window's timer running meanwhile.
  const auto startAndEnd = [&](const QString& path) {
    auto second = start(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(second->exitCode(), 1);
  };
  const QString twice = pattern(QStringLiteral("twice.tap"));
  startAndEnd(twice);
  startAndEnd(twice);
  const QString next = pattern(QStringLiteral("next.tap"));
  startAndEnd(next);
  EXPECT_TRUE(QTest::qWaitFor([&] { return openPatterns().count(key(next)) == 1; }, 10000));
  EXPECT_EQ(counted->handedOver.value(twice), 2);
  EXPECT_EQ(openPatterns(), (std::set<std::filesystem::path>{key(twice), key(next)}));
  EXPECT_TRUE(modal.seen.isEmpty()) << modal.seen.join(u'\n').toStdString();
}

TEST_F(HandOverTest, RoundsOfTwentySecondStartsAtOnceOpenEveryPatternOnce) {
  ASSERT_TRUE(holdProgramLock());
  options.handOverInterval = std::chrono::milliseconds(100);
  ModalWatch modal;
  auto form = makeRunningForm();
  for (int r = 1; r <= 4; ++r) {
    SCOPED_TRACE(r);
    round(*form, twentyStarts(QStringLiteral("R%1").arg(r)), 60000);
  }
  EXPECT_TRUE(modal.seen.isEmpty()) << modal.seen.join(u'\n').toStdString();
}

TEST_F(HandOverTest, ARoundOfTwentySecondStartsAtTheProgramsOwnTick) {
  ASSERT_TRUE(holdProgramLock());
  ModalWatch modal;
  auto form = makeRunningForm();
  ASSERT_EQ(form->StartingOpenPattern->interval(), 1000);
  round(*form, twentyStarts(QStringLiteral("S")), 90000);
  EXPECT_TRUE(modal.seen.isEmpty()) << modal.seen.join(u'\n').toStdString();
}
