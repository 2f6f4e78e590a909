// The exports of the outline plug-in emfcodec.so. Each is a shell over the plain functions of
// common/formats/OutlineFile.h: it checks its arguments, catches everything and answers one
// byte; it shows and logs nothing and keeps nothing between calls. Glyphs leave through the
// caller's sink and come in as the caller's read-only records: nothing allocated here is
// handed over.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/formats/OutlineFile.h"
#include "plugins/include/zv_plugin.h"

namespace {

bool usable(const ZvOutlineSink* sink) { return sink && sink->header && sink->elements && sink->element; }

ZvOutlineHeader toPlugin(const OutlineRecordHeader& h) {
  return ZvOutlineHeader{h.kind, h.code, h.third, h.elementCount, h.left, h.bottom, h.right, h.top, h.originX,
                         h.originY};
}

OutlineRecordHeader fromPlugin(const ZvOutlineHeader& h) {
  return OutlineRecordHeader{h.kind, h.code, h.third, h.elementCount, h.left, h.bottom, h.right, h.top, h.originX,
                             h.originY};
}

// Hands one glyph to the sink: its header, then, when it has one, its element list. False when
// the sink refused something (nothing more is given).
bool give(const ZvOutlineSink& sink, const OutlineRecord& glyph) {
  const ZvOutlineHeader header = toPlugin(glyph.header);
  if (!sink.header(sink.ctx, &header)) return false;
  if (!glyph.elements) return true;
  if (!sink.elements(sink.ctx)) return false;
  for (const OutlineElement& e : *glyph.elements) {
    const auto points = static_cast<std::uint32_t>(e.xy.size() / 2);
    if (!sink.element(sink.ctx, e.code, e.second, points == 0 ? nullptr : e.xy.data(), points)) return false;
  }
  return true;
}

constexpr std::uint8_t FontNotRead = static_cast<std::uint8_t>(FontGlyphResult::NotOpened);

}  // namespace

extern "C" {

ZV_PLUGIN_EXPORT std::uint32_t zvPluginAbi(void) { return ZV_PLUGIN_ABI; }

// 0: the glyph was read and given to the sink. 1: a missing argument, a compact flag other than
// 0 or 1, a file that could not be read, or a sink that refused what it was given. 2: no record
// of that code and kind (the sink gets the last sound header read, without an element list).
// 3: the record asked for has a damaged header. `headerValue` receives the font's header value
// whenever the file holds one.
ZV_PLUGIN_EXPORT std::uint8_t readZorvoEmfFont(ZvOutlineSink* out, const char* path, std::uint16_t code,
                                               std::uint16_t kind, std::int16_t* headerValue, std::int32_t compact) {
  try {
    if (!usable(out) || !path || !headerValue || (compact != 0 && compact != 1)) return FontNotRead;
    const FontGlyphOutcome outcome =
        readOutlineFontFile(path, code, kind, compact == 1 ? OutlineForm::Compact : OutlineForm::Full);
    if (outcome.headerValue) *headerValue = *outcome.headerValue;
    if (outcome.glyph && !give(*out, *outcome.glyph)) return FontNotRead;
    return static_cast<std::uint8_t>(outcome.result);
  } catch (...) {
    return FontNotRead;
  }
}

// 1: the file was read and every glyph given to the sink; out2[0] the glyphs given, out2[1] the
// header value. 0: a missing argument, a file that could not be read (out2 = {0, 0} when given)
// or a sink that refused something (out2[0] counts the glyphs given whole before it).
ZV_PLUGIN_EXPORT std::uint8_t readZorvoEmfFile(ZvOutlineSink* out, const char* path, std::int16_t out2[2]) {
  try {
    if (!out2) return 0;
    out2[0] = 0;
    out2[1] = 0;
    if (!usable(out) || !path) return 0;
    const std::optional<OutlineFileContents> contents = readOutlineFile(path);
    if (!contents) return 0;
    out2[1] = contents->headerValue;
    for (const OutlineRecord& glyph : contents->records) {
      if (!give(*out, glyph)) return 0;
      // At most 32,767 records in a file, so the count fits.
      ++out2[0];
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

// 1: the file was written whole. 0: a missing argument, an element whose point count is not its
// code's, a value the format cannot hold (not finite, or a point out of int32 units), or a file
// that could not be written (the old file is left as it was).
ZV_PLUGIN_EXPORT std::uint8_t writeZorvoEmfFile(const ZvOutlineGlyphSpan* in, const char* path, std::int32_t header) {
  try {
    if (!in || !path || (!in->glyphs && in->count != 0)) return 0;
    std::vector<OutlineRecord> records;
    records.reserve(in->count);
    for (const ZvOutlineGlyphIn& g : std::span(in->glyphs, in->count)) {
      OutlineRecord& record = records.emplace_back(OutlineRecord{fromPlugin(g.header), std::nullopt});
      if (g.elementCount == 0) continue;
      if (!g.elements) return 0;
      record.elements.emplace();
      record.elements->reserve(g.elementCount);
      for (const ZvOutlineElementIn& e : std::span(g.elements, g.elementCount)) {
        if (e.pointCount != outlinePointCount(e.code) || (e.pointCount != 0 && !e.xy)) return 0;
        const std::span<const double> xy(e.xy, 2 * static_cast<std::size_t>(e.pointCount));
        record.elements->push_back(OutlineElement{e.code, e.second, std::vector<double>(xy.begin(), xy.end())});
      }
    }
    return writeOutlineFile(header, records, path) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
