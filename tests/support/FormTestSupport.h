#pragma once
// Helpers for tests of windows: answering modal boxes, waiting for conditions while the
// event loop runs, and language modules made from a few lines of translation source.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "tests/support/ModalWindows.h"

namespace formtest {

// Runs `act` on the next modal `Dialog` once it is shown (polled from the event loop). Returns a
// flag that tells whether it ran. Any other modal window that shows meanwhile is a fault of the
// code under test: it is named as a test failure and closed, so that neither it nor the awaited
// dialog's loop is left waiting, and the wait goes on. Modal windows up before the wait began
// and `notThis` are the background the awaited dialog opens over, and are passed by. With no
// `Dialog` named, `act` runs on whichever modal window shows first.
// A check that fails inside `act` may return from it before it answers the dialog: the dialog
// is then closed, so that the loop that shows it ends and the test goes on to its failure.
// After `timeoutMs` without the dialog the wait fails the test, naming what it waited for; it
// goes on watching, and closes such a dialog that shows later (on a slow run), until the test
// sets up its next wait or ends.
template <typename Dialog = QWidget>
std::shared_ptr<bool> whenModalShows(std::type_identity_t<std::function<void(Dialog*)>> act, int timeoutMs = 10000,
                                     QWidget* notThis = nullptr) {
  auto ran = std::make_shared<bool>(false);
  auto* timer = new QTimer(&modalWaits());
  timer->setInterval(5);
  const QDeadlineTimer deadline(timeoutMs);
  const std::uint64_t wait = ++modalWaitsSetUp();
  auto gaveUp = std::make_shared<bool>(false);
  QList<QPointer<QWidget>> background{QPointer<QWidget>(notThis)};
  if constexpr (!std::is_same_v<Dialog, QWidget>) {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window->isModal() && !qobject_cast<Dialog*>(window)) background << window;
  }
  const auto done = [timer] {
    timer->stop();
    timer->deleteLater();
  };
  QObject::connect(timer, &QTimer::timeout, [done, deadline, wait, gaveUp, timeoutMs, act, ran, background] {
    const char* awaitedName = Dialog::staticMetaObject.className();
    // A wait that gave up leaves the windows to the test's next wait.
    if (*gaveUp && modalWaitsSetUp() != wait) return done();
    QWidget* modal = QApplication::activeModalWidget();
    const bool passed = modal && std::any_of(background.begin(), background.end(),
                                             [modal](const QPointer<QWidget>& known) { return known == modal; });
    if (modal && !passed && modal->isVisible()) {
      auto* awaited = qobject_cast<Dialog*>(modal);
      if (!awaited) {
        ADD_FAILURE() << "waiting for a " << awaitedName << ", another window showed: " << describeWindow(modal);
        closeModal(modal);
        return;
      }
      done();
      if (*gaveUp) {
        ADD_FAILURE() << "the " << awaitedName << " showed after the wait for it had given up, and was closed: "
                      << describeWindow(modal);
        closeModal(modal);
        return;
      }
      *ran = true;
      const int failedBefore = failedChecks();
      const QPointer<QWidget> shown(modal);
      act(awaited);
      if (failedChecks() > failedBefore && shown && shown->isVisible()) {
        ADD_FAILURE() << "closed after the checks on it failed: " << describeWindow(shown);
        closeModal(shown);
      }
    } else if (!*gaveUp && deadline.hasExpired()) {
      *gaveUp = true;
      ADD_FAILURE() << "no " << awaitedName << " showed within " << timeoutMs << " ms";
    }
  });
  timer->start();
  return ran;
}

// Waits, running the event loop, until `condition` holds; false after `timeoutMs`.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
  return QTest::qWaitFor(condition, timeoutMs);
}

// Compiles a translation source into a module file with lrelease; true on success.
inline bool makeModule(const QString& tsText, const QString& tsPath, const QString& modulePath) {
  QFile ts(tsPath);
  if (!ts.open(QIODevice::WriteOnly)) return false;
  ts.write(tsText.toUtf8());
  ts.close();
  QProcess lrelease;
  lrelease.start(QStringLiteral(ZV_LRELEASE),
                 {QStringLiteral("-idbased"), QStringLiteral("-silent"), tsPath, QStringLiteral("-qm"), modulePath});
  return lrelease.waitForFinished(60000) && lrelease.exitCode() == 0 && QFile::exists(modulePath);
}

// Where the data of a module's messages block begins (0 when it has none), found from the
// file layout: 16 bytes of magic number, then blocks of a tag byte and a big-endian 32-bit
// length. The first message's first field follows: a tag byte and its 32-bit length.
template <typename Bytes>
std::size_t messagesBlockData(const Bytes& module) {
  std::size_t position = 16;
  const auto byte = [&module](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(module[at])); };
  while (position + 5 <= static_cast<std::size_t>(module.size())) {
    const std::uint32_t length = byte(position + 1) << 24 | byte(position + 2) << 16 | byte(position + 3) << 8 |
                                 byte(position + 4);
    if (byte(position) == 0x69) return position + 5;
    position += 5 + length;
  }
  return 0;
}

// A translation source in the program's form: id, English source, translation.
struct Translated {
  const char* id;
  const char* source;
  const char* translation;
};
inline QString translationSource(std::initializer_list<Translated> messages) {
  QString text = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n<context>\n<name></name>\n");
  for (const Translated& message : messages) {
    text += QStringLiteral("<message id=\"%1\"><source>%2</source><translation>%3</translation></message>\n")
                .arg(QString::fromUtf8(message.id), QString::fromUtf8(message.source).toHtmlEscaped(),
                     QString::fromUtf8(message.translation).toHtmlEscaped());
  }
  text += QStringLiteral("</context>\n</TS>\n");
  return text;
}

}  // namespace formtest
