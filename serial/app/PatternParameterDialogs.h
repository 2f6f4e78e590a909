#pragma once
// The parameter dialogs of zorvolink's active pattern: repeat, adjust, offset, needle
// selection and frame-out, the shared dialogs under the serial program's policy.
//
// The policy comes from the program's own settings as stored now: sidecars are in use while
// RDSET/Zv1Rd is 0; the needle panels follow NDLSPEC/NdlNumber; "Borer" follows
// BORER/BorerType; the needle colours are NDLCOL/NdlCol1..15 of the same file. Empty edits
// answer "No data" in every dialog, and every OK marks the pattern's settings changed.
//
// Each entry point shows its dialog modally over the main window for `window`'s pattern and,
// after OK, brings the main window's indicators up to date; true when OK closed it.

#include "common/widgets/params/ParameterDialogPolicy.h"

class SettingsStore;
class TMainForm;
namespace zorvolink {
class TViewForm;
}

// The serial policy over `settings` (which outlive the dialog), with `store` run on OK while
// sidecars are in use.
ParameterDialogPolicy SerialParameterPolicy(SettingsStore& settings, ParameterStore store);

// The store of the window's pattern: the values go into the record in memory, whatever the
// write then gives, and the record into the pattern's sidecar.
ParameterStore PatternSidecarStore(TMainForm& main, zorvolink::TViewForm& window);

bool ShowPatternRepeatDialog(TMainForm& main, zorvolink::TViewForm& window);
bool ShowPatternAdjustDialog(TMainForm& main, zorvolink::TViewForm& window);
bool ShowPatternOffsetDialog(TMainForm& main, zorvolink::TViewForm& window);
// PatternNeedleDialogs.cpp
bool ShowPatternNeedleDialog(TMainForm& main, zorvolink::TViewForm& window);
bool ShowPatternFrameOutDialog(TMainForm& main, zorvolink::TViewForm& window);
