// The Send command: the active pattern window's pattern to the machine, over the USB pipes or
// the serial line, by the connection method; in the Multi connection mode the operator first
// picks the machine's port.
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "common/core/SerialSettings.h"
#include "common/services/DataFolder.h"
#include "common/services/MountTableVolumes.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/app/SendPortChoice.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/app/SerialPatternSend.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"
#include "serial/link/SerialLink.h"

namespace {

namespace S = SerialSettings;
using Icon = MessageBoxKind::Icon;

constexpr int NoAnswerState = 255;

}  // namespace

QString TMainForm::ActivePatternPath() const {
  QMdiSubWindow* active = mdiArea->currentSubWindow();
  return active ? active->windowFilePath() : QString();
}

SidecarSearch TMainForm::PatternSidecarSearch() const {
  static const MountTableVolumes mountTable;
  return SidecarSearch::serialProgram(options_.volumes ? options_.volumes : &mountTable,
                                      QFile::encodeName(DataFolder::path()).toStdString());
}

void TMainForm::PatternSendClick() {
  // One send at a time; the command is out of reach while one runs.
  if (serialSend_ || state_.sending) return;
  // Multi mode: Cancel ends the command silently; a port that does not open has been told.
  if (IsMultiConnection() && ChooseSendPort(*this) != PortChoice::Chosen) return;

  const QString path = ActivePatternPath();
  if (mdiArea->subWindowList().isEmpty() || path.isEmpty()) {
    messageBoxKind().showOk(this, Icon::Warning, message(MessageId::STitleInformation), message(MessageId::SNotOpen));
    return;
  }
  if (state_.simpleEdit) {
    messageBoxKind().showOk(this, Icon::Warning, message(MessageId::STitleInformation), serialText("SNowEditing"));
    return;
  }
  if (commMethod_ == S::cmUsb) {
    PatternSendClickUsb(path);
    return;
  }
  // The menus and the tool bar are held until the send ends; a machine error from an earlier
  // send does not count for this one.
  SetSending(true);
  if (!dispatcher_->conditions().frameCheckOpen) clearErrorDuringSend();
  SetMachineState(NoAnswerState);
  SendPatternCom(path, [this](TPatternSendResult result) {
    if (result == psPatternNotFound)
      ShowMessage(this, QString::fromLatin1(SerialProgramTitle), message(MessageId::SPatternNotFound));
    ShowPatternSendResult(this, result, false);
    SetSending(false);
    clearErrorDuringSend();
    emit patternSendFinished(result);
  });
}

void TMainForm::SendPatternCom(const QString& path, std::function<void(TPatternSendResult)> done) {
  keyPressed = false;
  escPressed = false;
  QtSettingsStore& store = settings();
  store.sync();  // the open dialog's "read / write" box may have changed Zv1Wr
  SerialPatternSend::Setup setup;
  setup.link = dynamic_cast<SerialLink*>(connection_);
  setup.send = [this](ByteView block) { return SendToMachineQuiet(commMethod_, block); };
  setup.oneWayMachine = state_.oneWayMachine;
  setup.sidecarsOnSerial = readInt(store, S::Zv1Wr, S::DefaultZv1Wr) == 0;
  setup.sidecarSearch = PatternSidecarSearch();
  setup.machineState = [this] { return GetMachineState(); };
  setup.setMachineState = [this](int state) { SetMachineState(state); };
  setup.errorDuringSend = [this] { return errorDuringSend(); };
  setup.clearErrorDuringSend = [this] { clearErrorDuringSend(); };
  setup.window = this;
  setup.timers = options_.serialSendTimers;
  serialSend_ = new SerialPatternSend(std::move(setup), this);
  // The dispatcher marks the error after it has asked the sends to stop: the mark is read
  // from the event loop.
  connect(dispatcher_, &SerialFrameDispatcher::usbSendStopRequested, serialSend_,
          &SerialPatternSend::machineErrorArrived, Qt::QueuedConnection);
  connect(serialSend_, &SerialPatternSend::finished, this, [this, done](TPatternSendResult result) {
    serialSend_->deleteLater();
    serialSend_ = nullptr;
    keyPressed = false;
    escPressed = false;
    if (done) done(result);
  });
  serialSend_->start(path);
}
