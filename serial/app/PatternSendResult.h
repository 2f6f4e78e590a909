#pragma once
// What a pattern send gives back, and the boxes that tell the operator.

#include <QString>

class QWidget;

enum TPatternSendResult : int {
  psComplete = 0,        // USB: the pattern job runs; its end reports
  psPortInUse = 1,
  psSidecarNotSent = 2,
  psCutOff = 3,          // serial: the line is cut off; USB: the pipes are not there
  psTimeOut = 4,
  psBreakOff = 5,
  psMachineBusy = 6,
  psPatternNotFound = 8,  // the pattern could not be read; the send has said so already
};

// The box of the Send command for a result; the USB method shows nothing for psComplete
// (the job reports at its end) nor for values outside 1..6.
void ShowPatternSendResult(QWidget* owner, TPatternSendResult result, bool usb);

// The USB send states its end reports: 0 complete, 2 the sidecar was not written, 3 a write
// failed, 5 broken off, 7 no pattern; the others as the results above.
void PostUsbSendReport(QWidget* owner, int sendState);
