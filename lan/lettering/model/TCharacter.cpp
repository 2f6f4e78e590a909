// Bank characters: reading a variant through ptncodec, the colour, placing on a base line.
#include "lan/lettering/model/TCharacter.h"

#include <utility>

#include "lan/lettering/model/LayoutStitchList.h"
#include "lan/lettering/model/PluginCalls.h"

// The variant goes into the metrics, which LoadBankCharacter hands to the reader as its starting
// values; the colour starts as NoColourChosen.
TCharacter::TCharacter(std::string fileName, LayoutPoint position, SourceKind sourceKind,
                       std::int32_t characterIndex, std::int32_t fontIndex, std::int32_t variant)
    : TEmbroidery(std::move(fileName), position, sourceKind, characterIndex), fontIndex_(fontIndex) {
  metrics_.variant = variant;
}

std::int32_t TCharacter::halfDepth() const {
  // The sum is taken in 64 bits, so extreme metrics cannot overflow before the clamp; top 300 and
  // bottom -60 give 120, and the division truncates toward zero.
  return clampToLayout((std::int64_t{metrics_.top} + metrics_.bottom) / 2);
}

std::int32_t TCharacter::GetHeight() const {
  // Top 300 and bottom -60 give a height of 360.
  return clampToLayout(std::int64_t{metrics_.top} - metrics_.bottom);
}

void TCharacter::SetPosition(std::int32_t x, std::int32_t y, int mode) {
  setCentre({x, y});
  // In vertical mode the anchor sits halfDepth below the centre: y 1000 with top 300 and bottom
  // -60 gives an anchor y of 1120, and GetAnchor turns that back into 1000.
  setAnchor({x, mode == VerticalMode ? clampToLayout(std::int64_t{y} + halfDepth()) : y});
}

LayoutPoint TCharacter::GetAnchor(int mode) const {
  const LayoutPoint a = anchor();
  if (mode != VerticalMode) return a;
  return {a.x, clampToLayout(std::int64_t{a.y} - halfDepth())};
}

bool TCharacter::SaveTo(TDataWrite& out) const {
  return saveRecord(out, {GetBankIndex(), static_cast<std::int32_t>(GetSourceKind()), metrics_.variant,
                          static_cast<std::int32_t>(colour_)});
}

int TCharacter::Load(const PluginBinder& plugins, int /*mode*/) {
  // Any other source kind or extension returns 1 and leaves the stitches untouched.
  if (GetSourceKind() <= 1 && HasExtension(GetFileName(), "bin")) return LoadBankCharacter(plugins);
  return 1;
}

int TCharacter::Reload(const PluginBinder& plugins, int variant) {
  if (variant >= 0 && variant <= 2) metrics_.variant = variant;
  return LoadBankCharacter(plugins);
}

int TCharacter::LoadBankCharacter(const PluginBinder& plugins) {
  StitchList& list = stitches();
  list.Clear();
  // The reader fills a copy, so a failed read leaves metrics_ as it was.
  CharacterMetrics read = metrics_;
  const std::uint8_t result =
      PluginCalls::ReadCharacter(plugins, list, GetFileName(), GetBankIndex(), read, fontIndex_);
  // A run read out of the bank is outside input like any other; it may begin with a stitch.
  if (result != 0 || !LayoutStitches::IsLayoutList(list.Records(), LayoutStitches::Opening::Any)) {
    list.Clear();
    return result != 0 ? result : 1;
  }
  // After a good read the list is rewound, so it is walked from its first record.
  list.Rewind();
  metrics_ = read;
  // Freshly read stitches carry the bank's own colour: with no colour chosen, that colour is taken
  // from them; otherwise the chosen colour is written over it.
  if ((colour_ & 0xFF000000u) != 0)
    TakeColorFromStitches();
  else
    SetColor(colour_);
  return 0;
}

void TCharacter::TakeColorFromStitches() {
  if (const auto colour = FirstStitchColour()) colour_ = *colour;
}

bool TCharacter::SetColor(ColorRef colour) {
  colour_ = colour;
  WriteFirstStitchColour(colour);
  return true;
}

// Across, x 0, y 1000, width 200, top 300 and bottom -60 give anchor (100, 1000), box (0, 700,
// 200, 1060) and next point (200, 1000); down, y 0 gives anchor y 300, a box from 0 to 360 and
// next y 360.
LayoutPoint TCharacter::Place(std::int32_t x, std::int32_t y, int mode) {
  const std::int64_t w = metrics_.width;
  const std::int64_t t = metrics_.top;
  const std::int64_t b = metrics_.bottom;
  const std::int64_t px = x;
  const std::int64_t py = y;
  if (mode == VerticalMode) {
    setAnchor({x, clampToLayout(py + t)});
    setBox({clampToLayout(px - w / 2), y, clampToLayout(px + w / 2), clampToLayout(py + t - b)});
    return {x, clampToLayout(py + t - b)};
  }
  setAnchor({clampToLayout(px + w / 2), y});
  setBox({x, clampToLayout(py - t), clampToLayout(px + w), clampToLayout(py - b)});
  return {clampToLayout(px + w), y};
}

void TCharacter::UpdateBox(int mode) {
  const std::int64_t w = metrics_.width;
  const LayoutPoint a = anchor();
  const LayoutRect box{clampToLayout(a.x - w / 2), clampToLayout(std::int64_t{a.y} - metrics_.top),
                       clampToLayout(a.x + w / 2), clampToLayout(std::int64_t{a.y} - metrics_.bottom)};
  setBox(box);
  // The left end of the base line, where the character's first stitch lies.
  setStart({box.left, a.y});
  // GetAnchor followed by SetPosition recomputes the centre from the new anchor, and in vertical
  // mode rebuilds that same anchor.
  const LayoutPoint p = GetAnchor(mode);
  SetPosition(p.x, p.y, mode);
}
