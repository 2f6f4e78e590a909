// The remote panel's reply handlers: what the machine reports shows on the panel. Every reply
// is read through the shared decoders, which refuse a frame too short for the fields read; such
// a frame is dropped with a trace line (category zorvo.remote.panel) and changes nothing.

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "common/protocol/MachineStatus.h"
#include "common/protocol/remote/RemoteFrames.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/remote/HourGlass.h"
#include "serial/remote/TfrmRemoteMain.h"

Q_DECLARE_LOGGING_CATEGORY(lcRemotePanel)

using remote::JogMove;

namespace {

void traceDropped(const FrameView& frame, const char* reply) {
  qCInfo(lcRemotePanel).nospace() << "dropped " << reply << ": " << frame.size()
                                  << " bytes, too short for its fields";
}

// The pattern line without its line feed (the edit shows one line).
QString patternLine(const std::string& line) {
  QString text = QString::fromStdString(line);
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

}  // namespace

void TfrmRemoteMain::ShowRemotePatternInfo(const FrameView& frame) {
  const auto status = remote::parsePanelStatus(frame.bytes().data(), frame.size());
  if (!status) return traceDropped(frame, "M \"PI\"");
  HourGlass hourGlass;
  values_.RemoteReplyReceived = true;
  if (status->hasPattern) {
    // Bytes 12 to 20, the name's 8 characters and its NUL: the NUL is forced, whatever came.
    const ByteView name = *frame.slice(12, 8);
    std::copy(name.begin(), name.end(), values_.CurrentPatternName.begin());
    values_.CurrentPatternName[8] = 0;
    edPatternName->setText(patternLine(designLine(status->number, status->name, status->stitches)));
    designTop_ = status->designTop;
  } else {
    values_.CurrentPatternName[0] = 0;
    edPatternName->setText(message(MessageId::SPatternNotFound));
    designTop_ = false;
  }
  ShowTopIndicator(designTop_);
  // Byte 34 other than normal (0) or wide (1) leaves both cap indicators as they are.
  if (!status->capFrame) {
    ShowCapModeIndicators(false, false);
  } else if (status->capMode <= 1) {
    ShowCapModeIndicators(true, status->capMode == 1);
  }
  values_.CurrentNeedleNumber = status->needle;
  redNeedle->setText(QString::number(status->needle));
  values_.MachineTypeCode = status->typeCode;
  ShowConvertCapIndicator(status->convertCap);
  pnlFrmoutIndi->setVisible(false);
  spdRemoteClose->setEnabled(true);
  spdLock->setEnabled(true);
  spdLockOff->setEnabled(true);
  tbRemote->setEnabled(true);
}

void TfrmRemoteMain::ShowSpeedReply(const FrameView& frame) {
  const auto speed = remote::parseSpeedReply(frame.bytes().data(), frame.size());
  if (!speed) return traceDropped(frame, "M \"PX\"");
  edSpeed->setText(QString::number(*speed));
}

void TfrmRemoteMain::ShowStitchCountReply(const FrameView& frame) {
  const auto stitches = remote::parseStitchCountReply(frame.bytes().data(), frame.size());
  if (!stitches) return traceDropped(frame, "M \"PH\"");
  edStitches->setText(QString::number(*stitches));
}

void TfrmRemoteMain::ShowSpeedAndStitchReply(const FrameView& frame) {
  const auto reply = remote::parseSpeedAndStitchReply(frame.bytes().data(), frame.size());
  if (!reply) return traceDropped(frame, "M \"PXX\"");
  edSpeed->setText(QString::number(reply->speed));
  edStitches->setText(QString::number(reply->stitches));
}

void TfrmRemoteMain::ShowNeedleNumberReply(const FrameView& frame) {
  const auto needle = remote::parseNeedleNumberReply(frame.bytes().data(), frame.size());
  if (!needle) return traceDropped(frame, "M \"PL\"");
  // What the machine reports is shown; the panel's own count (CurrentNeedleNumber) stays.
  redNeedle->setText(QString::number(*needle));
  values_.NeedleMovePending = false;
  lockOut(JogMove::NeedleMove, true);
}

void TfrmRemoteMain::ShowTopReply(const FrameView& frame) {
  const auto top = remote::parseDesignTopReply(frame.bytes().data(), frame.size());
  if (!top) return traceDropped(frame, "O \"DT\"");
  ShowTopIndicator(*top == remote::DesignTopState::On);
  lockOut(JogMove::DesignTop, true);
}

void TfrmRemoteMain::ReceiveCapModes(const FrameView& frame) {
  const auto options = remote::parseCreateSettings(frame.bytes().data(), frame.size());
  if (!options) return traceDropped(frame, "M \"RCR\"");
  const remote::CapModes modes = remote::capModesOf(*options);
  values_.capFrame = modes.capFrame;
  values_.convertCap = modes.convertCap;
  values_.wideCap = modes.wideCap;
  ShowCapModeIndicators(values_.capFrame, values_.wideCap);
  ShowConvertCapIndicator(values_.convertCap);
}

void TfrmRemoteMain::ShowCurrentPatternFromNames(const FrameView& frame) {
  const auto names = remote::parsePatternNamesReply(frame.bytes().data(), frame.size());
  if (!names) return traceDropped(frame, "M \"PPN\"");
  if (names->current == 0) {
    // From inside a reply: the box is shown once the reply has been handled.
    PostInformation(this, message(MessageId::SPatternNotFound));
  } else {
    // A number that names no row shows pattern 000, "????????", 0 stitches.
    edPatternName->setText(patternLine(remote::currentPatternLine(names->current, names->entries)));
  }
  spdRemoteClose->setEnabled(true);
}

void TfrmRemoteMain::ShowCurrentPatternFromList(const FrameView& frame, const std::vector<PatternListEntry>& list) {
  const auto current = currentPatternOfPage(frame);
  if (!current) return traceDropped(frame, "M \"PPM\"");
  if (*current == 0) {
    PostInformation(this, message(MessageId::SPatternNotFound));
  } else {
    edPatternName->setText(patternLine(remote::listPatternLine(*current, list)));
  }
  spdRemoteClose->setEnabled(true);
}
