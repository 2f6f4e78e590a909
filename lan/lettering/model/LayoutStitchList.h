#pragma once
// The layout's stitch-list conventions, shared by every kind of layout object and by the export:
// a list of 2-byte items where [dx, dy] (each signed in -121..121, y upwards) is a stitch,
// [0x82, 0] makes the next item's move a jump, [0x81, B] [G, R] is a colour change carrying its
// colour (RgbColorChange) and [0x80, 0] ends the object. Walkers take the item after [0x81, ...]
// as the colour's second half and the item after [0x82, 0] as the jump's move.
//
// Lists that come from a plug-in are outside input: they are checked here before the layout
// walks them, and long moves are split here before they reach a list that a writer encodes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "common/formats/StitchList.h"
#include "common/formats/StitchRecord.h"
#include "common/formats/ThreadPalette.h"

namespace LayoutStitches {

// What a list from a reader must begin with.
enum class Opening {
  Any,           // a bank pattern or character run may start with a stitch
  ColourChange,  // the design plug-ins promise a list that opens with the object's colour
};

// True when `items` is a layout list: every move has both bytes within -121..121, every
// [0x81, ...] has its second half, every [0x82, ...] is followed by a move, the list opens as
// `opening` asks (an empty list does not open with a colour change), and the positions the
// moves lead to, their extents and the record count all fit in 32 bits.
bool IsLayoutList(std::span<const StitchRecord> items, Opening opening);

// Appends one move (dx, dy in layout orientation, y downwards) as stitches, written with y
// negated. A move within 121 on both axes is one item; a longer one is cut into n + 1 equal
// pieces, n = max(|dx|, |dy|) / 121, each truncated toward zero, and the rest, appended even
// when it is [0, 0]. A rest still beyond 121 (moves over 121 * 122 units) is cut again the same
// way, so that every item stored lies within -121..121 and the items add up to the move.
void AppendStitchSplit(StitchList& out, std::int64_t dx, std::int64_t dy);
// The same with [0x82, 0] before every item.
void AppendJumpSplit(StitchList& out, std::int64_t dx, std::int64_t dy);

// The index of the first item of the first colour change ([0x81, B] with its [G, R] after it),
// found by walking the list as the conventions say; nothing when there is none.
std::optional<std::size_t> FirstColourChange(std::span<const StitchRecord> items);
// R + 256 G + 65536 B of the colour change whose first item is at `index`.
ColorRef ColourAt(std::span<const StitchRecord> items, std::size_t index);
// Rewrites the colour change whose first item is at `index` as [0x81, B] [G, R] of `colour`;
// false (nothing changed) when `index` holds no whole colour change.
bool WriteColour(StitchList& list, std::size_t index, ColorRef colour);

}  // namespace LayoutStitches
