#pragma once
// Pattern and character banks written from their byte layout, for the tests and zvplugin's
// sample files. Record runs are given as the bytes of their 2-byte records, end record
// included, and written exactly as given (a run may be left without its end on purpose).
//
//   bytes 0..5 zero; 6..8 "MJ" 0 in a character bank, zero in a pattern bank; 9 the count;
//   10..12 zero
//   pattern bank: the table of 6-byte entries at 13 (24-bit big-endian offset of the pattern's
//   16-byte header, 3 zero bytes); the headers (zero, but bytes 13..15: the 24-bit offset of
//   the pattern's records); the runs
//   character bank: the table of 5-byte entries at 13 (24-bit offset of the font's header, 2
//   zero bytes); per font its 16-byte header (byte 1 the number of characters) and a 36-byte
//   entry a character (3 bytes: the character's number and two zero bytes; then one 11-byte
//   record per variant: 24-bit offset of the run, top, bottom as its signed high byte and its
//   low byte, width, spacing, all big-endian); the runs

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/core/Bytes.h"

struct BankVariant {
  Bytes records;
  std::uint16_t top = 0;
  std::int16_t bottom = 0;
  std::uint16_t width = 0;
  std::uint16_t spacing = 0;
};

struct BankCharacterEntry {
  std::array<BankVariant, 3> variants;
};

using BankFont = std::vector<BankCharacterEntry>;

namespace BankFileBuilder {

// Nothing when there are more than 255 patterns, fonts or characters of a font, or the bank
// would need an offset beyond 24 bits.
std::optional<Bytes> patternBank(const std::vector<Bytes>& patterns);
std::optional<Bytes> characterBank(const std::vector<BankFont>& fonts);

// Banks to look at: three patterns (a square, a zigzag in a second colour after a jump, a
// diagonal line); one font of the characters "I", "L" and "T" in three sizes.
Bytes samplePatternBank();
Bytes sampleCharacterBank();

}  // namespace BankFileBuilder
