#pragma once
// The pause between two tries of a bounded retry on the user-interface thread: a local event
// loop that a one-shot timer ends, so that sockets, timers and windows are served while a file
// another program holds is tried again. The timer is a WaitTimer (StateWait.h): the program's
// is a precise QTimer; tests give one that moves their clock and fires at once.

#include "common/core/BoundedRetry.h"
#include "common/services/StateWait.h"

// A RetryWait that runs the event loop for the pause asked. `timers` defaults to QtWaitTimer.
RetryWait eventLoopRetryWait(StateWait::TimerFactory timers = {});
