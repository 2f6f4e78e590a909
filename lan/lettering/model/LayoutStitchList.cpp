// The layout's stitch-list conventions: checking a list from a reader, splitting long moves,
// reading and writing the colour of a colour change.
#include "lan/lettering/model/LayoutStitchList.h"

#include <algorithm>
#include <limits>

#include "common/formats/RgbColorChange.h"

namespace LayoutStitches {

namespace {

constexpr std::int64_t MaxMove = StitchRecord::MaxMove;
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

constexpr bool withinMove(std::int64_t value) { return value >= -MaxMove && value <= MaxMove; }

constexpr bool isLayoutMove(StitchRecord record) {
  return record.IsMove() && withinMove(record.Dx()) && withinMove(record.Dy());
}

// Both signs of every position must be representable, as the layout counts y the other way.
constexpr bool fits32(std::int64_t value) { return value >= -Int32Max && value <= Int32Max; }

void appendSplit(StitchList& out, std::int64_t dx, std::int64_t dy, bool jump);

// Stores one item, which must lie within one record; anything larger goes back to be cut.
void appendItem(StitchList& out, std::int64_t dx, std::int64_t dy, bool jump) {
  if (!withinMove(dx) || !withinMove(dy)) {
    appendSplit(out, dx, dy, jump);
    return;
  }
  if (jump) out.Append(StitchRecord::JumpMarker());
  out.Append(StitchRecord::Move(static_cast<int>(dx), static_cast<int>(-dy)));
}

void appendSplit(StitchList& out, std::int64_t dx, std::int64_t dy, bool jump) {
  const std::int64_t ax = dx < 0 ? -dx : dx;
  const std::int64_t ay = dy < 0 ? -dy : dy;
  if (ax <= MaxMove && ay <= MaxMove) {
    appendItem(out, dx, dy, jump);
    return;
  }
  // Every piece is below 121: n + 1 exceeds both |dx| / 121 and |dy| / 121.
  const std::int64_t n = std::max(ax / MaxMove, ay / MaxMove) + 1;
  const std::int64_t pieceX = dx / n;
  const std::int64_t pieceY = dy / n;
  for (std::int64_t i = 0; i < n; ++i) {
    appendItem(out, pieceX, pieceY, jump);
    dx -= pieceX;
    dy -= pieceY;
  }
  // The rest is below n on both axes: one item up to 121 * 122 units, cut again beyond.
  appendSplit(out, dx, dy, jump);
}

}  // namespace

bool IsLayoutList(std::span<const StitchRecord> items, Opening opening) {
  if (items.size() > static_cast<std::size_t>(Int32Max)) return false;
  if (opening == Opening::ColourChange && (items.empty() || !items.front().IsColourChange())) return false;
  std::int64_t x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const StitchRecord item = items[i];
    if (item.IsColourChange()) {
      if (i + 1 >= items.size()) return false;
      ++i;  // the colour's [G, R] half
      continue;
    }
    if (item.IsJumpMarker()) {
      if (i + 1 >= items.size() || !isLayoutMove(items[i + 1])) return false;
      continue;  // the move itself is taken next
    }
    if (item.IsEnd()) continue;
    if (!isLayoutMove(item)) return false;
    x += item.Dx();
    y += item.Dy();
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    if (!fits32(x) || !fits32(y)) return false;
  }
  return fits32(maxX - minX) && fits32(maxY - minY);
}

void AppendStitchSplit(StitchList& out, std::int64_t dx, std::int64_t dy) { appendSplit(out, dx, dy, false); }

void AppendJumpSplit(StitchList& out, std::int64_t dx, std::int64_t dy) { appendSplit(out, dx, dy, true); }

std::optional<std::size_t> FirstColourChange(std::span<const StitchRecord> items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].IsColourChange()) {
      if (i + 1 < items.size()) return i;
      return std::nullopt;
    }
    if (items[i].IsJumpMarker()) ++i;  // the jump's move is never a colour change
  }
  return std::nullopt;
}

ColorRef ColourAt(std::span<const StitchRecord> items, std::size_t index) {
  return RgbColorChange::Read(items[index], items[index + 1]).ToColorRef();
}

bool WriteColour(StitchList& list, std::size_t index, ColorRef colour) {
  if (index + 1 >= list.Count() || !list[index].IsColourChange()) return false;
  const RgbColorChange change = RgbColorChange::Of(colour);
  const std::size_t cursor = list.CursorIndex();
  list.SetCursorIndex(index);
  list.ReplaceCurrent(change.first);
  list.SetCursorIndex(index + 1);
  list.ReplaceCurrent(change.second);
  list.SetCursorIndex(cursor);
  return true;
}

}  // namespace LayoutStitches
