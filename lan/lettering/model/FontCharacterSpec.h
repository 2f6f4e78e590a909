#pragma once
// What an outline-font character is made from besides its glyph: the character code, the text
// attributes it is converted with and a flag byte that the object's record carries. A plain value,
// copied whole wherever it is kept.

#include <cstdint>

#include "lan/lettering/model/TDrawParameter.h"

struct FontCharacterSpec {
  std::uint16_t code = 0;
  TDrawParameter parameter;
  std::uint8_t flag = 0;  // written with the object's record, not read by the conversion

  friend bool operator==(const FontCharacterSpec&, const FontCharacterSpec&) = default;
};
