// The waits for modal windows where they meet a fault, seen from outside the program that runs
// them (ModalWaitProbe.cpp): a check that fails inside the callback fails its test with that
// check, and a dialog that shows only after its wait gave up fails its test by the wait's
// name; neither leaves a dialog's loop waiting, and the program goes on to its next test.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "tests/support/ProgressWait.h"

namespace {

struct ProbeTest {
  bool failed = false;
  QStringList failures;
};

// Each test of the probe by name, from GoogleTest's JSON report.
std::map<QString, ProbeTest> probeTests(const QString& report) {
  QFile file(report);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::map<QString, ProbeTest> tests;
  for (const QJsonValue suite : QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("testsuites")).toArray())
    for (const QJsonValue test : suite.toObject().value(QStringLiteral("testsuite")).toArray()) {
      ProbeTest& seen = tests[test.toObject().value(QStringLiteral("name")).toString()];
      for (const QJsonValue failure : test.toObject().value(QStringLiteral("failures")).toArray()) {
        seen.failed = true;
        seen.failures << failure.toObject().value(QStringLiteral("failure")).toString();
      }
    }
  return tests;
}

bool anyContains(const QStringList& texts, const char* part) {
  return std::any_of(texts.begin(), texts.end(), [part](const QString& text) { return text.contains(QLatin1String(part)); });
}

TEST(ModalWait, AFaultFailsItsTestAndTheProgramGoesOn) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString report = folder.filePath(QStringLiteral("report.json"));
  QProcess probe;
  probe.setProcessChannelMode(QProcess::MergedChannels);
  QByteArray output;
  QObject::connect(&probe, &QProcess::readyRead, [&] { output += probe.readAll(); });
  probe.start(QStringLiteral(ZV_MODAL_WAIT_PROBE), {QStringLiteral("--gtest_output=json:") + report});
  ASSERT_TRUE(probe.waitForStarted(10000));
  // The probe reports each step as it goes; one that stands still is held in a dialog's loop.
  const bool ended = progresswait::waitWhileProgressing([&] { return probe.state() == QProcess::NotRunning; },
                                                        [&] { return output.size(); }, std::chrono::seconds(20));
  if (!ended) {
    probe.kill();
    probe.waitForFinished(5000);
  }
  ASSERT_TRUE(ended) << "the probe was left waiting:\n" << output.toStdString();
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(probe.exitCode(), 1) << output.toStdString();

  const std::map<QString, ProbeTest> tests = probeTests(report);
  ASSERT_EQ(tests.size(), 3u) << output.toStdString();
  const ProbeTest& failedCheck = tests.at(QStringLiteral("ACheckThatFailsInsideTheCallback"));
  EXPECT_TRUE(failedCheck.failed);
  EXPECT_TRUE(anyContains(failedCheck.failures, "the callback's own check")) << failedCheck.failures.join('\n').toStdString();
  EXPECT_TRUE(anyContains(failedCheck.failures, "closed after the checks on it failed")) << failedCheck.failures.join('\n').toStdString();

  const ProbeTest& late = tests.at(QStringLiteral("ADialogThatShowsAfterItsWaitGaveUp"));
  EXPECT_TRUE(late.failed);
  EXPECT_TRUE(anyContains(late.failures, "no QDialog showed within 0 ms")) << late.failures.join('\n').toStdString();
  EXPECT_TRUE(anyContains(late.failures, "showed after the wait for it had given up")) << late.failures.join('\n').toStdString();
  EXPECT_EQ(late.failures.size(), 2) << late.failures.join('\n').toStdString();

  const ProbeTest& next = tests.at(QStringLiteral("TheNextTestRuns"));
  EXPECT_FALSE(next.failed) << next.failures.join('\n').toStdString();
}

}  // namespace
