/*
 * Builds the production window's setup from the main window and opens the window in two ways. The
 * setup's callbacks hold the main window through a QPointer, so once it is gone they answer
 * srTimeOut, ReadyRefusal::TimeOut or nothing. Timers, clock, CSV chooser and the show function
 * come from one process-wide ProductionWindowParts that setProductionWindowParts replaces.
 * RunProductionWindow routes ProductionReply frames to the window while it shows;
 * InstallProductionOpener gives the remote panel a factory that parents the window to the panel.
 */
#include "serial/app/ProductionWindowHost.h"

#include <QPointer>

#include "common/services/DataFolder.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/app/TMainForm.h"
#include "serial/app/TfrmProduct.h"
#include "serial/remote/TfrmRemoteMain.h"

namespace {

ProductionWindowParts& parts() {
  // A function-local static: one set for the process, empty until setProductionWindowParts.
  static ProductionWindowParts own;
  return own;
}

void show(TfrmProduct& window) {
  if (parts().run)
    parts().run(window);
  else
    window.exec();
}

}  // namespace

void setProductionWindowParts(ProductionWindowParts own) { parts() = std::move(own); }

ProductWindowSetup productionWindowSetup(TMainForm& main) {
  ProductWindowSetup setup;
  const QPointer<TMainForm> owner(&main);
  setup.send = [owner](ByteView frame) {
    return owner ? owner->SendToMachine(owner->CommMethod(), frame) : srTimeOut;
  };
  setup.checkMachineReady = [owner] {
    return owner ? owner->machineReadyCheck().CheckMachineReady() : ReadyRefusal::TimeOut;
  };
  setup.resetReceiveState = [owner] {
    if (!owner) return;
    // The receive state reset follows the link kind: the serial port's or the USB one.
    if (owner->connection().usesSerialPort())
      owner->connection().ResetReceiveState();
    else
      owner->connection().ResetUsbReceiveState();
  };
  setup.dataFolder = DataFolder::path();
  setup.timers = parts().timers;
  setup.now = parts().now;
  setup.printer = &main.printer();
  setup.printerDialogs = &main.printerDialogs();
  setup.chooseCsvFile = parts().chooseCsvFile;
  return setup;
}

void RunProductionWindow(TMainForm& main) {
  auto* window = new TfrmProduct(productionWindowSetup(main), &main);
  const QPointer<TfrmProduct> alive(window);
  if (SerialFrameDispatcher* dispatcher = main.dispatcher())
    dispatcher->addReceiver(SerialRoute::ProductionReply, window,
                            [window](const FrameView& frame) { window->ReceiveProductionReply(frame); });
  show(*window);
  // Deleted through the QPointer, so a window already destroyed meanwhile gives null and nothing
  // is deleted twice.
  delete alive.data();
}

void InstallProductionOpener(TfrmRemoteMain& panel, TMainForm& main) {
  const QPointer<TMainForm> owner(&main);
  panel.setWindowFactory(RemoteOpener::Production, [owner](TfrmRemoteMain& shownOver) {
    if (!owner) return TfrmRemoteMain::OpenedWindow{};
    auto* window = new TfrmProduct(productionWindowSetup(*owner), &shownOver);
    const QPointer<TfrmProduct> target(window);
    return TfrmRemoteMain::OpenedWindow{window, [target](const FrameView& frame, const std::vector<PatternListEntry>&) {
                                          // The pattern-list argument is ignored; a reply reaches
                                          // the window only while it lives.
                                          if (target) target->ReceiveProductionReply(frame);
                                        }};
  });
}
