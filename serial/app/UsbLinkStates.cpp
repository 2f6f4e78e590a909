// The main window's side of the USB link: the "USB" indicator, the 10 ms tick that colours it
// and the 3 s watch that starts the link again once the device is back.
//
// - Up: the indicator shows; tmSync colours it lime when frames arrived since its last tick,
//   silver otherwise; the watch is off.
// - Down (the machine's end closed, a read or write failed): the indicator is hidden, tmSync
//   stops and the watch runs until the device is back. A failed command write also says
//   "USB is not ready..." once; a failed pattern piece is told by the pattern send's result.
// - Stopped for the rest of the run: no indicator, no tick, no watch.

#include <QLabel>
#include <QTimer>

#include "common/widgets/MessageBoxes.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"

namespace {

constexpr int UsbWatchInterval = 3000;
constexpr int UsbSyncInterval = 10;

}  // namespace

void TMainForm::buildUsbTimers() {
  tmUSBwatch->setInterval(UsbWatchInterval);
  tmSync = new QTimer(this);
  tmSync->setInterval(UsbSyncInterval);
  connect(tmSync, &QTimer::timeout, this, &TMainForm::tmSyncTimer);
  connection_->setLinkEventHandler([this](MachineConnection::LinkEvent event) { UsbLinkEvent(event); });
}

void TMainForm::UsbLinkStarted() {
  tmUSBwatch->stop();
  usbSend_.lossTold = false;
  framesArrived_ = false;
  colourReceiveIndicator(false);
  pnlReceive->show();
  // The serial link has no tick of its own; its connection reports no frames here.
  if (!connection_->usesSerialPort()) tmSync->start();
}

void TMainForm::UsbLinkEvent(MachineConnection::LinkEvent event) {
  tmSync->stop();
  pnlReceive->hide();
  if (event == MachineConnection::LinkEvent::Stopped || closeStepsRun_) {
    tmUSBwatch->stop();
    return;
  }
  tmUSBwatch->start();
  if (event == MachineConnection::LinkEvent::CommandWriteFailed && tellUsbLossOnce())
    ShowInformation(this, serialText("SUSBnotReady"));
}

void TMainForm::tmUSBwatchTimer() {
  if (!connection_->retryUsb()) return;
  UsbLinkStarted();
}

void TMainForm::tmSyncTimer() {
  colourReceiveIndicator(framesArrived_);
  framesArrived_ = false;
}

void TMainForm::colourReceiveIndicator(bool lime) {
  if (receiveLime_ == lime && !pnlReceive->styleSheet().isEmpty()) return;
  receiveLime_ = lime;
  pnlReceive->setStyleSheet(lime ? QStringLiteral("background-color: lime; font-family: Arial; font-weight: bold;")
                                 : QStringLiteral("background-color: silver; font-family: Arial; font-weight: bold;"));
}
