#pragma once
// The design's parameter record, 3072 bytes, kept in memory exactly as it lies in its ".zv1"
// file (little-endian). Named fields are read and written at their offsets; every other byte
// is reserved and carried through unchanged (0 in a record built from defaults).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/core/Bytes.h"

enum class SidecarNameRule {
  // The file name without its last four characters (the dot and a three-letter extension);
  // four characters or fewer give a blank field. The LAN program's rule.
  Lan,
  // The same, but a name shorter than four characters gives its first eight characters (the
  // whole name): "A.T" stays "A.T". The serial program's rule.
  Serial,
};

namespace SidecarOffset {
inline constexpr std::size_t Magic = 0;  // 55 AA 55 AA
inline constexpr std::size_t ColorChangeCount = 20;
inline constexpr std::size_t ScaleX = 128;
inline constexpr std::size_t ScaleY = 130;
inline constexpr std::size_t Angle = 132;
inline constexpr std::size_t Width = 134;
inline constexpr std::size_t Conversion = 136;
inline constexpr std::size_t OffsetX = 144;
inline constexpr std::size_t OffsetY = 146;
inline constexpr std::size_t FrameOutX = 152;
inline constexpr std::size_t FrameOutY = 154;
inline constexpr std::size_t Priority = 160;
inline constexpr std::size_t PiecesX = 162;
inline constexpr std::size_t PiecesY = 163;
inline constexpr std::size_t PiecesTotal = 164;
inline constexpr std::size_t SpaceX = 166;
inline constexpr std::size_t SpaceY = 168;
inline constexpr std::size_t ProductionMark = 191;
inline constexpr std::size_t Name = 240;
inline constexpr std::size_t NameLength = 8;
inline constexpr std::size_t Extension = 248;
inline constexpr std::size_t ProductionOrder = 640;
inline constexpr std::size_t ProductionOrderLength = 128;
inline constexpr std::size_t Entries = 1024;
inline constexpr std::size_t EntryCount = 250;
inline constexpr std::size_t EntriesEnd = Entries + 2 * EntryCount;  // 1524
inline constexpr std::size_t ProductionThreads = 2048;
inline constexpr std::size_t ProductionThreadsLength = 1024;
inline constexpr std::size_t Size = 3072;
}  // namespace SidecarOffset

// The needle and marks of one colour block.
struct ColorChangeEntry {
  std::uint8_t b0 = 0;  // needle in bits 0-5 (0 none), borer bit 6, stop bit 7
  std::uint8_t b1 = 0;  // frame-out bit 0, speed change bits 1-3

  int Needle() const { return b0 & 0x3F; }
  bool Borer() const { return (b0 & 0x40) != 0; }
  bool Stop() const { return (b0 & 0x80) != 0; }
  bool FrameOut() const { return (b1 & 0x01) != 0; }
  int SpeedChange() const { return (b1 >> 1) & 0x07; }
  friend bool operator==(ColorChangeEntry, ColorChangeEntry) = default;
};

class SidecarHeader {
 public:
  using Image = std::array<std::uint8_t, SidecarOffset::Size>;

  // All zero; see Default() for a usable record.
  SidecarHeader() { bytes_.fill(0); }
  // The record of a design that has no sidecar yet. `designFileName` gives the name field by
  // `rule` (see sidecarNameFor).
  static SidecarHeader Default(std::string_view designFileName, SidecarNameRule rule = SidecarNameRule::Lan);

  const Image& Data() const { return bytes_; }
  Image& MutableData() { return bytes_; }
  ByteView View() const { return {bytes_.data(), bytes_.size()}; }

  std::uint16_t ColorChangeCount() const { return u16(SidecarOffset::ColorChangeCount); }
  void SetColorChangeCount(std::uint16_t v) { put16(SidecarOffset::ColorChangeCount, v); }
  std::uint16_t ScaleX() const { return u16(SidecarOffset::ScaleX); }
  void SetScaleX(std::uint16_t v) { put16(SidecarOffset::ScaleX, v); }
  std::uint16_t ScaleY() const { return u16(SidecarOffset::ScaleY); }
  void SetScaleY(std::uint16_t v) { put16(SidecarOffset::ScaleY, v); }
  std::int16_t Angle() const { return s16(SidecarOffset::Angle); }
  void SetAngle(std::int16_t v) { put16(SidecarOffset::Angle, static_cast<std::uint16_t>(v)); }
  // Tenths of a millimetre, -10..10: the low byte, signed; the high byte is always 0.
  int Width() const { return static_cast<std::int8_t>(bytes_[SidecarOffset::Width]); }
  void SetWidth(int tenths) { put16(SidecarOffset::Width, static_cast<std::uint16_t>(tenths & 0xFF)); }
  std::uint16_t Conversion() const { return u16(SidecarOffset::Conversion); }
  void SetConversion(std::uint16_t v) { put16(SidecarOffset::Conversion, v); }
  std::int16_t OffsetX() const { return s16(SidecarOffset::OffsetX); }
  void SetOffsetX(std::int16_t v) { put16(SidecarOffset::OffsetX, static_cast<std::uint16_t>(v)); }
  std::int16_t OffsetY() const { return s16(SidecarOffset::OffsetY); }
  void SetOffsetY(std::int16_t v) { put16(SidecarOffset::OffsetY, static_cast<std::uint16_t>(v)); }
  std::int16_t FrameOutX() const { return s16(SidecarOffset::FrameOutX); }
  void SetFrameOutX(std::int16_t v) { put16(SidecarOffset::FrameOutX, static_cast<std::uint16_t>(v)); }
  std::int16_t FrameOutY() const { return s16(SidecarOffset::FrameOutY); }
  void SetFrameOutY(std::int16_t v) { put16(SidecarOffset::FrameOutY, static_cast<std::uint16_t>(v)); }
  std::uint16_t Priority() const { return u16(SidecarOffset::Priority); }
  void SetPriority(std::uint16_t v) { put16(SidecarOffset::Priority, v); }
  std::uint8_t PiecesX() const { return bytes_[SidecarOffset::PiecesX]; }
  void SetPiecesX(std::uint8_t v) { bytes_[SidecarOffset::PiecesX] = v; }
  std::uint8_t PiecesY() const { return bytes_[SidecarOffset::PiecesY]; }
  void SetPiecesY(std::uint8_t v) { bytes_[SidecarOffset::PiecesY] = v; }
  std::uint16_t PiecesTotal() const { return u16(SidecarOffset::PiecesTotal); }
  void SetPiecesTotal(std::uint16_t v) { put16(SidecarOffset::PiecesTotal, v); }
  std::int16_t SpaceX() const { return s16(SidecarOffset::SpaceX); }
  void SetSpaceX(std::int16_t v) { put16(SidecarOffset::SpaceX, static_cast<std::uint16_t>(v)); }
  std::int16_t SpaceY() const { return s16(SidecarOffset::SpaceY); }
  void SetSpaceY(std::int16_t v) { put16(SidecarOffset::SpaceY, static_cast<std::uint16_t>(v)); }
  std::uint8_t ProductionMark() const { return bytes_[SidecarOffset::ProductionMark]; }
  void SetProductionMark(std::uint8_t v) { bytes_[SidecarOffset::ProductionMark] = v; }
  // The 8 characters of the name field as stored.
  std::string Name() const;
  // ASCII only (other characters become '_'), cut to 8, padded with blanks.
  void SetName(std::string_view text);

  // Blocks 1..250 have an entry; any other block has none (an empty entry comes back and
  // setting it changes nothing).
  static bool HasEntry(int block) { return block >= 1 && block <= static_cast<int>(SidecarOffset::EntryCount); }
  ColorChangeEntry Entry(int block) const;
  void SetEntry(int block, ColorChangeEntry entry);
  // The colour-change count field, kept within the 250 entries there are.
  void SetColorChangeCountClamped(int blocks);

  bool HasMagic() const;

  friend bool operator==(const SidecarHeader&, const SidecarHeader&) = default;

 private:
  std::uint16_t u16(std::size_t at) const {
    return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }
  std::int16_t s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  void put16(std::size_t at, std::uint16_t v) {
    bytes_[at] = static_cast<std::uint8_t>(v & 0xFF);
    bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }

  Image bytes_;
};

// The name field a design file gets by default: the file name (a path's folders are dropped)
// by `rule`, cut to 8 and padded with blanks. Characters, not bytes, are counted; anything but
// ASCII becomes '_'.
std::string sidecarNameFor(std::string_view designFileName, SidecarNameRule rule = SidecarNameRule::Lan);

// How much of a sidecar file a reader takes into the caller's record.
enum class SidecarReadExtent {
  // Bytes 0..1523 (parameters and the 250 entries) except byte 3, which keeps the caller's
  // value; the rest of the record is left alone. The tape readers do this.
  ParametersAndEntries,
  // All 3072 bytes. The DST-family readers do this.
  Whole,
};

// Copies what the file held into the record; a short file leaves the rest of the record as it was.
void copySidecarInto(SidecarHeader& record, ByteView file, SidecarReadExtent extent);

// The bytes a rewrite of a sidecar puts into the file: the record's parameters and colour
// entries (bytes 0..1523, which the programs read and set), and every later byte as `onDisk`
// (the sidecar as it lies on disk now) holds it. Neither program reads or sets those later
// bytes; other parts own them, such as the production threads the order feed registers. Bytes
// that `onDisk` does not reach come from the record.
SidecarHeader::Image sidecarImageKeeping(const SidecarHeader& record, ByteView onDisk);
