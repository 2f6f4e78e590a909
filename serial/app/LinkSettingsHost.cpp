// The main window's side of the link settings: the port watch around the settings dialogs.

#include <QTimer>

#include "serial/app/TMainForm.h"

bool TMainForm::IsPortOpen() const { return connection_->isPortOpen(); }

void TMainForm::RestartPortWatch() {
  if (!connection_->usesSerialPort()) return;
  tmComWatch->start();
  if (!tmCommReceive->isActive()) tmCommReceive->start();
}
