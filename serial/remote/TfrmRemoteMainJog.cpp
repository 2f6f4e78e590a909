// The remote panel's jog commands, display poll and reply handlers.

#include "serial/remote/TfrmRemoteMain.h"

#include <QToolBar>
#include <QToolButton>

void TfrmRemoteMain::spdNeedleRightClick() {}
void TfrmRemoteMain::spdNeedleLeftClick() {}
void TfrmRemoteMain::spdForward01Click() {}
void TfrmRemoteMain::spdForward10Click() {}
void TfrmRemoteMain::spdBack01Click() {}
void TfrmRemoteMain::spdBack10Click() {}
void TfrmRemoteMain::spdForwardStopClick() {}
void TfrmRemoteMain::spdPositionClick() {}
void TfrmRemoteMain::spdOriginClick() {}
void TfrmRemoteMain::spdTopClick() {}
void TfrmRemoteMain::tbSpeedDispClick() {}
void TfrmRemoteMain::tbStitchesDispClick() {}
void TfrmRemoteMain::tmDisplayTimer() {}
void TfrmRemoteMain::EndPositionReturn() {}
void TfrmRemoteMain::EndOriginReturn() {}

void TfrmRemoteMain::ShowRemotePatternInfo(const FrameView& frame) {
  // The least the panel needs of M "PI" until its handler lands: type, pattern present.
  if (frame.size() < 35) return;
  values_.RemoteReplyReceived = true;
  values_.MachineTypeCode = frame.u8(32).value_or(0);
  values_.CurrentPatternName[0] = frame.u8(9).value_or(0) == 0 ? 0 : static_cast<char>(frame.u8(12).value_or(0));
  spdRemoteClose->setEnabled(true);
  tbRemote->setEnabled(true);
}
void TfrmRemoteMain::ShowSpeedReply(const FrameView&) {}
void TfrmRemoteMain::ShowStitchCountReply(const FrameView&) {}
void TfrmRemoteMain::ShowSpeedAndStitchReply(const FrameView&) {}
void TfrmRemoteMain::ShowNeedleNumberReply(const FrameView&) {}
void TfrmRemoteMain::ShowTopReply(const FrameView&) {}
void TfrmRemoteMain::ReceiveCapModes(const FrameView&) {}
void TfrmRemoteMain::ShowCurrentPatternFromNames(const FrameView&) {}
void TfrmRemoteMain::ShowCurrentPatternFromList(const FrameView&, const std::vector<PatternListEntry>&) {}
