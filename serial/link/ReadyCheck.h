#pragma once
// The machine-ready check both links run: R "RJ" and the wait for the machine's state (at
// most 2 s, at least 0.9 s), the event loop running. Until the answer the operator may go on
// working; after it, to the end of the minimum time, input waits.

#include <chrono>
#include <functional>
#include <memory>

#include "common/services/SessionLink.h"
#include "common/services/StateWait.h"
#include "serial/link/SendResult.h"

struct ReadyCheck {
  static constexpr std::chrono::milliseconds Limit{2000};
  static constexpr std::chrono::milliseconds Minimum{900};
  static constexpr int AwaitedState = 255;

  bool running = false;
  bool holdingInput = false;
  // What the link's sendFrame answered last (the link stores it).
  TSendResult lastSend = srOk;

  // Runs the check on link; a check asked for while one runs (from a handler inside its
  // wait) is refused with srTimeOut.
  TSendResult run(SessionLink& link, const StateWait::Clock& clock, const StateWait::TimerFactory& timers);
};
