/*
 * Builds the serial program's dialog policy from its settings and shows the repeat, adjust and
 * offset dialogs of a pattern window under it. Each dialog gets data built from the window's
 * header, its own cells, the edit marks, the path and the volumes. After OK, the same step
 * repaints and activates the window.
 */
#include "serial/app/PatternParameterDialogs.h"

#include <QLabel>
#include <QLineEdit>

#include <utility>

#include "common/core/SerialSettings.h"
#include "common/core/Settings.h"
#include "common/formats/DesignDialogData.h"
#include "common/formats/DriveKind.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/Messages.h"
#include "common/widgets/params/TRepeatForm.h"
#include "common/widgets/params/TScaleForm.h"
#include "common/widgets/params/TfrmOffset.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/TViewForm.h"

namespace S = SerialSettings;

// Every value is read from `settings` at the time of the call, so a later change to the settings
// needs a new policy.
ParameterDialogPolicy SerialParameterPolicy(SettingsStore& settings, ParameterStore store) {
  ParameterDialogPolicy policy;
  policy.store = std::move(store);
  // Sidecars count as in use only while Zv1Rd, read with its default when absent, equals 0.
  policy.sidecarsInUse = readInt(settings, S::Zv1Rd, S::DefaultZv1Rd) == 0;
  policy.markChangedAlways = true;
  policy.lanCommitRules = false;
  policy.emptyFieldMessage = MessageId::SNoData;
  policy.frameOutEmptyMessage = MessageId::SNoData;
  policy.needleCount = S::readNeedleCount(settings);
  policy.panel16Assigns = false;
  policy.borerEnabled = readBool(settings, S::BorerType, S::DefaultBorerType);
  // Only a pointer to `settings` is kept, so the settings must outlive the policy.
  policy.colourSettings = &settings;
  return policy;
}

namespace {

// This is the same base as the needle dialogs' policy, without their borer box, palette repaint or
// sidecar place.
ParameterDialogPolicy windowPolicy(TMainForm& main, zorvolink::TViewForm& window) {
  return SerialParameterPolicy(main.linkSettings(), PatternSidecarStore(main, window));
}

// The volume layer the dialogs' data carry; zorvolink's store asks its own.
const VolumeInfo& volumesOf(TMainForm& main) { return *main.PatternReadContext().volumes; }

// After OK: the window shows the changed pattern and the main window its indicators.
bool afterDialog(zorvolink::TViewForm& window, bool accepted) {
  // On a cancel, nothing is repainted and false goes back to the launcher, which then leaves the
  // indicators as they are.
  if (!accepted) return false;
  window.DataChanged();
  window.FormActivate();
  return true;
}

}  // namespace

bool ShowPatternRepeatDialog(TMainForm& main, zorvolink::TViewForm& window) {
  DesignViewData& d = window.Data();
  RepeatDialogData data{d.header,          d.cells.repeatUse, d.cells.edited, d.cells.settingsChanged,
                        d.cells.repeatUseWord, d.designPath,  volumesOf(main)};
  return afterDialog(window, showRepeatDialog(&main, data, windowPolicy(main, window)));
}

bool ShowPatternAdjustDialog(TMainForm& main, zorvolink::TViewForm& window) {
  DesignViewData& d = window.Data();
  AdjustDialogData data{d.header,          d.cells.adjustUse, d.cells.edited, d.cells.settingsChanged,
                        d.cells.adjustUseWord, d.designPath,  volumesOf(main)};
  return afterDialog(window, showAdjustDialog(&main, data, windowPolicy(main, window)));
}

bool ShowPatternOffsetDialog(TMainForm& main, zorvolink::TViewForm& window) {
  DesignViewData& d = window.Data();
  OffsetDialogData data{d.header, d.cells.offsetUse, d.cells.edited, d.cells.settingsChanged, d.designPath,
                        volumesOf(main)};
  // The offset dialog is built here rather than through a show helper, so its labels and tooltip
  // can be set before it runs.
  TfrmOffset dialog(&main, data, windowPolicy(main, window));
  // zorvolink's offset dialog labels its edits "X:" and "Y:" and tells what the X edit takes.
  dialog.lbOfsX->setText(QStringLiteral("X:"));
  dialog.lbOfsY->setText(QStringLiteral("Y:"));
  //% "Input X distance"
  dialog.edOfsX->setToolTip(translatedText(QT_TRID_NOOP("TfrmOffset.edOfsX.Hint"), "Input X distance"));
  return afterDialog(window, dialog.exec() == mrOk);
}
