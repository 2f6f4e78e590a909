// The Frame check and Production commands: both check the machine first (the USB write side,
// then the ready check); the frame check then asks for the machine's options and hands the
// pattern, the cap options and the user hoops to its window.
#include "serial/app/FrameCheckCommand.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QToolBar>

#include "common/core/SerialSettings.h"
#include "common/protocol/Frames.h"
#include "common/services/DataFolder.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"
#include "serial/link/MachineConnection.h"
#include "serial/patterns/TViewForm.h"

namespace {

namespace S = SerialSettings;
using Icon = MessageBoxKind::Icon;

constexpr int NoAnswerState = 255;
constexpr int BusyState = 68;
constexpr int OptionsWaitMilliseconds = 800;

void information(QWidget* owner, const QString& text) {
  messageBoxKind().showOk(owner, Icon::Information, message(MessageId::STitleInformation), text);
}

}  // namespace

bool TMainForm::MachineReadyForWindow() {
  SetMachineState(NoAnswerState);
  if (commMethod_ == S::cmUsb && !connection_->isPortOpen()) {
    // The link's open state is the USB-open flag: closed, it stays closed until its watch
    // finds the device again.
    messageBoxKind().showOk(this, Icon::Information, message(MessageId::STitleError), serialText("SUSBnotReady"));
    return false;
  }
  switch (CheckMachineReady()) {
    case srOk:
      break;
    case srCutOff:
      information(this, serialText("SConnectCutOff"));
      return false;
    case srTimeOut:
      information(this, serialText("STimeOut"));
      return false;
    case srUsbNotReady:
      information(this, serialText("SUSBnotReady"));
      return false;
  }
  const int state = GetMachineState();
  if (state == BusyState || state == NoAnswerState) {
    information(this, message(MessageId::SMachineBusy));
    return false;
  }
  return true;
}

void TMainForm::mFramecheckClick() {
  clearErrorDuringSend();
  WaitCursor waiting;
  tbMode->setEnabled(false);
  const QPointer<TMainForm> alive(this);
  const auto end = [this, alive] {
    if (alive) refreshControls();
  };
  if (!MachineReadyForWindow()) return end();

  // The machine's options: its "RCR" reply within 0.8 s fills the cap options. Without a reply
  // the request ends with the wait, so that a later "RCR" is not taken for the options.
  dispatcher_->setOptionsRequested(true);
  SendToMachine(commMethod_, toBytes(CommandTemplate::CreateSettingsRequest));
  if (options_.optionsWait) {
    options_.optionsWait(OptionsWaitMilliseconds);
  } else {
    QEventLoop loop;
    QTimer::singleShot(OptionsWaitMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (!alive) return;
  dispatcher_->setOptionsRequested(false);

  FrameCheckSetup setup;
  setup.window = ActivePatternWindow();
  const SerialFrameDispatcher::MachineOptions caps = dispatcher_->machineOptions();
  setup.convertCap = caps.byte32;
  setup.wideCapMode = caps.byte33;
  setup.capFrame = caps.byte19;
  setup.userFrames = ReadUserFrames(
      std::filesystem::path(QFile::encodeName(DataFolder::filePath(QString::fromLatin1(UserFrameFileName))).toStdString()));
  // The hoop check window plugs in here, its replies routed while it is open.
  if (options_.frameCheckWindow) {
    dispatcher_->setFrameCheckOpen(true);
    options_.frameCheckWindow(*this, setup);
    if (!alive) return;
    dispatcher_->setFrameCheckOpen(false);
  }
  end();
}

void TMainForm::PRoduct1Click() {
  WaitCursor waiting;
  if (!MachineReadyForWindow()) return;
  // The production window plugs in here, its replies routed while it is shown.
  if (!options_.productionWindow) return;
  const QPointer<TMainForm> alive(this);
  SetProductionShown(true);
  options_.productionWindow(*this);
  if (alive) SetProductionShown(false);
}
