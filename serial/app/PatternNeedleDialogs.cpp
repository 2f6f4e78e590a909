/*
 * Shows the needle-selection and frame-out dialogs for a pattern window. Each dialog's data is
 * built from the window's stitches, colours, header, cells and path, and it runs under the serial
 * policy extended with a borer box, a repaint when the palette is left, and a sidecar place. After
 * OK, the window is repainted and activated again.
 */
#include "common/formats/DesignDialogData.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/params/TfrmFrmout.h"
#include "common/widgets/params/TneedleForm.h"
#include "serial/app/PatternParameterDialogs.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/TViewForm.h"

namespace {

// The serial policy with what only the needle and frame-out dialogs ask: the borer box, the
// pattern window repainted as soon as the palette is left, and where the sidecar would go.
ParameterDialogPolicy needlePolicy(TMainForm& main, zorvolink::TViewForm& window) {
  // The store passed in is the window's sidecar store; the lines that follow add only what these
  // two dialogs need.
  ParameterDialogPolicy policy = SerialParameterPolicy(main.linkSettings(), PatternSidecarStore(main, window));
  policy.hasBorerBox = true;
  // The window is captured by reference, so the policy must not be used after the window is gone.
  policy.paletteLeft = [&window] { window.DataChanged(); };
  // The place is worked out only when the dialog asks for it, from the read context as it stands
  // then. When the context has no volumes, a static FixedDrives stands in.
  policy.sidecarPlace = [&main, &window] {
    const DesignReadContext context = main.PatternReadContext();
    static const FixedDrives fixed;
    return SerialSidecarTargetFor(window.Data().designPath, context.volumes ? *context.volumes : fixed,
                                  context.temporaryRoot)
        .place;
  };
  return policy;
}

// This assumes the read context carries volumes; it dereferences them without a check.
const VolumeInfo& volumesOf(TMainForm& main) { return *main.PatternReadContext().volumes; }

}  // namespace

bool ShowPatternNeedleDialog(TMainForm& main, zorvolink::TViewForm& window) {
  DesignViewData& d = window.Data();
  NeedleDialogData data{d.stitches,         d.colorBlocks,      d.needleColors,          d.header,
                        d.needleEntry,      d.colorChangeCount, d.colorChangeList,       d.colorChangeWorkList,
                        d.designInfo,       d.patternInfo,      d.cells.needleUse,       d.cells.edited,
                        d.cells.settingsChanged, d.cells.needleUseWord, 15,              false,
                        d.designPath,       volumesOf(main)};
  TneedleForm dialog(&main, data, needlePolicy(main, window));
  const bool accepted = dialog.exec() == mrOk;
  window.DataChanged();  // the palette may have recoloured it even when cancelled
  // Only OK activates the window again; a cancel leaves it at the repaint above.
  if (accepted) window.FormActivate();
  return accepted;
}

bool ShowPatternFrameOutDialog(TMainForm& main, zorvolink::TViewForm& window) {
  DesignViewData& d = window.Data();
  FrameOutDialogData data{d.stitches,        d.colorBlocks,      d.needleColors,     d.header,
                          d.needleEntry,     d.colorChangeCount, d.colorChangeList,  d.colorChangeWorkList,
                          d.designInfo,      d.patternInfo,      d.cells.frameOutUse, d.cells.edited,
                          d.cells.settingsChanged, d.designPath, volumesOf(main)};
  // Unlike the needle dialog, a frame-out that is not accepted returns before any repaint.
  if (!showFrameOut(&main, data, needlePolicy(main, window))) return false;
  window.DataChanged();
  window.FormActivate();
  return true;
}
