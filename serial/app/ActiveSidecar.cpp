#include <QFile>

#include "common/core/SerialSettings.h"
#include "common/services/QtSettingsStore.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/ActiveSidecarStore.h"

int TMainForm::GetZv1Rd() {
  return readInt(settings(), SerialSettings::Zv1Rd, SerialSettings::DefaultZv1Rd);
}

bool TMainForm::SaveActiveSidecar(const SidecarHeader& header) {
  const QString path = ActivePatternPath();
  if (path.isEmpty()) {
    // No pattern window: there is no pattern to store beside, as for a volume without root.
    zorvolink::ShowSidecarStoreFailure(this);
    return false;
  }
  return zorvolink::SaveActiveSidecar(this, QFile::encodeName(path).toStdString(), header, PatternReadContext());
}
