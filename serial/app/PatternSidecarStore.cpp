#include "serial/app/PatternParameterDialogs.h"

#include "common/formats/DefaultSidecar.h"
#include "common/formats/SidecarPath.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/TViewForm.h"

// Beside the pattern, written whole or not at all; the record keeps the new values either way.
ParameterStore PatternSidecarStore(TMainForm&, zorvolink::TViewForm& window) {
  return [&window](QWidget* owner, SidecarDialog, SidecarHeader& record, const SidecarValues& put) {
    put(record);
    SidecarSaveResult result;
    result.sidecar = sidecarPathFor(window.Data().designPath);
    if (WriteSidecarHeader(result.sidecar, record)) {
      result.outcome = SidecarSaveOutcome::Saved;
      return result;
    }
    result.outcome = SidecarSaveOutcome::WriteFailed;
    messageBoxKind().showOk(owner, MessageBoxKind::Icon::Warning, message(MessageId::STitleError),
                            message(MessageId::SMediaNotReady));
    return result;
  };
}
