// The launchers of the five parameter dialogs of the active pattern, the set-up after every
// open and the indicator column they keep up to date. The indicators come from the pattern's
// record (the serial indicator rule), never from dialogs created hidden for the purpose.
#include <QLabel>
#include <QMdiArea>
#include <QPointer>

#include "common/formats/DesignDialogData.h"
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
  // The window's document has set up its cells as after a read (cursor, search method, marks,
  // scale, adjust, undo copy and needle-table backup); what the main window shows follows.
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
  const bool ok = dialog ? dialog(*this, *window) : false;
  // The window may have closed while the dialog ran (the program ending).
  if (!guard || !ok) return;
  UpdatePatternIndicators();
  if (repaint) window->DataChanged();
}

void TMainForm::sNeedleClick() { launchParameterDialog(options_.parameterDialogs.needle, true, true); }

void TMainForm::sScaleClick() { launchParameterDialog(options_.parameterDialogs.adjust, false, true); }

void TMainForm::sRepeatClick() { launchParameterDialog(options_.parameterDialogs.repeat, false, false); }

void TMainForm::sFrameoutClick() { launchParameterDialog(options_.parameterDialogs.frameOut, true, true); }

void TMainForm::sOffsetClick() { launchParameterDialog(options_.parameterDialogs.offset, false, false); }
