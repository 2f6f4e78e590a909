#include "serial/app/RemotePanelHost.h"

#include <QPointer>

#include "common/core/SerialSettings.h"
#include "common/services/MachineSession.h"
#include "common/services/QtSettingsStore.h"
#include "serial/app/MachineReady.h"
#include "serial/app/ProductionWindowHost.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/app/TMainForm.h"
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
  // A refused send: the serial port not ready is a time-out, the USB link down "not ready".
  setup.sendRefusalText = [owner] {
    if (!owner) return QString();
    return readyRefusalText(owner->connection().usesSerialPort() ? ReadyRefusal::TimeOut : ReadyRefusal::UsbNotReady);
  };
  setup.needleCount = SerialSettings::readNeedleCount(main.linkSettings());

  auto* panel = new TfrmRemoteMain(std::move(setup), &main);
  panelSeen = panel;
  QPointer<TfrmRemoteMain> alive(panel);
  InstallProductionOpener(*panel, main);
  if (parts().built) parts().built(*panel);
  if (parts().run)
    parts().run(*panel);
  else
    panel->exec();
  if (dispatcher) dispatcher->bindRemoteSession(nullptr);
  delete alive.data();
}
