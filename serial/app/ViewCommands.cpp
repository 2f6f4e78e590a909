// The main window's view commands on the active pattern window: the display toggles, the zoom
// buttons and the cloth colour.
#include "serial/app/ViewCommands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "common/core/SerialSettings.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/DesignView.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/PatternEditTexts.h"
#include "serial/patterns/TViewForm.h"

namespace S = SerialSettings;

ZoomClick ZoomInClick(double zoom, int step) {
  if (step > ZoomInLimit) return {zoom, step, false};
  step += 1;
  zoom *= ZoomStepFactor;
  if (step <= ZoomInLimit) {
    step += 1;
    zoom *= ZoomStepFactor;
  }
  return {zoom, step, true};
}

ZoomClick ZoomOutClick(double zoom, int step) {
  if (step < ZoomOutLimit) return {zoom, step, false};
  step -= 1;
  zoom *= 1.0 / ZoomStepFactor;
  if (step >= ZoomOutLimit) {
    step -= 1;
    zoom *= 1.0 / ZoomStepFactor;
  }
  return {zoom, step, true};
}

zorvolink::TViewForm* TMainForm::ActivePatternWindow() const {
  return qobject_cast<zorvolink::TViewForm*>(mdiArea->currentSubWindow());
}

void TMainForm::tbtnJumpLineClick() {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window) return;
  window->SetJumpLineShown(!window->IsJumpLineShown());
  state_.jumpLinesShown = window->IsJumpLineShown();
  refreshControls();
}

void TMainForm::tbtnNdlDownClick() {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window) return;
  window->SetNeedleDownShown(!window->IsNeedleDownShown());
  // The dot size button follows the needle-down points: it is enabled only while they show.
  state_.needleDownShown = window->IsNeedleDownShown();
  refreshControls();
}

void TMainForm::tbtnDotSizeClick() {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window || !state_.needleDownShown) {
    refreshControls();
    return;
  }
  window->SetDotSizeShown(!window->IsDotSizeShown());
  state_.dotSizeShown = window->IsDotSizeShown();
  refreshControls();
}

void TMainForm::tbtnEachClick() {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window) return;
  window->SetColorBlockShown(!window->IsColorBlockShown());
  state_.colourBlocksShown = window->IsColorBlockShown();
  refreshControls();
}

void TMainForm::tbtnZoominClick() {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window) return;
  const ZoomClick click = ZoomInClick(window->GetZoom(), window->GetZoomStep());
  // At the limit only the stitch pointer comes to the front; a new drawing brings it anyway.
  if (!click.moved) return window->View()->ShowPointerMark();
  window->ApplyZoom(click.zoom, click.step);
}

void TMainForm::tbtnZoomoutClick() {
  zorvolink::TViewForm* window = ActivePatternWindow();
  if (!window) return;
  const ZoomClick click = ZoomOutClick(window->GetZoom(), window->GetZoomStep());
  // At the limit only the stitch pointer comes to the front; a new drawing brings it anyway.
  if (!click.moved) return window->View()->ShowPointerMark();
  window->ApplyZoom(click.zoom, click.step);
}

void TMainForm::tbtnBackColorClick() {
  // The dialog works on the stored colour; Cancel puts the one it started with back.
  if (const auto stored = StoredClothColour()) clothColour_ = *stored;
  const std::uint32_t before = clothColour_;
  if (!changeSerialClothColour(this, clothColour_)) {
    clothColour_ = before;
    return;
  }
  clothColour_ &= 0x00FFFFFFu;
  if (QMdiSubWindow* active = mdiArea->currentSubWindow(); active && active->isMaximized()) active->showNormal();
  for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
    auto* window = qobject_cast<zorvolink::TViewForm*>(sub);
    if (!window) continue;
    window->SetClothColor(clothColour_);
    window->DataChanged();
  }
  QtSettingsStore& store = settings();
  writeInt(store, S::BackColor, static_cast<int>(clothColour_));
  store.sync();
}
