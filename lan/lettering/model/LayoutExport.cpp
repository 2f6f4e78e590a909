// The layout as one output list: the lines' stitches one after the other, framed by the jump
// from and back to the layout's centre when the design is to start and end there.
#include "lan/lettering/model/LayoutExport.h"

#include <algorithm>

#include "common/formats/RgbColorChange.h"
#include "common/formats/StitchRecord.h"

namespace LayoutExport {

LayoutRect LayoutBounds(const LayoutLines& lines) {
  LayoutRect bounds = lines.front()->GetBounds();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const LayoutRect b = lines[i]->GetBounds();
    bounds.left = std::min(bounds.left, b.left);
    bounds.top = std::min(bounds.top, b.top);
    bounds.right = std::max(bounds.right, b.right);
    bounds.bottom = std::max(bounds.bottom, b.bottom);
  }
  return bounds;
}

LayoutPoint CentreOf(const LayoutRect& bounds) {
  // In 64 bits: two 32-bit sides may not add up within 32.
  return {static_cast<std::int32_t>((std::int64_t{bounds.left} + bounds.right) / 2),
          static_cast<std::int32_t>((std::int64_t{bounds.top} + bounds.bottom) / 2)};
}

namespace {

constexpr std::int64_t MaxMove = StitchRecord::MaxMove;

std::int64_t magnitude(std::int64_t v) { return v < 0 ? -v : v; }

// q + 1 equal jumps and the rest, q = max(|dx|, |dy|) / 121; within one record the move is the
// rest alone. A rest beyond one record is cut the same way.
void appendReturnPieces(StitchList& list, std::int64_t dx, std::int64_t dy) {
  const std::int64_t q = std::max(magnitude(dx) / MaxMove, magnitude(dy) / MaxMove);
  if (q > 0) {
    const std::int64_t pieceX = dx / (q + 1);
    const std::int64_t pieceY = dy / (q + 1);
    for (std::int64_t i = 0; i <= q; ++i) {
      list.Append(StitchRecord::JumpMarker());
      list.Append(StitchRecord::Move(static_cast<int>(pieceX), static_cast<int>(-pieceY)));
    }
    dx -= (q + 1) * pieceX;
    dy -= (q + 1) * pieceY;
  }
  if (magnitude(dx) > MaxMove || magnitude(dy) > MaxMove) {
    appendReturnPieces(list, dx, dy);
    return;
  }
  list.Append(StitchRecord::JumpMarker());
  list.Append(StitchRecord::Move(static_cast<int>(dx), static_cast<int>(-dy)));
}

}  // namespace

void AppendReturnJump(StitchList& list, std::int64_t dx, std::int64_t dy) {
  appendReturnPieces(list, dx, dy);
  list.Append(StitchRecord::Move(0, 0));
}

StitchList BuildOutputList(const LayoutLines& lines, bool centreStartEnd) {
  StitchList output;
  if (lines.empty()) {
    output.Append(StitchRecord::End());
    return output;
  }
  PenState pen;
  LayoutPoint centre{};
  if (centreStartEnd) {
    const ColorRef colour = lines.front()->GetFirstColor();
    const RgbColorChange change = RgbColorChange::Of(colour);  // the top byte is dropped
    output.Append(change.first);
    output.Append(change.second);
    centre = CentreOf(LayoutBounds(lines));
    pen.x = centre.x;
    pen.y = centre.y;
    pen.colour = change.Colour().ToColorRef();
  }
  bool first = true;
  for (const auto& line : lines) {
    line->AppendStitches(output, pen, first ? centreStartEnd : true);
    first = false;
  }
  if (centreStartEnd) AppendReturnJump(output, std::int64_t{centre.x} - pen.x, std::int64_t{centre.y} - pen.y);
  output.Append(StitchRecord::End());
  return output;
}

}  // namespace LayoutExport
