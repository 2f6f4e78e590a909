// The Open command of the main window: the "Open design" dialog in the design folder, then the
// chosen pattern opened in the dialog's tape form. The folder the dialog ended in becomes the
// design folder; the program's current directory is never changed.
#include <QFile>

#include "common/core/SerialSettings.h"
#include "common/services/DataFolder.h"
#include "common/services/MountTableVolumes.h"
#include "common/services/QtSettingsStore.h"
#include "serial/app/TMainForm.h"
#include "serial/app/TfrmFileOpen.h"
#include "serial/patterns/PatternFiles.h"

namespace S = SerialSettings;

void TMainForm::PatternOpen1Click() {
  static const MountTableVolumes mountTable;
  QtSettingsStore& store = settings();
  const QString folder = QString::fromStdString(readString(store, S::DesignFolder, "0"));
  TfrmFileOpen::Options dialogOptions;
  dialogOptions.volumes = options_.openVolumes;
  dialogOptions.beep = options_.beep;
  dialogOptions.volumeKinds = options_.volumes ? options_.volumes : &mountTable;
  dialogOptions.dataFolder = DataFolder::path();
  TfrmFileOpen dialog(store, folder, std::move(dialogOptions), this);
  const int result = options_.runOpenDialog ? options_.runOpenDialog(dialog) : dialog.exec();
  if (result == QDialog::Accepted) patterns_->OpenChosenPattern(dialog.ChosenPath(), dialog.GetTapeDialect());
  writeString(store, S::DesignFolder, QFile::encodeName(dialog.Folder()).toStdString());
  store.sync();
}
