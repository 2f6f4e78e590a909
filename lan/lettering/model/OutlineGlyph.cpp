// Filling the layout editor's glyphs from the outline plug-in's sink.
#include "lan/lettering/model/OutlineGlyph.h"

#include <span>

namespace {

OutlineRecordHeader fromPlugin(const ZvOutlineHeader& h) {
  return OutlineRecordHeader{h.kind, h.code, h.third, h.elementCount, h.left, h.bottom, h.right, h.top, h.originX,
                             h.originY};
}

// Nothing may leave through the plug-in's C frames: a glyph that cannot grow answers 0.
int addElement(OutlineGlyph* glyph, std::uint16_t code, std::uint16_t second, const double* xy,
               std::uint32_t pointCount) {
  try {
    if (!glyph || !glyph->elements || pointCount != outlinePointCount(code) || (pointCount != 0 && !xy)) return 0;
    const std::span<const double> points(xy, 2 * static_cast<std::size_t>(pointCount));
    glyph->elements->push_back(OutlineElement{code, second, std::vector<double>(points.begin(), points.end())});
    return 1;
  } catch (...) {
    return 0;
  }
}

int startElements(OutlineGlyph* glyph) {
  try {
    if (!glyph) return 0;
    glyph->elements.emplace();
    return 1;
  } catch (...) {
    return 0;
  }
}

int headerOfOne(void* ctx, const ZvOutlineHeader* header) {
  if (!header) return 0;
  auto* glyph = static_cast<OutlineGlyph*>(ctx);
  glyph->header = fromPlugin(*header);
  glyph->elements.reset();
  return 1;
}
int elementsOfOne(void* ctx) { return startElements(static_cast<OutlineGlyph*>(ctx)); }
int elementOfOne(void* ctx, std::uint16_t code, std::uint16_t second, const double* xy, std::uint32_t pointCount) {
  return addElement(static_cast<OutlineGlyph*>(ctx), code, second, xy, pointCount);
}

OutlineGlyph* lastOf(void* ctx) {
  auto* glyphs = static_cast<std::vector<OutlineGlyph>*>(ctx);
  return glyphs->empty() ? nullptr : &glyphs->back();
}
int headerOfList(void* ctx, const ZvOutlineHeader* header) {
  try {
    if (!header) return 0;
    static_cast<std::vector<OutlineGlyph>*>(ctx)->push_back(OutlineGlyph{fromPlugin(*header), std::nullopt});
    return 1;
  } catch (...) {
    return 0;
  }
}
int elementsOfList(void* ctx) { return startElements(lastOf(ctx)); }
int elementOfList(void* ctx, std::uint16_t code, std::uint16_t second, const double* xy, std::uint32_t pointCount) {
  return addElement(lastOf(ctx), code, second, xy, pointCount);
}

}  // namespace

ZvOutlineSink glyphSink(OutlineGlyph& glyph) {
  return ZvOutlineSink{&glyph, &headerOfOne, &elementsOfOne, &elementOfOne};
}

ZvOutlineSink glyphListSink(std::vector<OutlineGlyph>& glyphs) {
  return ZvOutlineSink{&glyphs, &headerOfList, &elementsOfList, &elementOfList};
}

