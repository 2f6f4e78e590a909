#include "serial/app/RemotePanelHost.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "common/core/SerialSettings.h"
#include "common/services/MachineSession.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/app/MachineReady.h"
#include "serial/app/ProductionWindowHost.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/app/TMainForm.h"
#include "serial/remote/RemoteDialogWindows.h"
#include "serial/remote/TfrmRemoteMain.h"

namespace {

RemotePanelParts& parts() {
  static RemotePanelParts own;
  return own;
}

}  // namespace

void setRemotePanelParts(RemotePanelParts own) { parts() = std::move(own); }

void RunRemotePanel(TMainForm& main) {
  // The program's one machine: the link in use is the session's link too (the serial port or
  // the machine's USB pipes).
  auto* link = dynamic_cast<SessionLink*>(&main.connection());
  MachineSession session(link);
  SerialFrameDispatcher* dispatcher = main.dispatcher();
  if (dispatcher) dispatcher->bindRemoteSession(&session);

  RemotePanelSetup setup;
  setup.session = &session;
  setup.timers = parts().timers;
  QPointer<TMainForm> owner(&main);
  TfrmRemoteMain* panelSeen = nullptr;
  if (parts().checkMachineReady) {
    setup.checkMachineReady = parts().checkMachineReady;
  } else {
    // The program's one check and refusal; the panel holds itself disabled meanwhile.
    setup.checkMachineReady = [owner, &panelSeen] {
      return owner && MachineReadyForCommand(owner->machineReadyCheck(), panelSeen);
    };
  }
  setup.resetReceiveState = [owner] {
    if (!owner) return;
    if (owner->connection().usesSerialPort())
      owner->connection().ResetReceiveState();
    else
      owner->connection().ResetUsbReceiveState();
  };
  setup.resumeReceivePoll = [owner] {
    if (owner && !owner->tmCommReceive->isActive()) owner->tmCommReceive->start();
  };
  // A refused send: the serial port not ready is a time-out, the USB link down "not ready".
  setup.sendRefusalText = [owner] {
    if (!owner) return QString();
    return readyRefusalText(owner->connection().usesSerialPort() ? ReadyRefusal::TimeOut : ReadyRefusal::UsbNotReady);
  };
  setup.showSendRefusal = [owner](QWidget* over) {
    if (!owner) return;
    // The serial line's refusal is a time-out (an ERROR box); the USB link's "not ready" shows
    // in the plain box.
    if (owner->connection().usesSerialPort())
      ShowMessage(over, message(MessageId::STitleError), readyRefusalText(ReadyRefusal::TimeOut));
    else
      ShowMessage(over, QApplication::applicationName(), readyRefusalText(ReadyRefusal::UsbNotReady));
  };
  setup.linkCutOffText = readyRefusalText(ReadyRefusal::CutOff);
  // The USB pipes open; the serial line's DSR answer.
  setup.linkUp = [owner] {
    if (!owner) return false;
    return owner->connection().usesSerialPort() ? owner->CheckDsr() : owner->connection().isPortOpen();
  };
  setup.needleCount = SerialSettings::readNeedleCount(main.linkSettings());
  setup.settings = &main.linkSettings();

  auto* panel = new TfrmRemoteMain(std::move(setup), &main);
  panelSeen = panel;
  QPointer<TfrmRemoteMain> alive(panel);
  InstallRemoteDialogWindows(*panel);
  InstallProductionOpener(*panel, main);
  if (parts().built) parts().built(*panel);
  if (parts().run)
    parts().run(*panel);
  else
    panel->exec();
  if (dispatcher) dispatcher->bindRemoteSession(nullptr);
  delete alive.data();
}
