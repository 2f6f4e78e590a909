#include "serial/app/SerialPatternSend.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>
#include <climits>

#include "common/protocol/Frames.h"
#include "serial/app/TprogForm.h"
#include "serial/link/SerialLink.h"

SerialPatternSend::SerialPatternSend(Setup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), link_(setup_.link) {
  if (!setup_.timers) setup_.timers = [] { return std::make_unique<QtWaitTimer>(); };
  timer_ = setup_.timers();
  // Taken from the event loop: the link's report has ended by then.
  if (link_) connect(link_, &SerialLink::blockDone, this, &SerialPatternSend::blockDone, Qt::QueuedConnection);
}

SerialPatternSend::~SerialPatternSend() {
  timer_->stop();
  closeProgress();
}

TprogForm* SerialPatternSend::progress() const { return progress_; }

void SerialPatternSend::start(const QString& path) {
  if (stage_ != Stage::Idle) return;
  path_ = path;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  cursorSet_ = true;
  if (setup_.oneWayMachine) {
    // A one-way machine has no state to ask for.
    setup_.setMachineState(0);
    return sendPlan();
  }
  stage_ = Stage::StateCheck;
  switch (setup_.send(toBytes(CommandTemplate::StateRequest))) {
    case srOk:
      timer_->start(StateWait, [this] { stateWaitEnded(); });
      return;
    case srCutOff:
      return finish(psCutOff);
    default:
      return finish(psTimeOut);
  }
}

void SerialPatternSend::stateWaitEnded() {
  const int state = setup_.machineState();
  if (state == BusyState || state == NoAnswerState) return finish(psMachineBusy);
  sendPlan();
}

void SerialPatternSend::sendPlan() {
  // A check that passed on a port that is not open has sent nothing: that is no completed
  // send, and the port is most likely held by another program.
  if (!link_ || !link_->isPortOpen()) return finish(psPortInUse);
  PatternSendSettings settings;
  settings.transport = PatternTransport::Serial;
  settings.twoWayMachine = false;  // the state check is done
  settings.sidecarsOnSerial = setup_.sidecarsOnSerial;
  settings.sidecarSearch = setup_.sidecarSearch;
  PatternPlanOutcome outcome = planPatternSend(QFile::encodeName(path_).toStdString(), settings);
  if (!outcome) return finish(psPatternNotFound);
  plan_ = std::move(outcome.plan);
  // Without a sidecar sent the machine keeps its own settings: the operator is told.
  result_ = plan_.sidecarSent ? psComplete : psSidecarNotSent;
  stage_ = Stage::Blocks;
  handNextBlock();
}

bool SerialPatternSend::linkIdle() const { return !link_ || link_->blocksWaiting() == 0; }

void SerialPatternSend::handNextBlock() {
  if (stage_ != Stage::Blocks || writing_) return;
  if (breakOffDue()) return;
  if (next_ >= plan_.steps.size()) return beginEnding();
  if (next_ == plan_.patternStart && !progress_) showProgress();
  const SendStep& step = plan_.steps[next_];
  if (setup_.send(step.bytes) != srOk) return breakOff(psBreakOff);
  writing_ = true;
  ++next_;
  if (step.kind == SendStepKind::Pattern && progress_) progress_->countSent(static_cast<qint64>(step.bytes.size()));
}

void SerialPatternSend::blockDone(bool whole) {
  if (stage_ != Stage::Blocks) return;
  if (!whole) blockFailed_ = true;
  if (!writing_ || !linkIdle()) return;
  writing_ = false;
  handNextBlock();
}

bool SerialPatternSend::breakOffDue() {
  if (stage_ != Stage::Blocks) return false;
  if (blockFailed_) {
    breakOff(psTimeOut);
    return true;
  }
  if (progress_ && progress_->IsCancelled()) {
    breakOff(psBreakOff);
    return true;
  }
  if (setup_.errorDuringSend()) {
    setup_.clearErrorDuringSend();
    breakOff(psBreakOff);
    return true;
  }
  return false;
}

void SerialPatternSend::machineErrorArrived() { breakOffDue(); }

void SerialPatternSend::breakOff(TPatternSendResult result) {
  result_ = result;
  brokenOff_ = true;
  beginEnding();
}

void SerialPatternSend::beginEnding() {
  stage_ = Stage::Ending;
  timer_->start(EndWait, [this] { endWaitEnded(); });
}

void SerialPatternSend::endWaitEnded() {
  // Every block of a send that was not broken off has been written by now: one that was not
  // written whole is no completed send.
  if (!brokenOff_ && blockFailed_) result_ = psTimeOut;
  finish(result_);
}

void SerialPatternSend::showProgress() {
  progress_ = new TprogForm(setup_.window);
  const qint64 size = static_cast<qint64>(plan_.patternSize);
  progress_->ProgBar->setRange(0, static_cast<int>(std::min<qint64>(size, INT_MAX)));
  progress_->ProgBar->setValue(0);
  progress_->setStep(size / static_cast<qint64>(SerialPieceSize));
  connect(progress_, &TprogForm::cancelRequested, this, [this] { breakOffDue(); });
  if (setup_.window) {
    setup_.window->setWindowOpacity(0.5);
    windowFaded_ = true;
  }
  progress_->show();
  if (cursorSet_) QApplication::changeOverrideCursor(Qt::BusyCursor);
}

void SerialPatternSend::closeProgress() {
  if (progress_) {
    progress_->hide();
    progress_->deleteLater();
    progress_ = nullptr;
  }
  if (windowFaded_ && setup_.window) setup_.window->setWindowOpacity(1.0);
  windowFaded_ = false;
  if (cursorSet_) QApplication::restoreOverrideCursor();
  cursorSet_ = false;
}

void SerialPatternSend::finish(TPatternSendResult result) {
  if (stage_ == Stage::Done) return;
  stage_ = Stage::Done;
  timer_->stop();
  closeProgress();
  // The result is taken from the event loop: the caller shows boxes with it.
  QMetaObject::invokeMethod(this, [this, result] { emit finished(result); }, Qt::QueuedConnection);
}
