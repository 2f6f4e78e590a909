/*
 * Runs one ready check inside a local event loop. StateWait waits for the link's machine state. An
 * accepted state (0 or 68) that arrives first sets holdingInput, so later turns of the loop leave
 * out user input until the wait's end callback sets ended.
 */
#include "serial/link/ReadyCheck.h"

#include <QEventLoop>

TSendResult ReadyCheck::run(SessionLink& link, const StateWait::Clock& clock, const StateWait::TimerFactory& timers) {
  if (running) return srTimeOut;
  running = true;
  StateWaitSetup setup;
  setup.accepted = {0, 68};
  setup.limit = Limit;
  setup.minimum = Minimum;
  setup.startValue = AwaitedState;

  bool ended = false;
  QEventLoop loop;
  // Reset here so the result reflects only sends made during this wait.
  lastSend = srOk;
  const QMetaObject::Connection accepted =
      QObject::connect(&link, &SessionLink::machineStateChanged, &loop, [&](int state) {
        if (state == 0 || state == 68) {
          holdingInput = true;
          loop.exit();
        }
      });
  StateWait::start(
      &link, setup, nullptr,
      [&](int) {
        ended = true;
        loop.exit();
      },
      clock, timers);
  // A refused send ends the wait at the next turn of the loop.
  while (!ended) loop.exec(holdingInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
  QObject::disconnect(accepted);
  holdingInput = false;
  running = false;
  return lastSend;
}
