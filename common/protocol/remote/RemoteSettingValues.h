#pragma once
// A machine's offset, adjust and repeat settings as the remote dialogs of both programs hold
// them: the machine's reply taken into the dialog's value model (the same models as the design
// viewer's dialogs, so edits, track bars and arrows behave alike everywhere), and the model put
// into the frame that sets them on the machine.

#include "common/core/Bytes.h"
#include "common/formats/ParameterModels.h"
#include "common/protocol/remote/RemoteFrames.h"

namespace remote {

// An offset beyond ±999.9 mm is clamped.
OffsetValues offsetValuesOf(const OffsetData& reply);
Bytes buildOffsetSet(const OffsetValues& values);

// Scale, angle and width are clamped to their ranges; a conversion code beyond 7 is kept.
AdjustValues adjustValuesOf(const AdjustData& reply);
Bytes buildAdjustSet(const AdjustValues& values);

// Pieces are clamped to 1..30 and spacings to ±999.9 mm; an axis with one piece keeps the
// machine's spacing; the priority stays the reply's number (sent as 'x' for 0, 'y' for 1).
RepeatValues repeatValuesOf(const RepeatData& reply);
Bytes buildRepeatSet(const RepeatValues& values);

}  // namespace remote
