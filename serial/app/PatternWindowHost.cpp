// The main window's side of its pattern windows: what an activated window brings into the
// buttons, indicators and status bar, and the controls after a window has closed.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include "common/core/SerialSettings.h"
#include "common/services/DataFolder.h"
#include "common/services/MountTableVolumes.h"
#include "common/services/QtSettingsStore.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"
#include "serial/patterns/TViewForm.h"

namespace S = SerialSettings;

int TMainForm::PatternWindowCount() const { return static_cast<int>(mdiArea->subWindowList().size()); }

void TMainForm::PatternWindowActivated(const PatternActivation& activation) {
  // With one window the buttons are that window's own; with several they follow the window.
  if (PatternWindowCount() > 1) {
    state_.jumpLinesShown = activation.jumpLine;
    state_.colourBlocksShown = activation.each;
    state_.needleDownShown = activation.needleDown;
    state_.dotSizeShown = activation.dotSize;
  }
  // Each is for the simple edit panel only.
  if (!state_.simpleEdit) state_.eachAndDotSizeAllowed = false;
  for (std::size_t i = 0; i < indicators.size(); ++i) indicators[i]->setVisible(activation.indicators[i]);
  state_.activeEdited = activation.edited;
  refreshControls();
  PatternFigures figures;
  figures.stitches = activation.figures.stitches;
  figures.changes = activation.figures.changes;
  figures.width = activation.figures.width;
  figures.height = activation.figures.height;
  figures.maxX = activation.figures.maxX;
  figures.minX = activation.figures.minX;
  figures.maxY = activation.figures.maxY;
  figures.minY = activation.figures.minY;
  ShowPatternInfo(&figures);
  if (state_.simpleEdit) {
    // The stitch edits are closed to a pattern of the DST family; Save As stays open.
    control(MainControl::tbtnSaveAs)->setEnabled(true);
    SimpleEditWindowActivated(activation.window, activation.readOnly);
  }
}

void TMainForm::ShowSimpleEditInPatternWindows(bool on) {
  for (QMdiSubWindow* window : mdiArea->subWindowList())
    if (auto* pattern = qobject_cast<zorvolink::TViewForm*>(window)) pattern->SetSimpleEditView(on);
}

void TMainForm::CloseSimpleEditPanel() {
  // The panel's Close, with its questions about every edited window.
  btnEditReturnClick();
}

void TMainForm::PatternWindowClosed(bool othersRemain) {
  for (QLabel* indicator : indicators) indicator->setVisible(false);
  UpdateMenusAfterViewClose(othersRemain);
}

std::optional<std::uint32_t> TMainForm::StoredClothColour() const {
  auto fresh = openSettings();
  if (!fresh) return std::nullopt;
  return static_cast<std::uint32_t>(readInt(*fresh, S::BackColor, S::DefaultBackColor)) & 0x00FFFFFFu;
}

void TMainForm::PatternNotOpened(const QString& path) {
  // Long enough to be read; the pattern figures it covers come back after it.
  constexpr int ShownFor = 30000;
  statusBar()->showMessage(serialText("TMainForm.PatternNotFound") + u' ' + QDir::toNativeSeparators(path), ShownFor);
}

DesignReadContext TMainForm::PatternReadContext() {
  // The volume kinds come from the mount table; the switches and needle colours as stored now.
  static const MountTableVolumes mountTable;
  return DesignReadContext::serialProgram(&settings(), options_.volumes ? options_.volumes : &mountTable,
                                          QFile::encodeName(DataFolder::path()).toStdString());
}
