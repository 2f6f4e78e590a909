// The pattern send over the machine's USB pipes: the state check, the sidecar as commands,
// the pattern as one job of the link's queue under the progress panel, and the one report at
// the job's end.
#include <QEventLoop>
#include <QFile>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <utility>

#include "common/formats/PatternSendPlan.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"
#include "serial/link/MachineConnection.h"
#include "serial/link/UsbLink.h"

namespace {

constexpr int StateWaitMilliseconds = 800;
constexpr int BusyState = 68;
constexpr int NoAnswerState = 255;

void waitWithEvents(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

void TMainForm::setUsbPatternJobs(UsbPatternJobs jobs) { usbJobs_ = std::move(jobs); }

void TMainForm::connectUsbPatternJobs() {
  auto* link = dynamic_cast<UsbLink*>(connection_);
  if (!link) return;
  setUsbPatternJobs({[link](std::vector<Bytes> pieces) { return link->startPatternJob(std::move(pieces)); },
                     [link] { link->breakPatternJob(); }, [link] { link->cancelPatternJob(); }});
  connect(link, &UsbLink::patternProgress, this, &TMainForm::UsbPatternProgress);
  connect(link, &UsbLink::patternFinished, this, &TMainForm::ReportUsbSendResult);
}

bool TMainForm::tellUsbLossOnce() {
  if (usbSend_.lossTold) return false;
  usbSend_.lossTold = true;
  return true;
}

TPatternSendResult TMainForm::PatternSendClickUsb(const QString& path) {
  // The menus and the tool bar are held until the send ends; a machine error from an earlier
  // send does not count for this one.
  SetSending(true);
  if (!dispatcher_->conditions().frameCheckOpen) clearErrorDuringSend();
  SetMachineState(NoAnswerState);
  const TPatternSendResult result = SendPatternUsb(path);
  if (result == psCutOff && !tellUsbLossOnce()) return result;
  if (result != psComplete) ShowPatternSendResult(this, result, true);
  return result;
}

TPatternSendResult TMainForm::EndUsbSendEarly(TPatternSendResult result) {
  // Nothing runs: the controls come back now, and no report follows.
  pnlProg->hide();
  SetSending(false);
  return result;
}

bool TMainForm::awaitCancelledUsbJob() {
  if (options_.usbJobEndWait) {
    options_.usbJobEndWait(StateWaitMilliseconds);
  } else {
    QEventLoop loop;
    QTimer::singleShot(StateWaitMilliseconds, &loop, &QEventLoop::quit);
    usbJobEndLoop_ = &loop;  // the job's end quits it
    loop.exec();
    usbJobEndLoop_ = nullptr;
  }
  return !usbSend_.jobRunning;
}

TPatternSendResult TMainForm::SendPatternUsb(const QString& path) {
  // One job at a time. A cancelled one may still be finishing the piece it was writing: the
  // new send waits for its end as long as it would wait for the machine's state; a machine
  // that has not taken that piece by then is busy.
  if (usbSend_.jobRunning && !usbSend_.cancelled) return psCutOff;
  if (usbSend_.jobRunning && !awaitCancelledUsbJob()) return EndUsbSendEarly(psMachineBusy);
  SetSending(true);
  usbSend_ = UsbSendState{};
  if (!usbJobs_.start || !connection_->isPortOpen()) return EndUsbSendEarly(psCutOff);

  // The plan reads the pattern and its sidecar first: a pattern that cannot be read sends
  // nothing at all.
  PatternSendSettings settings;
  settings.transport = PatternTransport::Usb;
  settings.twoWayMachine = !state_.oneWayMachine;
  settings.sidecarSearch = PatternSidecarSearch();
  const PatternPlanOutcome outcome = planPatternSend(QFile::encodeName(path).toStdString(), settings);
  if (!outcome) {
    ShowMessage(this, QString::fromLatin1(SerialProgramTitle), message(MessageId::SPatternNotFound));
    return EndUsbSendEarly(psPatternNotFound);
  }
  const PatternSendPlan& plan = outcome.plan;
  const std::size_t patternStep = plan.firstPatternStep();

  // The state check: "RJ", then 0.8 s with the event loop running for the answer.
  if (!settings.twoWayMachine) SetMachineState(0);
  for (std::size_t i = 0; i < patternStep; ++i) {
    const SendStep& step = plan.steps[i];
    if (connection_->send(step.bytes) != srOk) return EndUsbSendEarly(psCutOff);
    if (step.kind != SendStepKind::StateCheck) continue;
    SetMachineState(NoAnswerState);
    if (options_.usbStateWait)
      options_.usbStateWait(StateWaitMilliseconds);
    else
      waitWithEvents(StateWaitMilliseconds);
    // A link lost meanwhile is no busy machine.
    if (!connection_->isPortOpen()) return EndUsbSendEarly(psCutOff);
    const int state = GetMachineState();
    if (state == BusyState || state == NoAnswerState) return EndUsbSendEarly(psMachineBusy);
  }

  usbSend_.sidecarMissed = plan.sidecar.has_value() && !plan.sidecarSent;
  usbSend_.total = static_cast<qint64>(plan.patternSize);
  usbSend_.step = progressStepFor(usbSend_.total);
  // The link may have gone while the commands above were written: then no job starts.
  if (!usbJobs_.start(plan.patternPieces())) return EndUsbSendEarly(psCutOff);
  usbSend_.jobRunning = true;

  ProgBar2->setRange(0, static_cast<int>(std::min<qint64>(usbSend_.total, INT_MAX)));
  ProgBar2->setValue(0);
  pnlProg->show();
  return psComplete;
}

void TMainForm::UsbPatternProgress(qint64 bytesWritten) {
  if (!usbSend_.jobRunning || usbSend_.cancelled) return;
  // The bar moves in steps, by the bytes really written since the last one.
  if (bytesWritten - usbSend_.shown < usbSend_.step && bytesWritten < usbSend_.total) return;
  usbSend_.shown = bytesWritten;
  ProgBar2->setValue(static_cast<int>(std::min<qint64>(bytesWritten, ProgBar2->maximum())));
}

void TMainForm::ReportUsbSendResult(UsbJobResult result) {
  if (!usbSend_.jobRunning) return;
  usbSend_.jobRunning = false;
  pnlProg->hide();
  if (usbSend_.cancelled) {
    // Cancel has given the controls back already; a new send may be waiting for this end.
    if (usbJobEndLoop_) usbJobEndLoop_->quit();
    return;
  }
  int sendState = 0;
  switch (result) {
    case UsbJobResult::Complete: sendState = usbSend_.sidecarMissed ? 2 : 0; break;
    // A failed write is reported as such, whatever became of the sidecar.
    case UsbJobResult::WriteFailed:
      sendState = 3;
      break;
    case UsbJobResult::BrokenOff: sendState = 5; break;
    case UsbJobResult::Cancelled: sendState = 5; break;
  }
  if (errorDuringSend()) sendState = 5;
  clearErrorDuringSend();
  if (sendState != 3 || tellUsbLossOnce()) PostUsbSendReport(this, sendState);
  SetSending(false);
}

void TMainForm::StopUsbPatternSend() {
  // A machine error: the job stops after the piece being written and reports "Break off".
  if (usbSend_.jobRunning && !usbSend_.cancelled && usbJobs_.breakOff) usbJobs_.breakOff();
}

void TMainForm::btnCancelClick() {
  if (!usbSend_.jobRunning || usbSend_.cancelled) return;
  usbSend_.cancelled = true;
  if (usbJobs_.cancel) usbJobs_.cancel();
  pnlProg->hide();
  clearErrorDuringSend();
  SetSending(false);
}
