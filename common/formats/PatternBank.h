#pragma once
// Pattern and character banks: one container of big-endian tables that the bank plug-in reads
// one pattern or one lettering character out of, as a layout list.
//
//   bytes 6..8   "MJ" 0 marks a character bank; any other three bytes a pattern bank
//   byte 9       the number of patterns or of fonts (unsigned)
//   from 13      the pattern table (6 bytes an entry: the 24-bit offset P of the pattern's
//                header, 3 bytes unused) or the font table (5 bytes: the 24-bit offset F of
//                the font's header, 2 bytes unused)
//   P + 13..15   the 24-bit offset of the pattern's records
//   F + 1        the number of characters of the font (unsigned)
//   F + 16 + 36c the entry of character c: 3 bytes unused, then the records of variants 0, 1
//                and 2, 11 bytes each: 24-bit offset of the records, top (unsigned 16-bit),
//                bottom (signed high byte: byte 5 as signed * 256 + byte 6), width, spacing
//                (unsigned 16-bit)
//
// A run of 2-byte records ends at the first record whose first byte is 0x80 (only first bytes
// are looked at, in steps of two); the list gets every record before it and then [0x80, 0].
// Offsets count from the first byte of the file. Only the first MaxBytes bytes of a bank are
// read; a longer bank is taken as cut there.
//
// The bank is outside input: every table entry, offset and record run is checked against the
// bytes read. A bank that points outside them, or a run with no end record before the last
// byte read, is damaged; an empty bank has neither count, and a bank of the other kind has no
// count of the kind asked for, so both answer "no such item", as do negative indexes and
// variants other than 0, 1 and 2.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/core/Bytes.h"
#include "common/formats/PatternInfo.h"
#include "common/formats/StitchRecord.h"

// The answer of a bank read, as the plug-in's exports give it.
enum class BankResult : std::uint8_t {
  Read = 0,
  NotLoaded = 1,   // the file could not be opened or read
  NoSuchItem = 2,  // no such pattern, font, character or variant
  Damaged = 3,     // a table entry, offset or record run outside the bytes read
};

// A bank character's measures in stitch units (0.1 mm) and the variant they were read for.
struct CharacterMetrics {
  std::int32_t spacing = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  std::int32_t width = 0;
  std::int32_t variant = 0;  // 0, 1 or 2

  friend bool operator==(const CharacterMetrics&, const CharacterMetrics&) = default;
};

// What one read gives: the records (with the appended end) and the values filled for them, all
// empty or zero unless the result is Read.
struct BankPattern {
  BankResult result = BankResult::NotLoaded;
  std::vector<StitchRecord> records;
  PatternInfo info;  // the first eight values; the end point is left 0
};

struct BankCharacter {
  BankResult result = BankResult::NotLoaded;
  std::vector<StitchRecord> records;
  CharacterMetrics metrics;
};

// A view of a bank's bytes (the caller keeps them).
class PatternBank {
 public:
  static constexpr std::size_t MaxBytes = 0x7FFFF;
  static constexpr int VariantCount = 3;

  // Bytes past MaxBytes are not looked at.
  explicit PatternBank(ByteView bytes);

  bool IsCharacterBank() const;

  BankPattern Pattern(std::int32_t index) const;
  BankCharacter Character(std::int32_t fontIndex, std::int32_t characterIndex, std::int32_t variant) const;

 private:
  ByteView bytes_;
};

// The same on a bank file: the first MaxBytes bytes of a regular file (never waiting on a FIFO
// or device), or NotLoaded when it cannot be read.
BankPattern readBankPattern(const std::filesystem::path& path, std::int32_t index);
BankCharacter readBankCharacter(const std::filesystem::path& path, std::int32_t fontIndex,
                                std::int32_t characterIndex, std::int32_t variant);
