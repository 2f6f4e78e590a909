/*
 * Decodes the fuzz bytes as a TAP file, then walks the decoded records once and returns the text
 * of the first rule they break. Colour changes come as record pairs and are matched against
 * tapBlockColour for a block counter that rises with each pair. Jump markers take the record after
 * them as their move. Finally the reader's list must be accepted again by encodeZorvoTap.
 */
#include "tools/fuzz/ZvTapFuzz.h"

#include "common/formats/RgbColorChange.h"
#include "common/formats/ZorvoTap.h"

namespace {

// Both deltas must lie within plus or minus MaxMove, ends included.
bool inRange(StitchRecord r) {
  return r.Dx() >= -StitchRecord::MaxMove && r.Dx() <= StitchRecord::MaxMove && r.Dy() >= -StitchRecord::MaxMove &&
         r.Dy() <= StitchRecord::MaxMove;
}

}  // namespace

std::optional<std::string> readZvTapAndCheck(const std::uint8_t* data, std::size_t size) {
  const StitchList list = decodeZorvoTap(ByteView(data, size));
  const auto items = list.Records();
  if (items.size() < 3) return "no opening colour pair and first record";
  if (!items[0].IsColourChange()) return "the list does not open with a colour change";
  std::size_t block = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const StitchRecord r = items[i];
    if (r.IsColourChange()) {
      if (i + 1 == items.size()) return "a colour change without its second half";
      // The post-increment compares the first pair with block 0, the next with block 1, and so on.
      if (RgbColorChange::Read(r, items[i + 1]) != tapBlockColour(block++)) return "a block without its table colour";
      // Steps over the pair's second half, which RgbColorChange::Read has already used.
      ++i;
    } else if (r.IsJumpMarker()) {
      if (i + 1 == items.size() || !inRange(items[i + 1])) return "a jump marker without a move in range";
      // Steps over the move that belongs to the marker, so it is not checked a second time as a
      // stitch.
      ++i;
    } else if (r.IsEnd()) {
      // An end record is accepted only as the very last record.
      if (i + 1 != items.size()) return "items after the end";
    } else if (!inRange(r)) {
      return "a move outside -121..121";
    }
  }
  if (!encodeZorvoTap(items)) return "the writer refuses what the reader gave";
  return std::nullopt;
}
