// The remote panel's jog commands and its display poll. Each move locks out the jog controls
// that must not be used while it runs (remote::lockOutSet) and gives them back when it is over:
// the needle move at the machine's needle reply, a frame move at "Forward  stop", a return 2 s
// later (tmRemoteMain), the design top at the machine's design-top reply.

#include <QAction>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QToolButton>

#include <array>
#include <chrono>
#include <utility>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/remote/HourGlass.h"
#include "serial/remote/RemotePanelProfiles.h"
#include "serial/remote/TfrmRemoteMain.h"

Q_DECLARE_LOGGING_CATEGORY(lcRemotePanel)

using remote::JogControl;
using remote::JogMove;
using remote::PanelCommand;
using remote::RunningMove;

namespace {

// The running move as the panel keeps it: "F01", "F10", "B01", "B10", or "000" after a stop.
constexpr std::array<std::pair<RunningMove, const char*>, 4> RunningMoveTexts{{
    {RunningMove::Forward1, "F01"},
    {RunningMove::Forward10, "F10"},
    {RunningMove::Back1, "B01"},
    {RunningMove::Back10, "B10"},
}};
constexpr const char* StoppedText = "000";

RunningMove runningMoveOf(const QString& text) {
  for (const auto& [move, name] : RunningMoveTexts)
    if (text == QLatin1String(name)) return move;
  return RunningMove::None;
}

QString runningMoveText(RunningMove move) {
  for (const auto& [each, name] : RunningMoveTexts)
    if (each == move) return QString::fromLatin1(name);
  return QString::fromLatin1(StoppedText);
}

}  // namespace

// ---- lock-out sets ------------------------------------------------------------------------------

void TfrmRemoteMain::setJogControlsEnabled(remote::JogControls controls, bool on) {
  const std::array<std::pair<JogControl, QToolButton*>, 11> buttons{{
      {JogControl::NeedleRight, spdNeedleRight},
      {JogControl::NeedleLeft, spdNeedleLeft},
      {JogControl::Forward10, spdForward10},
      {JogControl::Forward1, spdForward01},
      {JogControl::ForwardStop, spdForwardStop},
      {JogControl::Back1, spdBack01},
      {JogControl::Back10, spdBack10},
      {JogControl::Position, spdPosition},
      {JogControl::Origin, spdOrigin},
      {JogControl::Top, spdTop},
      {JogControl::Close, spdRemoteClose},
  }};
  for (const auto& [control, button] : buttons)
    if (controls.contains(control)) button->setEnabled(on);
  if (controls.contains(JogControl::OperateMode)) tbOperate->setEnabled(on);
  if (controls.contains(JogControl::SpeedMode)) tbGetSpeed->setEnabled(on);
}

void TfrmRemoteMain::lockOut(JogMove move, bool on) {
  remote::JogControls set = remote::lockOutSet(move, {moveMode_, tbFrmMove->isChecked()});
  // A machine type that may not move its frame in move mode never gets its jog buttons back
  // from a reply (the machine may report its needle unasked).
  const auto profile = remoteProfileFor(values_.MachineTypeCode);
  if (on && moveMode_ && profile && !profile->jogInMoveMode) set = set.without(remote::JogButtons);
  setJogControlsEnabled(set, on);
}

// ---- needle bar ---------------------------------------------------------------------------------

void TfrmRemoteMain::spdNeedleRightClick() { moveNeedleBar(+1); }
void TfrmRemoteMain::spdNeedleLeftClick() { moveNeedleBar(-1); }

void TfrmRemoteMain::moveNeedleBar(int direction) {
  HourGlass hourGlass;
  lockOut(JogMove::NeedleMove, false);
  const QPointer<TfrmRemoteMain> alive(this);
  if (!CheckMachineReady()) {
    if (alive) lockOut(JogMove::NeedleMove, true);
    return;
  }
  needleMoved_ = true;
  const remote::NeedleStep step =
      remote::stepNeedle(values_.CurrentNeedleNumber, needleCount_, direction, values_.NeedleMovePending);
  values_.CurrentNeedleNumber = step.number;
  if (!step.send) {
    // At the end of the needles: nothing goes out; the way back and the frame stay usable.
    (direction > 0 ? spdNeedleRight : spdNeedleLeft)->setEnabled(false);
    (direction > 0 ? spdNeedleLeft : spdNeedleRight)->setEnabled(true);
    setJogControlsEnabled(remote::controls({JogControl::Forward1, JogControl::Forward10, JogControl::ForwardStop,
                                            JogControl::Back1, JogControl::Back10, JogControl::Position,
                                            JogControl::Origin, JogControl::Top, JogControl::Close,
                                            JogControl::OperateMode}),
                          true);
    return;
  }
  // The controls stay locked out until the machine reports the needle (ShowNeedleNumberReply).
  SendToMachine(remote::buildPanelCommand(direction > 0 ? PanelCommand::NeedleRight : PanelCommand::NeedleLeft));
  values_.NeedleMovePending = true;
}

// ---- frame moves --------------------------------------------------------------------------------

void TfrmRemoteMain::spdForward01Click() { startFrameMove(RunningMove::Forward1); }
void TfrmRemoteMain::spdForward10Click() { startFrameMove(RunningMove::Forward10); }
void TfrmRemoteMain::spdBack01Click() { startFrameMove(RunningMove::Back1); }
void TfrmRemoteMain::spdBack10Click() { startFrameMove(RunningMove::Back10); }

void TfrmRemoteMain::startFrameMove(RunningMove move) {
  HourGlass hourGlass;
  const auto frameMove = remote::frameMoveOf(move);
  if (!frameMove || !CheckMachineReady()) return;
  // The frame moves until "Forward  stop".
  SendToMachine(remote::buildPanelCommand(frameMove->command));
  runningMove_ = runningMoveText(move);
  lockOut(frameMove->lockOut, false);
}

void TfrmRemoteMain::spdForwardStopClick() {
  // No ready check: the stop goes out whatever the machine is doing.
  SendToMachine(remote::buildPanelCommand(PanelCommand::ForwardStop));
  if (const auto frameMove = remote::frameMoveOf(runningMoveOf(runningMove_))) lockOut(frameMove->lockOut, true);
  runningMove_ = runningMoveText(RunningMove::None);
}

// ---- returns --------------------------------------------------------------------------------------

void TfrmRemoteMain::spdPositionClick() { startReturn(false); }
void TfrmRemoteMain::spdOriginClick() { startReturn(true); }

void TfrmRemoteMain::startReturn(bool origin) {
  HourGlass hourGlass;
  needleMoved_ = false;
  if (!CheckMachineReady()) return;
  //% "Position"
  QString caption = translatedText(QT_TRID_NOOP("SPosition"), "Position");
  if (origin) {
    //% "Origin"
    caption = translatedText(QT_TRID_NOOP("SOrigin"), "Origin");
  }
  const QPointer<TfrmRemoteMain> alive(this);
  const int answer = AskYesNo(this, caption, message(MessageId::SSure));
  if (!alive || answer != mrYes) return;
  SendToMachine(remote::buildPanelCommand(origin ? PanelCommand::OriginReturn : PanelCommand::PositionReturn));
  (origin ? originReturnPending_ : positionReturnPending_) = true;
  lockOut(origin ? JogMove::OriginReturn : JogMove::PositionReturn, false);
  startRemoteTimer(ReturnMilliseconds);
}

void TfrmRemoteMain::EndPositionReturn() { lockOut(JogMove::PositionReturn, true); }
void TfrmRemoteMain::EndOriginReturn() { lockOut(JogMove::OriginReturn, true); }

// ---- design top ---------------------------------------------------------------------------------

void TfrmRemoteMain::spdTopClick() {
  HourGlass hourGlass;
  if (!CheckMachineReady()) return;
  // The set comes back with the machine's design-top reply (ShowTopReply).
  lockOut(JogMove::DesignTop, false);
  designTop_ = !designTop_;
  SendToMachine(remote::buildDesignTopCommand(designTop_));
}

// ---- display poll -------------------------------------------------------------------------------

void TfrmRemoteMain::tbSpeedDispClick() {
  displayKind_ = 0;
  edStitches->setText(QStringLiteral(" "));
  startDisplayPoll();
}

void TfrmRemoteMain::tbStitchesDispClick() {
  displayKind_ = 1;
  edSpeed->setText(QStringLiteral(" "));
  startDisplayPoll();
}

void TfrmRemoteMain::startDisplayPoll() {
  if (displayRunning_) return;
  tmDisplay->start(std::chrono::milliseconds(DisplayPollMilliseconds), [this] { tmDisplayTimer(); });
}

void TfrmRemoteMain::tmDisplayTimer() {
  displayRunning_ = true;
  // No ready check: the poll only asks.
  const PanelCommand request = displayKind_ == 0 ? PanelCommand::SpeedRequest : PanelCommand::StitchCountRequest;
  if (!SendToMachine(remote::buildPanelCommand(request))) {
    tmDisplay->stop();
    displayRunning_ = false;
    const QString refusal = setup_.sendRefusalText ? setup_.sendRefusalText() : QString();
    qCInfo(lcRemotePanel) << "the display poll stopped: its request did not go out";
    if (!refusal.isEmpty()) ShowInformation(this, refusal);
    return;
  }
  tmDisplay->start(std::chrono::milliseconds(DisplayPollMilliseconds), [this] { tmDisplayTimer(); });
}
