/*
 * Fills MachineWindowParts with two factories. productionDetail opens either the listed-model
 * Tdetail3 or a Tdetail2, chosen by the detailed flag, and logWindow opens a TfrmLogMessage over
 * the window's log. Each host reaches the owner window through a QPointer. The shared settings
 * object supplies the timers, clock, printer and dialogs that tests replace.
 */
#include "lan/wiring/ProductionDetailParts.h"

#include <QPointer>

#include "common/protocol/MachineLog.h"
#include "common/services/DataFolder.h"
#include "lan/link/MachineLink.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/production/Tdetail2.h"
#include "lan/production/TfrmLogMessage.h"
#include "lan/wiring/ListedDetailParts.h"

namespace {

// The file name comes from the window caption and the file kind, and the file is placed in the
// data folder.
std::filesystem::path machineFile(const TMDIChild& owner, MachineFileKind kind) {
  return DataFolder::filePath(QString::fromStdString(machineFileName(owner.Caption().toStdString(), kind)))
      .toStdString();
}

ProductionDetailReceiver* openProductionDetail(TMDIChild* owner) {
  QPointer<TMDIChild> window(owner);
  Tdetail2::Host host;
  host.send = [window](ByteView frame) {
    if (window && window->link()) window->link()->send(frame);
  };
  host.setBatchSize = [window](int size) {
    if (window && window->link()) window->link()->setBatchSize(size);
  };
  host.clearOwnerLog = [window] {
    if (window) window->ClearLog();
  };
  host.folder = DataFolder::path().toStdString();
  const ProductionDetailSettings& settings = productionDetailSettings();
  host.timers = settings.timers;
  host.now = settings.now;
  host.printer = settings.printer;
  host.printerDialogs = settings.printerDialogs;
  host.chooseSaveFile = settings.chooseSaveFile;
  return new Tdetail2(std::move(host), owner);
}

QDialog* openLogWindow(TMDIChild* owner) {
  QPointer<TMDIChild> window(owner);
  TfrmLogMessage::Host host;
  host.logLines = [window] { return window ? window->LogLines() : QStringList(); };
  host.clearOwnerLog = [window] {
    if (window) window->ClearLog();
  };
  // The log file and its backup are named from the caption once, when the dialog opens; they are
  // not recomputed later.
  host.logFile = machineFile(*owner, MachineFileKind::Log);
  host.backupFile = machineFile(*owner, MachineFileKind::LogBackup);
  auto* dialog = new TfrmLogMessage(std::move(host), owner);
  // The dialog re-reads the window's log on each logChanged. Because the dialog is the receiver,
  // the connection ends when the dialog is destroyed.
  QObject::connect(owner, &TMDIChild::logChanged, dialog, &TfrmLogMessage::refresh);
  return dialog;
}

}  // namespace

ProductionDetailSettings& productionDetailSettings() {
  static ProductionDetailSettings settings;
  return settings;
}

void installProductionDetailParts() {
  MachineWindowParts& parts = machineWindowParts();
  parts.productionDetail = [](TMDIChild* owner, bool detailed) -> ProductionDetailReceiver* {
    if (!owner) return nullptr;
    return detailed ? openListedDetail(owner) : openProductionDetail(owner);
  };
  parts.logWindow = [](TMDIChild* owner) -> QDialog* { return owner ? openLogWindow(owner) : nullptr; };
}
