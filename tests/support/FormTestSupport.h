#pragma once
// Helpers for tests of windows: answering modal boxes, waiting for conditions while the
// event loop runs, and language modules made from a few lines of translation source.

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace formtest {

// Runs `act` on the next modal window once it is shown (polled from the event loop; gives
// up after `timeoutMs`). Returns a flag that tells whether it ran.
inline std::shared_ptr<bool> whenModalShows(std::function<void(QWidget*)> act, int timeoutMs = 10000,
                                            QWidget* notThis = nullptr) {
  auto ran = std::make_shared<bool>(false);
  auto* timer = new QTimer;
  timer->setInterval(5);
  const QDeadlineTimer deadline(timeoutMs);
  QPointer<QWidget> excluded(notThis);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, act, ran, excluded] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != excluded && modal->isVisible()) {
      timer->stop();
      timer->deleteLater();
      *ran = true;
      act(modal);
    } else if (deadline.hasExpired()) {
      timer->stop();
      timer->deleteLater();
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
