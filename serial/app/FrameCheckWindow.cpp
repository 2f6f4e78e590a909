/*
 * Shows the hoop check window modally over the main window and ties it to the main window's link
 * for as long as it shows. A local host class adapts the main window (its send, ready check, the
 * dispatcher's machine type, the port settings, the USB stop and the pattern send) to the window's
 * host interface. ShowFrameCheckWindow copies the setup's pattern, cap options and user hoops into
 * the window's parts and adds two dispatcher routes that feed position and options replies to the
 * window. It then runs the window, deletes it and clears the dispatcher's wait for the machine
 * type.
 */
#include "serial/app/FrameCheckWindow.h"

#include <QPointer>
#include <QTimer>

#include "common/core/SerialSettings.h"
#include "common/services/QtSettingsStore.h"
#include "serial/app/FrameCheckCommand.h"
#include "serial/app/MachineReady.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"
#include "serial/hoop/FrameCheckHost.h"
#include "serial/hoop/TFrameCheck.h"
#include "serial/link/SerialLink.h"

namespace {

namespace S = SerialSettings;

// The host lives on the stack of ShowFrameCheckWindow and the window holds only a raw pointer to
// it, so the window is deleted there before the host goes out of scope.
class MainWindowFrameCheckHost final : public FrameCheckHost {
 public:
  explicit MainWindowFrameCheckHost(TMainForm& main) : main_(main) {}

  void SendToMachine(ByteView frame) override { main_.SendToMachine(main_.CommMethod(), frame); }
  bool MachineReadyForCommand(QWidget* owner) override {
    // The owner is passed as both the owner and the widget to hold, so it is disabled while the
    // check waits and any refusal is shown over it.
    return ::MachineReadyForCommand(main_.machineReadyCheck(), owner, owner);
  }
  // The flag set here stays set until ShowFrameCheckWindow clears it after the window closes.
  void WaitForMachineType() override { main_.dispatcher()->setFrameCheckWaitsForType(true); }
  std::optional<int> MachineTypeCode() const override { return main_.dispatcher()->machineType(); }
  // A link counts as USB-open only while the method is USB, so RS-232C and USB-COM always give
  // false here.
  bool IsUsbOpen() const override { return main_.CommMethod() == S::cmUsb && main_.connection().isPortOpen(); }
  bool TakePortSettings() override {
    // The serial link opens the port the stored settings name at its next opening (an adapter
    // keeps its own COM number and rate).
    if (auto* serial = dynamic_cast<SerialLink*>(&main_.connection()))
      serial->setLine(S::readSerialLine(main_.linkSettings()));
    // For a link that is not a SerialLink, setLine is skipped and only the current open state is
    // reported.
    return main_.IsPortOpen();
  }
  void ResetReceiveState() override {
    main_.connection().ResetReceiveState();
    main_.connection().ResetUsbReceiveState();
  }
  void StopUsbLink() override {
    main_.tmUSBwatch->stop();
    main_.tmCommReceive->stop();
    main_.connection().StopUsbLink();
  }
  void PatternSendClick() override { main_.PatternSendClick(); }
  DesignReadContext PatternReadContext() override { return main_.PatternReadContext(); }

 private:
  TMainForm& main_;
};

}  // namespace

void ShowFrameCheckWindow(TMainForm& main, const FrameCheckSetup& setup, const FrameCheckWindowParts& parts) {
  MainWindowFrameCheckHost host(main);
  FrameCheckParts windowParts;
  windowParts.host = &host;
  windowParts.pattern = setup.window;
  windowParts.convertCap = setup.convertCap;
  windowParts.wideCap = setup.wideCapMode;
  windowParts.capFrame = setup.capFrame;
  windowParts.userFrames = setup.userFrames;
  windowParts.plainCaption = QString::fromLatin1(SerialProgramTitle);
  windowParts.timers = parts.timers;
  windowParts.inputFreePause = parts.inputFreePause;
  windowParts.askCapHeight = parts.askCapHeight;
  windowParts.runUserDialog = parts.runUserDialog;

  const QPointer<TMainForm> alive(&main);
  auto* window = new TFrameCheck(std::move(windowParts), &main);
  // The guard lets the explicit delete below be skipped when the window is already gone, for
  // example if it was destroyed with its parent during the run.
  const QPointer<TFrameCheck> shown(window);
  SerialFrameDispatcher& dispatcher = *main.dispatcher();
  // Both receivers capture the raw window pointer, so the window must not outlive this call with
  // the routes still in place.
  dispatcher.addReceiver(SerialRoute::FrameCheckPosition, window,
                         [window](const FrameView& frame) { window->ReceiveFramePosition(frame); });
  dispatcher.addReceiver(SerialRoute::FrameCheckOptions, window,
                         [window](const FrameView& frame) { window->ReceiveMachineOptions(frame); });
  // A test's run drives the window without a modal loop; otherwise exec() blocks until it closes.
  if (parts.run) {
    parts.run(*window);
  } else {
    window->exec();
  }
  // The routes end with the window.
  if (shown) delete window;
  // The main window may have closed during the modal run, so the dispatcher is only reached
  // through a still-live form.
  if (alive) main.dispatcher()->setFrameCheckWaitsForType(false);
}

void ShowFrameCheckWindow(TMainForm& main, const FrameCheckSetup& setup) {
  ShowFrameCheckWindow(main, setup, FrameCheckWindowParts{});
}
