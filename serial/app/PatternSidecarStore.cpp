#include "serial/app/PatternParameterDialogs.h"

#include "serial/app/TMainForm.h"
#include "serial/patterns/ActiveSidecarStore.h"
#include "serial/patterns/TViewForm.h"

// The record takes the dialog's values first and keeps them whatever the store gives.
ParameterStore PatternSidecarStore(TMainForm& main, zorvolink::TViewForm& window) {
  return [&main, &window](QWidget* owner, SidecarDialog, SidecarHeader& record, const SidecarValues& put) {
    put(record);
    SidecarSaveResult result;
    result.outcome =
        zorvolink::SaveActiveSidecar(owner, window.Data().designPath, record, main.PatternReadContext())
            ? SidecarSaveOutcome::Saved
            : SidecarSaveOutcome::WriteFailed;
    return result;
  };
}
