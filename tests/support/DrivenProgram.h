#pragma once
// For a program started as it starts, with an operator's steps done by timers once it runs
// (the drivers of the tests that end a running program): the steps, and the word to the test
// that the state it waits for is reached.

#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QTimer>

#include <functional>

namespace driven {

// Writes the file named by ZV_ENDING_READY.
inline void sayReady() {
  QFile ready(QString::fromLocal8Bit(qgetenv("ZV_ENDING_READY")));
  if (ready.open(QIODevice::WriteOnly)) ready.write("ready\n");
}

// Writes `port`, the one the program listens on, to the file named by ZV_ENDING_PORT_FILE;
// the file appears whole (the test reads it as soon as it is there).
inline void sayPort(int port) {
  QSaveFile told(QString::fromLocal8Bit(qgetenv("ZV_ENDING_PORT_FILE")));
  if (!told.open(QIODevice::WriteOnly)) return;
  told.write(QByteArray::number(port) + '\n');
  told.commit();
}

// Runs `step` every 20 ms, from whatever loop runs, until it says it is done.
inline void untilDone(QObject* owner, std::function<bool()> step) {
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
    if (step()) timer->deleteLater();
  });
  timer->start(20);
}

}  // namespace driven
