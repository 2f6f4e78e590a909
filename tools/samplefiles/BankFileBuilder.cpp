// Pattern and character banks from their byte layout.
#include "tools/samplefiles/BankFileBuilder.h"

#include <cstddef>

namespace {

// The fixed header; the pattern or font table starts right after it.
constexpr std::size_t HeaderSize = 13;
// The largest value put24 can hold. Every offset is checked against it before it is written.
constexpr std::size_t MaxOffset = 0xFFFFFF;
// Counts are written into single bytes, so each one is limited to 255.
constexpr std::size_t MaxCount = 255;
constexpr std::size_t PatternEntrySize = 6;
constexpr std::size_t PatternHeaderSize = 16;
constexpr std::size_t FontEntrySize = 5;
constexpr std::size_t FontHeaderSize = 16;
constexpr std::size_t CharacterEntrySize = 36;
constexpr std::size_t VariantRecordSize = 11;

// Big-endian 24-bit write; any bits above 24 are dropped.
void put24(Bytes& bytes, std::size_t at, std::size_t value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 16);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 2] = static_cast<std::uint8_t>(value);
}

void put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(value);
}

// Bytes 6 and 7 carry "MJ" only in a character bank. The count at byte 9 is cut to a byte, so
// callers check MaxCount first.
Bytes header(bool characterBank, std::size_t count) {
  Bytes bytes(HeaderSize, 0);
  if (characterBank) {
    bytes[6] = 'M';
    bytes[7] = 'J';
  }
  bytes[9] = static_cast<std::uint8_t>(count);
  return bytes;
}

// Each dx and dy is cast to a byte, so negatives are stored in two's complement: -10 becomes 0xF6.
Bytes repeated(int times, int dx, int dy) {
  Bytes bytes;
  for (int i = 0; i < times; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(dx));
    bytes.push_back(static_cast<std::uint8_t>(dy));
  }
  return bytes;
}

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// The record that ends a run.
const Bytes End{0x80, 0x00};

}  // namespace

namespace BankFileBuilder {

// Lays out the header, the 6-byte table, every 16-byte pattern header, then the runs in order. For
// 3 patterns the headers start at 13 + 18 = 31 and the first run at 31 + 48 = 79, with that offset
// stored at 31 + 13 = 44.
std::optional<Bytes> patternBank(const std::vector<Bytes>& patterns) {
  if (patterns.size() > MaxCount) return std::nullopt;
  Bytes bytes = header(false, patterns.size());
  const std::size_t headersAt = HeaderSize + PatternEntrySize * patterns.size();
  bytes.resize(headersAt + PatternHeaderSize * patterns.size(), 0);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const std::size_t headerAt = headersAt + PatternHeaderSize * i;
    const std::size_t recordsAt = bytes.size();
    // The run's offset is the current size, checked before put24 would silently cut it.
    if (recordsAt > MaxOffset) return std::nullopt;
    put24(bytes, HeaderSize + PatternEntrySize * i, headerAt);
    put24(bytes, headerAt + 13, recordsAt);
    bytes.insert(bytes.end(), patterns[i].begin(), patterns[i].end());
  }
  return bytes;
}

// Works in two passes. The first reserves every font's header and entries so that each font's
// offset is known. The second fills them in while appending the runs.
std::optional<Bytes> characterBank(const std::vector<BankFont>& fonts) {
  if (fonts.size() > MaxCount) return std::nullopt;
  Bytes bytes = header(true, fonts.size());
  bytes.resize(HeaderSize + FontEntrySize * fonts.size(), 0);
  // The headers and entries of every font first, the runs after them.
  std::vector<std::size_t> fontAt;
  for (const BankFont& font : fonts) {
    if (font.size() > MaxCount) return std::nullopt;
    fontAt.push_back(bytes.size());
    bytes.resize(bytes.size() + FontHeaderSize + CharacterEntrySize * font.size(), 0);
  }
  for (std::size_t f = 0; f < fonts.size(); ++f) {
    if (fontAt[f] > MaxOffset) return std::nullopt;
    put24(bytes, HeaderSize + FontEntrySize * f, fontAt[f]);
    bytes[fontAt[f] + 1] = static_cast<std::uint8_t>(fonts[f].size());
    for (std::size_t c = 0; c < fonts[f].size(); ++c) {
      const std::size_t entryAt = fontAt[f] + FontHeaderSize + CharacterEntrySize * c;
      // A character's number is its index in the font.
      bytes[entryAt] = static_cast<std::uint8_t>(c);
      for (std::size_t v = 0; v < 3; ++v) {
        const BankVariant& variant = fonts[f][c].variants[v];
        // The three 11-byte variant records follow the entry's 3 leading bytes: 3 + 3 × 11 = 36
        // bytes, one entry.
        const std::size_t at = entryAt + 3 + VariantRecordSize * v;
        const std::size_t recordsAt = bytes.size();
        if (recordsAt > MaxOffset) return std::nullopt;
        put24(bytes, at, recordsAt);
        put16(bytes, at + 3, variant.top);
        // The signed high byte: the value divided by 256 rounding down, then the rest.
        bytes[at + 5] = static_cast<std::uint8_t>(
            static_cast<std::int8_t>((variant.bottom - (variant.bottom & 0xFF)) / 256));
        // For a bottom of -5: -5 & 0xFF is 251, so the high byte is (-5 - 251) / 256 = -1, written
        // as 0xFF, and the low byte is 0xFB.
        bytes[at + 6] = static_cast<std::uint8_t>(variant.bottom & 0xFF);
        put16(bytes, at + 7, variant.width);
        put16(bytes, at + 9, variant.spacing);
        bytes.insert(bytes.end(), variant.records.begin(), variant.records.end());
      }
    }
  }
  return bytes;
}

Bytes samplePatternBank() {
  const Bytes square =
      joined({repeated(2, 10, 0), repeated(2, 0, 10), repeated(2, -10, 0), repeated(2, 0, -10), End});
  // A jump, then the second colour (R 0, G 64, B 255 as [0x81, B] [G, R]: a G of 0x80 would end
  // the run, as only first bytes are looked at) and a zigzag.
  Bytes zigzag = {0x82, 0x00, 40, 0, 0x81, 0xFF, 0x40, 0x00};
  // dy alternates 15, -15, 15 and so on, starting upward at i = 0.
  for (int i = 0; i < 6; ++i) zigzag.insert(zigzag.end(), {10, static_cast<std::uint8_t>(i % 2 ? -15 : 15)});
  zigzag.insert(zigzag.end(), End.begin(), End.end());
  const Bytes diagonal = joined({repeated(5, 12, 12), End});
  // Three short patterns stay far below both limits, so the optional holds a value.
  return *patternBank({square, zigzag, diagonal});
}

Bytes sampleCharacterBank() {
  // Each letter at three sizes: 1, 2 and 3 times a 10-unit step, 3 steps high.
  BankFont font;
  for (const char letter : {'I', 'L', 'T'}) {
    BankCharacterEntry entry;
    for (int size = 1; size <= 3; ++size) {
      const int step = 10 * size;
      Bytes records;
      if (letter == 'I') {
        records = joined({repeated(3, 0, step), End});
      } else if (letter == 'L') {
        // After the three-step stem, a 0x82 0x00 record and a move straight back to the base; at
        // size 3 that move is -90, which still fits a signed byte. Two steps right follow.
        records = joined(
            {repeated(3, 0, step), {0x82, 0x00}, repeated(1, 0, -3 * step), repeated(2, step, 0), End});
      } else {
        // After the stem, a 0x82 0x00 record and a move one step left at the top, then two steps
        // right across it.
        records =
            joined({repeated(3, 0, step), {0x82, 0x00}, repeated(1, -step, 0), repeated(2, step, 0), End});
      }
      BankVariant& variant = entry.variants[static_cast<std::size_t>(size - 1)];
      variant.records = records;
      variant.top = static_cast<std::uint16_t>(3 * step);
      // Half a step below the base line: -5, -10 and -15 for the three sizes.
      variant.bottom = static_cast<std::int16_t>(-step / 2);
      variant.width = static_cast<std::uint16_t>(letter == 'I' ? 0 : 2 * step);
      variant.spacing = static_cast<std::uint16_t>(step);
    }
    font.push_back(entry);
  }
  return *characterBank({font});
}

}  // namespace BankFileBuilder
