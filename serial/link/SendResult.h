#pragma once
// What a send to the machine gives back at once: the bytes are queued (srOk) or refused.

#include "common/core/Bytes.h"

#include <functional>

enum TSendResult : int {
  srOk = 0,
  srCutOff = 1,       // never produced; callers still test it
  srTimeOut = 2,      // refused: block too large, bad method or no writer
  srUsbNotReady = 3,  // the USB write side is closed
};

// How frame handlers send a reply frame without knowing the transport.
using MachineSender = std::function<TSendResult(const Bytes& frame)>;
