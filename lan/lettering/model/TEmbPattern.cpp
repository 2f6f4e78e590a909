// Design objects: loading through the plug-ins, measuring, placing.
#include "lan/lettering/model/TEmbPattern.h"

#include <utility>

#include "lan/lettering/model/LayoutStitchList.h"
#include "lan/lettering/model/PluginCalls.h"

// The extension is matched without regard to case and only in the last path component, so
// "designs/A.DST" is read by the Tajima reader.
std::optional<PluginExport> LayoutDesignReader(std::string_view fileName) {
  if (HasExtension(fileName, "dst")) return PluginCalls::TajimaDstReader;
  if (HasExtension(fileName, "exp")) return PluginCalls::MelcoDataReader;
  if (HasExtension(fileName, "epl")) return PluginCalls::ZorvoEplReader;
  if (HasExtension(fileName, "tap")) return PluginCalls::ZorvoTapReader;
  return std::nullopt;
}

bool IsLayoutDesignFile(std::string_view fileName) { return LayoutDesignReader(fileName).has_value(); }

TEmbPattern::TEmbPattern(std::string fileName, LayoutPoint position, SourceKind sourceKind, std::int32_t bankIndex)
    : TEmbroidery(std::move(fileName), position, sourceKind, bankIndex) {}

bool TEmbPattern::SaveTo(TDataWrite& out) const {
  return saveRecord(out, {GetBankIndex(), static_cast<std::int32_t>(GetSourceKind())});
}

int TEmbPattern::Load(const PluginBinder& plugins, int /*mode*/) {
  int result = 1;
  const SourceKind kind = GetSourceKind();
  const std::string& name = GetFileName();
  // The bank reader's result survives the extension checks below, because "bin" matches none of
  // them.
  if (kind <= 1 && HasExtension(name, "bin")) result = LoadBankPattern(plugins);
  // Source kinds above 2 load nothing and leave the stitches as they were.
  if (kind > 2) return 1;
  // A bank kind with another extension is loaded by its extension like a design file.
  if (HasExtension(name, "dst"))
    result = LoadTajimaDst(plugins);
  else if (HasExtension(name, "exp"))
    result = LoadMelcoExp(plugins);
  else if (HasExtension(name, "epl"))
    result = LoadZorvoEpl(plugins);
  else if (HasExtension(name, "tap"))
    result = LoadZorvoTap(plugins);
  // Still 1 when neither the bank reader nor any extension applied.
  return result;
}

int TEmbPattern::LoadBankPattern(const PluginBinder& plugins) {
  // Each loader clears the list first, so a reader never appends to what an earlier load left.
  stitches().Clear();
  PatternInfo read;
  // The bank reader already answers 0 for success and its answer is passed on unchanged. The
  // pattern values it fills are dropped, because the extents are measured again in finishLoad.
  return finishLoad(PluginCalls::ReadPattern(plugins, stitches(), GetFileName(), GetBankIndex(), read), false);
}

int TEmbPattern::LoadTajimaDst(const PluginBinder& plugins) {
  stitches().Clear();
  // The outside readers answer non-zero for success, which maps to the load's 0; a failure becomes
  // 1.
  return finishLoad(PluginCalls::ReadTajimaDst(plugins, stitches(), GetFileName()) != 0 ? 0 : 1, true);
}

int TEmbPattern::LoadMelcoExp(const PluginBinder& plugins) {
  stitches().Clear();
  return finishLoad(PluginCalls::ReadMelcoData(plugins, stitches(), GetFileName()) != 0 ? 0 : 1, true);
}

int TEmbPattern::LoadZorvoEpl(const PluginBinder& plugins) {
  stitches().Clear();
  // The reader fills pattern values of its own; the object measures its stitches itself, as it
  // does for every other reader, rather than trust them.
  PluginCalls::EplInfo fromReader{};
  const std::uint8_t read = PluginCalls::ReadZorvoEplFile(plugins, stitches(), fromReader, GetFileName());
  return finishLoad(read != 0 ? 0 : 1, true);
}

int TEmbPattern::LoadZorvoTap(const PluginBinder& plugins) {
  stitches().Clear();
  // Mapped like the outside readers, but the list is checked with the Any opening instead of
  // ColourChange.
  return finishLoad(PluginCalls::ReadZorvoTap(plugins, stitches(), GetFileName()) != 0 ? 0 : 1, false);
}

int TEmbPattern::finishLoad(int result, bool fromOutsidePlugin) {
  // Lists from the outside plug-ins are checked with the ColourChange opening; bank and tap lists
  // with Any.
  const LayoutStitches::Opening opening =
      fromOutsidePlugin ? LayoutStitches::Opening::ColourChange : LayoutStitches::Opening::Any;
  // What a failed reader left stays, as long as it is a list the layout can walk.
  if ((result == 0 || !stitches().IsEmpty()) && !LayoutStitches::IsLayoutList(stitches().Records(), opening)) {
    stitches().Clear();
    if (result == 0) result = 1;
  }
  // Rewound and measured on every path, so info_ always describes the list that was kept, even an
  // empty one.
  stitches().Rewind();
  ComputePatternExtents();
  return result;
}

void TEmbPattern::ComputePatternExtents() { info_ = layoutPatternInfo(Stitches().Records()); }

LayoutPoint TEmbPattern::Place(std::int32_t x, std::int32_t y, int mode) {
  const std::int64_t w = info_.width;
  const std::int64_t h = info_.height;
  const std::int64_t px = x;
  const std::int64_t py = y;
  if (mode == VerticalMode) {
    // Vertical: the box is centred across x with its top at y. At (100, 0), a 40 by 20 design gets
    // the box 80..120 by 0..20 and the anchor (100, 10), and (100, 20) is returned as the next
    // object's place.
    setAnchor({x, clampToLayout(py + h / 2)});
    setBox({clampToLayout(px - w / 2), y, clampToLayout(px + w / 2), clampToLayout(py + h)});
    return {x, clampToLayout(py + h)};
  }
  if (mode == ChainedMode) {
    // The first stitch lies at (x, y); the extents count y upwards.
    const LayoutRect box{clampToLayout(px + info_.minX), clampToLayout(py - info_.maxY),
                         clampToLayout(px + info_.maxX), clampToLayout(py - info_.minY)};
    setBox(box);
    setAnchor({clampToLayout(std::int64_t{box.left} + w / 2), clampToLayout(std::int64_t{box.top} + h / 2)});
    // The last stitch's place in layout units, where the next chained object starts.
    return {clampToLayout(px + info_.endX), clampToLayout(py - info_.endY)};
  }
  // Otherwise the box starts at x and is centred on y; the right edge is returned as the next
  // object's place.
  setAnchor({clampToLayout(px + w / 2), y});
  setBox({x, clampToLayout(py - h / 2), clampToLayout(px + w), clampToLayout(py + h / 2)});
  return {clampToLayout(px + w), y};
}

void TEmbPattern::UpdateBox(int mode) {
  const std::int64_t w = info_.width;
  const std::int64_t h = info_.height;
  const LayoutPoint a = anchor();
  // The box is rebuilt around the anchor from the measured size.
  const LayoutRect box{clampToLayout(a.x - w / 2), clampToLayout(a.y - h / 2), clampToLayout(a.x + w / 2),
                       clampToLayout(a.y + h / 2)};
  setBox(box);
  // The first stitch goes back to the place that chained placement gives it, since left = x + minX
  // and top = y - maxY there.
  setStart({clampToLayout(std::int64_t{box.left} - info_.minX), clampToLayout(std::int64_t{box.top} + info_.maxY)});
  SetPosition(a.x, a.y, mode);
}

ColorRef TEmbPattern::GetColor() const {
  return FirstStitchColour().value_or(NoColour);
}
