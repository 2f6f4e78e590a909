/*
 * Builds a RetryWait that blocks the caller in a local QEventLoop until a one-shot WaitTimer
 * fires, taking the timer from the given factory or else a QtWaitTimer.
 */
#include "common/services/EventLoopWait.h"

#include <QEventLoop>

RetryWait eventLoopRetryWait(StateWait::TimerFactory timers) {
  return [timers](std::chrono::steady_clock::duration pause) {
    std::unique_ptr<WaitTimer> timer = timers ? timers() : std::make_unique<QtWaitTimer>();
    QEventLoop loop;
    bool fired = false;
    // The pause is rounded up to whole milliseconds and kept at least 1 ms, so a pause of 0 or 300
    // µs still waits 1 ms.
    auto interval = std::chrono::ceil<std::chrono::milliseconds>(pause);
    if (interval < std::chrono::milliseconds(1)) interval = std::chrono::milliseconds(1);
    timer->start(interval, [&] {
      fired = true;
      loop.quit();
    });
    // A timer that fired inside start() has ended the pause already.
    if (!fired) loop.exec();
    timer->stop();
  };
}
