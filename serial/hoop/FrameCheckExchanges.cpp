// The hoop check window's exchanges with the machine: the check timer, the ready check before a
// request, the frame position, "Set" and the cap options the machine reports.
#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/hoop/HoopTexts.h"
#include "serial/hoop/TFrameCheck.h"

namespace {

// A machine reporting this type code gets the SUseMachineFrameCheck notice, and the window closes.
constexpr int FrameCheckModelType = 3;

// Only these type codes get the hoop lists; any other code, or none, gets the SNotAccessible error
// and closes the window.
bool typeWithLists(int type) { return type == 1 || type == 2 || type == 5 || type == 6; }

}  // namespace

void TFrameCheck::armCheckTimer(std::chrono::milliseconds interval) {
  // No timer starts once closing has begun.
  if (closing_) return;
  tmFrameCheck_->start(interval, [this] { tmFrameCheckTimer(); });
}

void TFrameCheck::tmFrameCheckTimer() {
  // Stopped first, so each arming yields one check.
  tmFrameCheck_->stop();
  if (closing_) return;
  const std::optional<int> type = host_.MachineTypeCode();
  if (type == FrameCheckModelType) {
    information("SUseMachineFrameCheck");
    return closeWindow();
  }
  // A position request or Set is awaited: with no reply ever, the receive state is reset and the
  // window closes; after Set with a reply, the pattern is sent and the window closes.
  if (positionReplyAwaited_) {
    positionReplyAwaited_ = false;
    // The question is whether this window ever had its position reply.
    if (!positionReplied_) {
      host_.ResetReceiveState();
      messageBoxKind().showOk(this, MessageBoxKind::Icon::Information, message(MessageId::STitleError),
                              message(MessageId::SNotGetDataTryAgain));
      return closeWindow();
    }
    if (sendPending_) {
      information("SPatDataSend");
      sendPending_ = false;
      host_.PatternSendClick();
      return closeWindow();
    }
  }
  if (machineTypeAwaited_) {
    machineTypeAwaited_ = false;
    if (type && typeWithLists(*type)) {
      SetupHoopLists();
    } else {
      error("SNotAccessible", true);
      return closeWindow();
    }
  }
}

bool TFrameCheck::LinkCheck() {
  // On failure the window is closed, and callers must return without sending.
  if (host_.MachineReadyForCommand(this)) return true;
  closeWindow();
  return false;
}

void TFrameCheck::RequestFramePosition() {
  if (!LinkCheck()) return;
  host_.SendToMachine(remote::buildFramePositionRequest());
  positionReplyAwaited_ = true;
  // If no reply has come by the time PositionCheck runs out, the check closes the window.
  armCheckTimer(PositionCheck);
}

void TFrameCheck::ReceiveFramePosition(const FrameView& frame) {
  if (!receiving_ || closing_) return;
  const auto reply = remote::parseFramePositionReply(frame);
  // Frames that are not a position reply are ignored.
  if (!reply) return;
  // The reply redraws and may ask for a cap height: from the event loop, not inside the
  // dispatch that brought it.
  QTimer::singleShot(0, this, [this, position = *reply] { takeFramePosition(position); });
}

void TFrameCheck::takeFramePosition(const remote::FramePositionReply& reply) {
  // Checked again because the window may have begun closing before the posted call ran.
  if (!receiving_ || closing_) return;
  if (picking_ > 0) {
    // During a pick or edit only the newest reply is held; the end of PickScope posts it again.
    pendingPosition_ = reply;
    return;
  }
  WaitCursor busy;
  state_.p1 = {reply.first.x, reply.first.y};
  state_.p2 = {reply.second.x, reply.second.y};
  positionReplied_ = true;
  // With p1 and p2 set, PickFamily draws the outline from them; the pause then holds back user
  // input before the controls come back.
  PickFamily(state_.family);
  if (closing_) return;
  pauseWithoutInput();
  if (closing_) return;
  if (state_.hoopChosen) EnableMoveControls();
  btnFrameCheckClose->setEnabled(true);
}

void TFrameCheck::takePendingPosition() {
  if (picking_ > 0 || !pendingPosition_) return;
  const remote::FramePositionReply reply = *pendingPosition_;
  pendingPosition_.reset();
  QTimer::singleShot(0, this, [this, reply] { takeFramePosition(reply); });
}

void TFrameCheck::pauseWithoutInput() {
  if (parts_.inputFreePause) return parts_.inputFreePause(PositionPause);
  QEventLoop loop;
  QTimer::singleShot(PositionPause, &loop, &QEventLoop::quit);
  // User input waits until after the pause, while timers and machine frames are still handled.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void TFrameCheck::btnSendMovingDataClick() {
  if (!state_.hoopChosen || closing_) return;
  // The move is taken before the ready check and the notice, since either may close the window.
  const FrameMove move = FrameMoveOf(state_.moves);
  if (!LinkCheck()) return;
  messageBoxKind().showOk(this, MessageBoxKind::Icon::Information, message(MessageId::STitleInformation),
                          message(MessageId::SAtentionMove));
  if (closing_) return;
  host_.SendToMachine(remote::buildFrameMove(move.x, move.y));
  // The sent move is cleared; SendCheck later sends the pattern if a position reply has arrived.
  state_.moves = {};
  showMoveValues();
  sendPending_ = true;
  positionReplyAwaited_ = true;
  armCheckTimer(SendCheck);
}

void TFrameCheck::ReceiveMachineOptions(const FrameView& frame) {
  if (!receiving_ || closing_) return;
  const auto options = remote::parseFrameCheckCapOptions(frame);
  if (!options || !options->capFrame) return;
  // Only cap-frame options that differ from the window's current wideCap or convertCap act.
  if (options->wideCap == parts_.wideCap && options->convertCap == parts_.convertCap) return;
  QTimer::singleShot(0, this, [this, taken = *options] { takeMachineOptions(taken); });
}

void TFrameCheck::takeMachineOptions(const remote::FrameCheckCapOptions&) {
  if (!receiving_ || closing_) return;
  // Receiving stops, so later replies and options are ignored, and the USB link is stopped before
  // the notice.
  receiving_ = false;
  host_.StopUsbLink();
  information("SReTurnOnMachineLink");
}
