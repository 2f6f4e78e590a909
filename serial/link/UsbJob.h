#pragma once
// How a pattern job of the USB link ended. Reported once per job, on the main thread.

#include <QMetaType>

enum class UsbJobResult {
  Complete,     // every piece was written whole
  WriteFailed,  // a write failed or the link went down: the write side is closed
  BrokenOff,    // the machine reported an error: stopped after the piece being written
  Cancelled,    // the operator cancelled: stopped after the piece being written
};

Q_DECLARE_METATYPE(UsbJobResult)
