// The layout window's pitch button: the pitch dialog, then the new pitch on the current line.

#include "lan/lettering/TfrmArranger.h"

#include <memory>

#include "lan/lettering/TdlgPitch.h"
#include "lan/lettering/model/LayoutPitch.h"

void TfrmArranger::tbtnPitch0Click() {
  auto dialog = std::make_unique<TdlgPitch>(this);
  dialog->Setup(&view.currentPitch, view.rulerUnit, lbPitch);
  const int result = dialogs_.execDialog ? dialogs_.execDialog(*dialog) : dialog->exec();
  if (result == QDialog::Accepted) {
    if (view.rulerUnit == LayoutPitch::UnitInch)
      ShowPitchInch();
    else
      ShowPitchMm();
    // Also after OK on an empty text: the step is recorded although the pitch stays.
    if (currentLine != nullptr) {
      RecordEditAction(eaChangePitch);
      currentLine->SetPitch(view.currentPitch);
      modified = true;
      UpdateRulers();
    }
  }
  dialog.reset();
  Redraw();
}
