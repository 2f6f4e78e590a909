#include "lan/lettering/model/TChangeFont.h"

TChangeFont::TChangeFont(StitchList& output) : output_(output) {}

void TChangeFont::Generate(const OutlineGlyph& /*glyph*/, const FontCharacterSpec& /*spec*/) {}
