#pragma once
// An outline-font character as the layout editor keeps it: the record's header and, unless the
// record has none, its drawing elements with their points (glyph units, y upwards). The
// outline plug-in hands glyphs over through a sink; the program fills its own values from it,
// so no memory passes between the library and the program.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/formats/OutlineFile.h"
#include "plugins/include/zv_plugin.h"

struct OutlineGlyph {
  OutlineRecordHeader header;
  // Nothing: the record has no element list (its element count is 0), not the same as an
  // empty list.
  std::optional<std::vector<OutlineElement>> elements;
  bool operator==(const OutlineGlyph&) const = default;
};

// A sink that fills `glyph`: each header given starts it afresh (without an element list).
// It refuses an element before an element list was given, and one whose point count is not
// its code's. `glyph` must outlive the sink.
ZvOutlineSink glyphSink(OutlineGlyph& glyph);
// A sink that appends a glyph to `glyphs` for each header given, with the same refusals.
ZvOutlineSink glyphListSink(std::vector<OutlineGlyph>& glyphs);

