#pragma once
// The whole layout as one design: every line's stitches in one output list, by default started
// and ended at the layout's centre, as the writers take it (the layout's stitch-list
// conventions, LayoutStitchList.h). Also the return jump that brings the pen back.

#include <cstdint>

#include "common/formats/StitchList.h"
#include "lan/lettering/model/Geometry.h"
#include "lan/lettering/model/TEmbLines.h"

namespace LayoutExport {

// The rectangle around every line's bounds; `lines` holds at least one line.
LayoutRect LayoutBounds(const LayoutLines& lines);
// The middle of `bounds`, each coordinate halved toward zero.
LayoutPoint CentreOf(const LayoutRect& bounds);

// Jumps that move the pen by (dx, dy) layout units (y downwards), then one zero stitch. With
// q = max(|dx|, |dy|) / 121 the move is q + 1 equal jumps, each truncated toward zero, and the
// rest as one more jump, written even when it is [0, 0]; a move within 121 is that one jump. A
// rest still beyond 121 (moves over 121 x 122 units) is cut again the same way, so every piece
// lies within -121..121 on both axes and the pieces add up to the move.
void AppendReturnJump(StitchList& list, std::int64_t dx, std::int64_t dy);

// The output list of the whole layout, ended by [0x80, 0]. With `centreStartEnd`: the first
// line's colour, a jump from the layout's centre to the first object, and the return jump to
// the centre at the end. An empty `lines` gives the end record alone.
StitchList BuildOutputList(const LayoutLines& lines, bool centreStartEnd);

}  // namespace LayoutExport
