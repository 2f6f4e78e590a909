#pragma once
// What tests need to see and end the modal windows and posted boxes a test left: shared by
// the window helpers, the box recorder and the end-of-test check of every Qt test.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace formtest {

// What a window shows, for a failure message: its class, caption and the texts of its labels.
inline std::string describeWindow(const QWidget* window) {
  QStringList texts;
  for (const QLabel* label : window->findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts << label->text();
  return QStringLiteral("%1 \"%2\" [%3]")
      .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle(),
           texts.join(QStringLiteral(" | ")))
      .toStdString();
}

// The checks of the running test that have failed so far (none outside a test).
inline int failedChecks() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!test) return 0;
  const ::testing::TestResult& result = *test->result();
  int failed = 0;
  for (int part = 0; part < result.total_part_count(); ++part)
    if (result.GetTestPartResult(part).failed()) ++failed;
  return failed;
}

// Closes a modal window as Esc would, ending the loop that waits for its answer.
inline void closeModal(QWidget* modal) {
  if (auto* dialog = qobject_cast<QDialog*>(modal))
    dialog->reject();
  else
    modal->close();
}

// The parent of every wait for a modal window (whenModalShows): no wait outlives the test that
// set it up, to act on the next test's windows with the last test's references.
inline QObject& modalWaits() {
  static auto* waits = new QObject;
  return *waits;
}
// How many waits for a modal window the program has set up: a wait that gave up leaves the
// windows to the next one.
inline std::uint64_t& modalWaitsSetUp() {
  static std::uint64_t count = 0;
  return count;
}
inline void endModalWaits() {
  const QObjectList waits = modalWaits().children();
  qDeleteAll(waits);
}

// Runs the events posted so far, the shows of posted message boxes and the deletion of closed
// windows among them, for a few rounds: what was posted in reply to them runs too.
inline void runPostedEvents(int rounds = 3) {
  for (int round = 0; round < rounds; ++round) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace formtest
