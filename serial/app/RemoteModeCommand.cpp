// "Remote Mode": from pattern mode into the remote panel and back.
//
// In the Multi connection mode the operator first picks the machine's port (Cancel ends the
// command, nothing sent). Then the tool bar and menus are held, the machine state is set to
// 255, a USB link without its write side is refused at once, and the ready check runs. A
// refusal leaves the window in pattern mode with its box. A ready machine is told that the PC
// operates it (M "FC" 0xFF '/' 'Z' 0), the main window hides and the remote panel is shown
// modally, the remote-mode routing on only while it shows. When the panel closes, the window
// comes back in pattern mode, and the tool bar follows the window's state again, so the
// needle-down and dot-size buttons are as they were.
#include <QLoggingCategory>

#include <optional>

#include "common/core/SerialSettings.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/app/MachineReady.h"
#include "serial/app/SendPortChoice.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"
#include "serial/remote/HourGlass.h"

namespace {

Q_LOGGING_CATEGORY(lcRemoteMode, "zorvo.link.remote", QtInfoMsg)

namespace S = SerialSettings;

constexpr int NoAnswerState = 255;

}  // namespace

void TMainForm::tbtnRemoteModeClick() {
  // One at a time; simple edit keeps the window where it is.
  if (state_.remoteModeStarting || state_.simpleEdit) {
    refreshControls();
    return;
  }
  // Multi mode: the machine's port first. Cancel, or a port that did not open (already
  // told), leaves everything as it was, "Remote Mode" up again.
  if (IsMultiConnection() && ChooseSendPort(*this) != PortChoice::Chosen) {
    refreshControls();
    return;
  }

  // The tool bar and the menus are held until the command ends; the hourglass shows until the
  // panel does.
  std::optional<HourGlass> hourglass(std::in_place);
  state_.remoteModeStarting = true;
  refreshControls();
  SetMachineState(NoAnswerState);

  const auto endCommand = [this] {
    state_.remoteModeStarting = false;
    refreshControls();
  };

  // The USB method without its write side: no request goes out.
  if (commMethod_ == S::cmUsb && (connection_->usesSerialPort() || !connection_->isPortOpen())) {
    messageBoxKind().showOk(this, MessageBoxKind::Icon::Information, message(MessageId::STitleError),
                            serialText("SUSBnotReady"));
    ReturnToPatternMode();
    endCommand();
    return;
  }

  const ReadyRefusal refusal = machineReadyCheck().CheckMachineReady();
  if (refusal == ReadyRefusal::Busy) {
    // Pattern mode is back before the box.
    ReturnToPatternMode();
    ShowReadyRefusal(this, refusal);
    endCommand();
    return;
  }
  if (refusal != ReadyRefusal::None) {
    ShowReadyRefusal(this, refusal);
    ReturnToPatternMode();
    endCommand();
    return;
  }

  EnterRemoteModeControls();
  // The panel's own requests report a dead link; a lost frame here is only logged.
  const TSendResult sent = SendToMachine(commMethod_, remote::buildRemoteModeStart());
  if (sent != srOk) qCWarning(lcRemoteMode) << "the remote-mode frame was not sent, result" << sent;
  hide();
  hourglass.reset();
  SetRemoteMode(true);
  if (options_.runRemotePanel) options_.runRemotePanel(*this);
  SetRemoteMode(false);
  // A session that ended meanwhile has closed the window for good.
  if (!closeStepsRun_) show();
  ReturnToPatternMode();
  endCommand();
}
