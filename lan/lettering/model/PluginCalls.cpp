// The LAN program's side of the plug-in exports.
#include "lan/lettering/model/PluginCalls.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace PluginCalls {

// Writers get the list's own records: two bytes each, b0 then b1, with nothing between them.
static_assert(sizeof(StitchRecord) == 2 && alignof(StitchRecord) == 1);
static_assert(std::is_standard_layout_v<StitchRecord> && std::is_trivially_copyable_v<StitchRecord>);
static_assert(offsetof(StitchRecord, b0) == 0 && offsetof(StitchRecord, b1) == 1);

namespace {

int appendToList(void* ctx, std::uint8_t b0, std::uint8_t b1) {
  // Nothing may leave through the plug-in's C frames: a list that cannot grow answers 0.
  try {
    static_cast<StitchList*>(ctx)->Append(StitchRecord{b0, b1});
    return 1;
  } catch (...) {
    return 0;
  }
}

std::uint8_t readStitches(const PluginBinder& binder, PluginExport reader, StitchList& list,
                          const std::filesystem::path& path) {
  ZvStitchSink sink = sinkInto(list);
  // ZvReadZorvoTapFn, ZvReadTajimaDstFn and ZvReadMelcoDataFn are one signature.
  return binder.Call<ZvReadZorvoTapFn>(reader.library, reader.name, &sink, path.c_str()).value_or(StartingResult);
}

std::uint8_t writeStitches(const PluginBinder& binder, const char* library, const char* exportName,
                           const StitchList& list, const std::filesystem::path& path) {
  const ZvStitchSpan span = spanOf(list);
  return binder.Call<ZvWriteZorvoTapFn>(library, exportName, &span, path.c_str()).value_or(StartingResult);
}

static_assert(std::is_same_v<ZvReadZorvoTapFn, ZvReadTajimaDstFn> &&
              std::is_same_v<ZvReadZorvoTapFn, ZvReadMelcoDataFn>);
static_assert(std::is_same_v<ZvWriteZorvoTapFn, ZvWriteTajimaDstFn>);

}  // namespace

ZvStitchSink sinkInto(StitchList& list) { return ZvStitchSink{&list, &appendToList}; }

ZvStitchSpan spanOf(const StitchList& list) {
  const std::span<const StitchRecord> records = list.Records();
  return ZvStitchSpan{reinterpret_cast<const std::uint8_t*>(records.data()), records.size()};
}

std::uint8_t ReadZorvoTap(const PluginBinder& binder, StitchList& list, const std::filesystem::path& path) {
  return readStitches(binder, ZorvoTapReader, list, path);
}

std::uint8_t WriteZorvoTap(const PluginBinder& binder, const StitchList& list, const std::filesystem::path& path) {
  return writeStitches(binder, ZV_LIBRARY_ZVTAP, "writeZorvoTap", list, path);
}

std::uint8_t ReadTajimaDst(const PluginBinder& binder, StitchList& list, const std::filesystem::path& path) {
  return readStitches(binder, TajimaDstReader, list, path);
}

std::uint8_t WriteTajimaDst(const PluginBinder& binder, const StitchList& list, const std::filesystem::path& path) {
  return writeStitches(binder, ZV_LIBRARY_TAJIMADST, "writeTajimaDst", list, path);
}

std::uint8_t ReadMelcoData(const PluginBinder& binder, StitchList& list, const std::filesystem::path& path) {
  return readStitches(binder, MelcoDataReader, list, path);
}

std::uint8_t ReadZorvoEplFile(const PluginBinder& binder, StitchList& list, EplInfo& info,
                              const std::filesystem::path& path) {
  ZvStitchSink sink = sinkInto(list);
  std::vector<std::uint8_t> images(ZV_EPL_IMAGE_BYTES, 0);
  return binder
      .Call<ZvReadZorvoEplFileFn>(ZorvoEplReader.library, ZorvoEplReader.name, &sink, info.data(), images.data(),
                                  path.c_str(), EplFlag)
      .value_or(StartingResult);
}

std::uint8_t WriteZorvoEplFile(const PluginBinder& binder, const StitchList& list, const EplInfo& info,
                               EplImages images, std::span<const ZvEplColorBlock> blocks,
                               const std::filesystem::path& path) {
  const ZvStitchSpan span = spanOf(list);
  return binder
      .Call<ZvWriteZorvoEplFileFn>(ZV_LIBRARY_ZORVOEMB, "writeZorvoEplFile", &span, info.data(), images.data(),
                                   blocks.data(), static_cast<std::uint32_t>(blocks.size()), path.c_str(),
                                   EplFlag)
      .value_or(StartingResult);
}

std::uint8_t ReadPattern(const PluginBinder& binder, StitchList& list, const std::filesystem::path& path,
                         std::int32_t patternIndex, PatternInfo& info) {
  ZvStitchSink sink = sinkInto(list);
  std::int32_t values[10] = {info.stitches, info.colorChanges, info.width, info.height, info.maxX,
                             info.maxY,     info.minX,         info.minY,  info.endX,   info.endY};
  const std::uint8_t result = binder.Call<ZvReadPatternFn>(ZV_LIBRARY_PTNCODEC, "readPattern", &sink, path.c_str(),
                                                           patternIndex, values)
                                  .value_or(BankStartingResult);
  list.Rewind();
  info = PatternInfo{values[0], values[1], values[2], values[3], values[4],
                     values[5], values[6], values[7], values[8], values[9]};
  return result;
}

std::uint8_t ReadCharacter(const PluginBinder& binder, StitchList& list, const std::filesystem::path& path,
                           std::int32_t characterIndex, CharacterMetrics& metrics, std::int32_t fontIndex) {
  ZvStitchSink sink = sinkInto(list);
  ZvCharacterMetrics values{metrics.spacing, metrics.top, metrics.bottom, metrics.width, metrics.variant};
  const std::uint8_t result = binder.Call<ZvReadCharacterFn>(ZV_LIBRARY_PTNCODEC, "readCharacter", &sink,
                                                             path.c_str(), characterIndex, &values, fontIndex)
                                  .value_or(BankStartingResult);
  list.Rewind();
  metrics = CharacterMetrics{values.spacing, values.top, values.bottom, values.width, values.variant};
  return result;
}

std::uint8_t ReadZorvoEmfFont(const PluginBinder& binder, OutlineGlyph& glyph, const std::filesystem::path& path,
                              std::uint16_t code, std::uint16_t kind, std::int16_t& slant, bool compact) {
  ZvOutlineSink sink = glyphSink(glyph);
  return binder
      .Call<ZvReadZorvoEmfFontFn>(ZV_LIBRARY_EMFCODEC, "readZorvoEmfFont", &sink, path.c_str(), code, kind, &slant,
                                  std::int32_t{compact ? 1 : 0})
      .value_or(FontStartingResult);
}

std::uint8_t ReadZorvoEmfFile(const PluginBinder& binder, std::vector<OutlineGlyph>& glyphs,
                              const std::filesystem::path& path, std::array<std::int16_t, 2>& counts) {
  ZvOutlineSink sink = glyphListSink(glyphs);
  return binder.Call<ZvReadZorvoEmfFileFn>(ZV_LIBRARY_EMFCODEC, "readZorvoEmfFile", &sink, path.c_str(), counts.data())
      .value_or(StartingResult);
}

std::uint8_t WriteZorvoEmfFile(const PluginBinder& binder, std::span<const OutlineGlyph> glyphs,
                               const std::filesystem::path& path, std::int32_t header) {
  // The writer reads the records in place: every element's points stay where the glyph keeps
  // them, and the element records stay in `elements` until the call returns.
  std::vector<std::vector<ZvOutlineElementIn>> elements(glyphs.size());
  std::vector<ZvOutlineGlyphIn> records;
  records.reserve(glyphs.size());
  for (std::size_t g = 0; g < glyphs.size(); ++g) {
    const OutlineGlyph& glyph = glyphs[g];
    if (glyph.elements) {
      for (const OutlineElement& e : *glyph.elements) {
        if (e.xy.size() != 2 * static_cast<std::size_t>(outlinePointCount(e.code))) return StartingResult;
        elements[g].push_back(ZvOutlineElementIn{e.code, e.second, outlinePointCount(e.code),
                                                 e.xy.empty() ? nullptr : e.xy.data()});
      }
    }
    const OutlineRecordHeader& h = glyph.header;
    records.push_back(ZvOutlineGlyphIn{
        ZvOutlineHeader{h.kind, h.code, h.third, h.elementCount, h.left, h.bottom, h.right, h.top, h.originX,
                        h.originY},
        elements[g].empty() ? nullptr : elements[g].data(), static_cast<std::uint32_t>(elements[g].size())});
  }
  const ZvOutlineGlyphSpan span{records.empty() ? nullptr : records.data(), records.size()};
  return binder.Call<ZvWriteZorvoEmfFileFn>(ZV_LIBRARY_EMFCODEC, "writeZorvoEmfFile", &span, path.c_str(), header)
      .value_or(StartingResult);
}

}  // namespace PluginCalls
