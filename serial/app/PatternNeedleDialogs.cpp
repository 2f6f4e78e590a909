#include "serial/app/PatternParameterDialogs.h"

#include "serial/app/TMainForm.h"
#include "serial/patterns/TViewForm.h"

// The needle selection and frame-out dialogs of the pattern are not wired yet: nothing opens.
bool ShowPatternNeedleDialog(TMainForm&, zorvolink::TViewForm&) { return false; }

bool ShowPatternFrameOutDialog(TMainForm&, zorvolink::TViewForm&) { return false; }
