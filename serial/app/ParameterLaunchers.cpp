// The launchers of the five parameter dialogs of the active pattern, the set-up after every
// open and the indicator column they keep up to date. The indicators come from the pattern's
// record (the serial indicator rule), never from dialogs created hidden for the purpose.
#include <QLabel>
#include <QMdiArea>
#include <QPointer>

#include "common/formats/DesignDialogData.h"
#include "serial/app/PatternParameterDialogs.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/TViewForm.h"

void TMainForm::UpdatePatternIndicators() {
  const zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window) return;
  const PatternActivation activation = window->Activation();
  for (std::size_t i = 0; i < indicators.size(); ++i) indicators[i]->setVisible(activation.indicators[i]);
  state_.activeEdited = activation.edited;
}

void TMainForm::SetUpPatternSettings() {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window) return;
  // Cursor, search method, marks, scale, adjust, and the undo copy and needle-table backup of
  // the record as the open left it (the Open command may have given it its default sidecar).
  window->Document().SetUpPatternSettings();
  UpdatePatternIndicators();
  refreshControls();
}

void TMainForm::launchParameterDialog(const Options::ParameterDialog& dialog, bool clearNeedleColours,
                                      bool repaint) {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window || mdiArea->subWindowList().isEmpty()) return;
  DesignViewData& data = window->Data();
  if (clearNeedleColours) {
    data.colorChangeCount = data.patternInfo.colorChanges;
    ClearNeedleColors(data.needleColors);
  }
  const QPointer<zorvolink::TViewForm> guard(window);
  const bool ok = dialog(*this, *window);
  // The window may have closed while the dialog ran (the program ending).
  if (!guard || !ok) return;
  UpdatePatternIndicators();
  if (repaint) window->DataChanged();
}

namespace {

// The dialog a test put in place, else the program's own.
TMainForm::Options::ParameterDialog orOwn(const TMainForm::Options::ParameterDialog& given,
                                          bool (*own)(TMainForm&, zorvolink::TViewForm&)) {
  return given ? given : TMainForm::Options::ParameterDialog(own);
}

}  // namespace

void TMainForm::sNeedleClick() {
  launchParameterDialog(orOwn(options_.parameterDialogs.needle, ShowPatternNeedleDialog), true, true);
}

void TMainForm::sScaleClick() {
  launchParameterDialog(orOwn(options_.parameterDialogs.adjust, ShowPatternAdjustDialog), false, true);
}

void TMainForm::sRepeatClick() {
  launchParameterDialog(orOwn(options_.parameterDialogs.repeat, ShowPatternRepeatDialog), false, false);
}

void TMainForm::sFrameoutClick() {
  launchParameterDialog(orOwn(options_.parameterDialogs.frameOut, ShowPatternFrameOutDialog), true, true);
}

void TMainForm::sOffsetClick() {
  launchParameterDialog(orOwn(options_.parameterDialogs.offset, ShowPatternOffsetDialog), false, false);
}
