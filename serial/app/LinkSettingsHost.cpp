// The main window's side of the link settings: the port watch around the settings dialogs,
// the link following the stored settings after a dialog's OK, and the dialogs' commands.

#include <QDir>
#include <QLabel>
#include <QTimer>

#include "common/core/SerialSettings.h"
#include "common/formats/ComPortNames.h"
#include "common/services/DataFolder.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/MessageBoxes.h"
#include "serial/app/LinkDialogs.h"
#include "serial/app/SendPortChoice.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"
#include "serial/app/TfrmModeSetting.h"
#include "serial/link/SerialLink.h"
#include "serial/link/UsbLink.h"
#include "serial/link/UsbTransport.h"

namespace S = SerialSettings;

bool TMainForm::IsPortOpen() const { return connection_->isPortOpen(); }

void TMainForm::RestartPortWatch() {
  // Only serial-port links use the COM watch and receive timers; with a USB link nothing is
  // started.
  if (!connection_->usesSerialPort()) return;
  tmComWatch->start();
  // The receive timer is started only when idle, because start() on a running QTimer would restart
  // its interval.
  if (!tmCommReceive->isActive()) tmCommReceive->start();
}

QString TMainForm::portNamesFile() const {
  // With no folder in the options, the port names file is looked for in the data folder.
  const QString folder = options_.portNamesFolder.isEmpty() ? DataFolder::path() : options_.portNamesFolder;
  return QDir(folder).filePath(QString::fromLatin1(ComPortNames::FileName));
}

void TMainForm::wireConnection() {
  // The link hands every complete frame to the dispatcher, in order.
  connection_->setFrameHandler([this](ByteView frame) {
    framesArrived_ = true;
    dispatcher_->dispatch(frame);
  });
  connection_->setLinkEventHandler([this](MachineConnection::LinkEvent event) { UsbLinkEvent(event); });
  // The USB pattern jobs are cleared before they are connected again, so nothing wired to the
  // previous link is kept.
  usbJobs_ = {};
  connectUsbPatternJobs();
}

void TMainForm::adoptConnection(std::unique_ptr<MachineConnection> next, int method) {
  MachineConnection* old = connection_;
  // The handlers are cleared before shutDown, so the old link can no longer report frames or
  // events into this window while it stops.
  old->setFrameHandler({});
  old->setLinkEventHandler({});
  old->shutDown();
  if (ownConnection_) {
    // A link is a QObject whose queued reports may still be waiting: it goes from the event
    // loop.
    if (auto* object = dynamic_cast<QObject*>(ownConnection_.get())) {
      object->disconnect(this);
      // release() comes before deleteLater so the unique_ptr does not delete the object a second
      // time. A link that is not a QObject is instead destroyed by the move assignment below.
      ownConnection_.release();
      object->deleteLater();
    }
  }
  ownConnection_ = std::move(next);
  connection_ = ownConnection_.get();
  commMethod_ = method;
  state_.rs232c = method == S::cmRs232c;
  wireConnection();
  // A serial link stops the USB watch and sync and hides the receive panel; a USB link stops the
  // COM watch and receive timers.
  if (connection_->usesSerialPort()) {
    tmUSBwatch->stop();
    tmSync->stop();
    pnlReceive->hide();
    RestartPortWatch();
  } else {
    tmComWatch->stop();
    tmCommReceive->stop();
  }
  refreshControls();
}

bool TMainForm::StartUsbLink() {
  // With a USB link already in place, an open port is success; otherwise the link's own retry
  // decides.
  if (!connection_->usesSerialPort()) {
    if (connection_->isPortOpen()) return true;
    if (!connection_->retryUsb()) return false;
    UsbLinkStarted();
    return true;
  }
  // From a serial link, a new UsbLink is built. If it fails to start, the current link stays in
  // place and false is returned.
  auto link = std::make_unique<UsbLink>(makeUsbTransport(settings()));
  if (!link->start()) return false;
  adoptConnection(std::move(link), S::cmUsb);
  UsbLinkStarted();
  return true;
}

bool TMainForm::ApplyLinkSettings() {
  const S::SerialLine line = S::readSerialLine(settings());
  if (line.method == S::cmUsb) {
    // The USB link has been started by the dialog before it stored the method.
    if (!connection_->usesSerialPort()) commMethod_ = S::cmUsb;
    state_.rs232c = false;
    refreshControls();
    return false;
  }
  // An existing serial link is retargeted in place rather than replaced.
  if (auto* serial = dynamic_cast<SerialLink*>(connection_)) {
    serial->setLine(line);
    commMethod_ = line.method;
    state_.rs232c = line.method == S::cmRs232c;
    refreshControls();
    return false;
  }
  const bool usbWasUp = !connection_->usesSerialPort() && connection_->isPortOpen();
  adoptConnection(std::make_unique<SerialLink>(line), line.method);
  // This is true only when a USB link that was open has been replaced by a serial one.
  return usbWasUp;
}

void TMainForm::Setting3Click() {
  FreePortForDialog(*this);
  {
    TfrmModeSetting dialog(*this);
    dialog.exec();
  }
  if (!connection_->usesSerialPort()) return;
  RestartPortWatch();
}

void TMainForm::N232setting1Click() {
  // The port dialog applies only to RS-232C; for other methods the command does nothing.
  if (commMethod_ != S::cmRs232c) return;
  FreePortForDialog(*this);
  {
    TcommSettingForm dialog(*this);
    dialog.exec();
  }
  RestartPortWatch();
}

void TMainForm::FollowFirstStartChoice() {
  QtSettingsStore& store = settings();
  const int method = S::readCommMethod(store);
  // A new link is made only when the method changed and a factory is given. If the factory returns
  // none, the old link stays, but commMethod_ still takes the new method below.
  if (method != commMethod_ && options_.makeConnection) {
    if (auto next = options_.makeConnection(store)) adoptConnection(std::move(next), method);
  } else if (auto* serial = dynamic_cast<SerialLink*>(connection_)) {
    serial->setLine(S::readSerialLine(store));
  }
  commMethod_ = method;
  state_.rs232c = method == S::cmRs232c;
}
