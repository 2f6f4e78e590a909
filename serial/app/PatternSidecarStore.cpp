#include "serial/app/PatternParameterDialogs.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/ActiveSidecarStore.h"
#include "serial/patterns/TViewForm.h"

// The program's one sidecar store (SaveActiveSidecar): the values go into the record first and
// stay there whatever the write gives; the record goes where the pattern's volume takes it.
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
