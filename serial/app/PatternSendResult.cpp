/*
 * Turns a pattern send's outcome into the operator's message boxes. ShowPatternSendResult shows
 * boxes at once for a TPatternSendResult, choosing some texts by whether the USB method was used.
 * PostUsbSendReport goes through PostMessage for the integer state a USB send reports at its end.
 * Both take their captions from the two helpers below and their texts from message and serialText.
 */
#include "serial/app/PatternSendResult.h"

#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/app/SerialTexts.h"

namespace {

using Icon = MessageBoxKind::Icon;

QString information() { return message(MessageId::STitleInformation); }
QString error() { return message(MessageId::STitleError); }

// Every box shown directly is an OK box with the Information icon, whatever its caption.
void show(QWidget* owner, const QString& caption, const QString& text) {
  messageBoxKind().showOk(owner, Icon::Information, caption, text);
}

}  // namespace

void ShowPatternSendResult(QWidget* owner, TPatternSendResult result, bool usb) {
  switch (result) {
    case psPortInUse:
      show(owner, error(), serialText("SUsedCommPort"));
      return;
    // Two boxes in turn: first the sidecar notice, then the completion box.
    case psSidecarNotSent:
      show(owner, information(), serialText("SNotSendSetting"));
      show(owner, information(), serialText("SComplete"));
      return;
    // The same result reads differently by method: the USB pipes not ready, or the serial
    // connection cut off.
    case psCutOff:
      if (usb)
        show(owner, error(), serialText("SUSBnotReady"));
      else
        show(owner, information(), serialText("SConnectCutOff"));
      return;
    case psTimeOut:
      show(owner, error(), serialText("STimeOut"));
      return;
    case psBreakOff:
      show(owner, information(), serialText("SBreakOff"));
      return;
    case psMachineBusy:
      show(owner, information(), message(MessageId::SMachineBusy));
      return;
    // These two fall through to the completion box below, which psPatternNotFound and any USB send
    // then skip.
    case psComplete:
    case psPatternNotFound:
      break;
  }
  // The USB send reports at its end; a pattern that could not be read has been told already.
  if (!usb && result != psPatternNotFound) show(owner, information(), serialText("SComplete"));
}

void PostUsbSendReport(QWidget* owner, int sendState) {
  // Any state not listed falls to the default completion box; for example, 0 and 8 both post
  // SComplete.
  switch (sendState) {
    case 1:
      PostMessage(owner, Icon::Information, error(), serialText("SUsedCommPort"));
      return;
    case 2:
      PostMessage(owner, Icon::Information, information(), serialText("SNotSendSetting"));
      PostMessage(owner, Icon::Information, information(), serialText("SComplete"));
      return;
    // State 3 is the only report posted with the Error icon.
    case 3:
      PostMessage(owner, Icon::Error, information(), serialText("SUSBnotReady"));
      return;
    case 4:
      PostMessage(owner, Icon::Information, error(), serialText("STimeOut"));
      return;
    case 5:
      PostMessage(owner, Icon::Information, information(), serialText("SBreakOff"));
      return;
    case 6:
      PostMessage(owner, Icon::Information, information(), message(MessageId::SMachineBusy));
      return;
    case 7:
      PostMessage(owner, Icon::Information, information(), message(MessageId::SNotOpen));
      return;
    default:
      PostMessage(owner, Icon::Information, information(), serialText("SComplete"));
      return;
  }
}
