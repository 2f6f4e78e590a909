#pragma once
// Runs the event loop until a condition holds or a bound in milliseconds passes; the benchmarks
// that drive the link and its windows wait this way.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

template <typename Predicate>
bool runUntil(Predicate done, int milliseconds, int slice = 20) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, slice);
  }
  return true;
}
