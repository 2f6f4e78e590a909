/*
 * Builds, reads and copies the 3072-byte parameter record. Fields are read and written at fixed
 * offsets. Default fills a fresh record, taking its name field from sidecarNameFor, which derives
 * it from a design file name. copySidecarInto moves a file's bytes into a record.
 * sidecarImageKeeping builds the image to write, keeping the on-disk bytes that lie past the
 * colour entries.
 */
#include "common/formats/SidecarHeader.h"

#include <algorithm>

namespace {
// Splits UTF-8 into whole characters (an invalid byte counts as one character of its own).
std::vector<std::string_view> charactersOf(std::string_view text) {
  std::vector<std::string_view> characters;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    // Only a byte from 0xC0 up takes the continuation bytes (10xxxxxx) that follow it, up to four
    // bytes in all. Any other byte is a piece of its own, so "é" (C3 A9) gives one two-byte piece
    // and a stray A9 gives one one-byte piece.
    if (lead >= 0xC0) {
      while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80 &&
             length < 4)
        ++length;
    }
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}
}  // namespace

std::string sidecarNameFor(std::string_view designFileName, SidecarNameRule rule) {
  // Everything up to the last '/' is dropped, so "dir/ABCD.DST" becomes "ABCD.DST".
  const auto slash = designFileName.find_last_of('/');
  if (slash != std::string_view::npos) designFileName.remove_prefix(slash + 1);
  auto characters = charactersOf(designFileName);
  // Characters, not bytes, are counted: "ABCD.DST" has 8, keeps 4 and gives "ABCD    ". With Lan,
  // "A.T" (3 characters) keeps none and gives eight blanks.
  std::size_t kept = characters.size() > 4 ? characters.size() - 4 : 0;
  // With Serial a name under four characters is kept whole, so "A.T" gives "A.T     ". A name of
  // exactly four characters keeps none under both rules.
  if (rule == SidecarNameRule::Serial && characters.size() < 4) kept = characters.size();
  std::string name;
  // Each kept character adds one byte: ASCII as it is, anything multi-byte or invalid as '_'. The
  // loop stops once eight bytes are in.
  for (std::size_t i = 0; i < kept && name.size() < SidecarOffset::NameLength; ++i)
    name += characters[i].size() == 1 && static_cast<unsigned char>(characters[i][0]) < 0x80 ? characters[i][0] : '_';
  name.resize(SidecarOffset::NameLength, ' ');
  return name;
}

SidecarHeader SidecarHeader::Default(std::string_view designFileName, SidecarNameRule rule) {
  SidecarHeader h;
  h.bytes_[0] = 0x55;
  h.bytes_[1] = 0xAA;
  h.bytes_[2] = 0x55;
  h.bytes_[3] = 0xAA;
  // One colour block, 100 for both scales, and one piece across, down and in total; every other
  // field keeps the constructor's zero.
  h.SetColorChangeCount(1);
  h.SetScaleX(100);
  h.SetScaleY(100);
  h.SetPiecesX(1);
  h.SetPiecesY(1);
  h.SetPiecesTotal(1);
  const std::string name = sidecarNameFor(designFileName, rule);
  // The name is exactly NameLength bytes, so the copy fills the name field and stops where
  // Extension begins.
  std::copy(name.begin(), name.end(), h.bytes_.begin() + SidecarOffset::Name);
  h.bytes_[SidecarOffset::Extension] = 'T';
  h.bytes_[SidecarOffset::Extension + 1] = 'A';
  h.bytes_[SidecarOffset::Extension + 2] = 'P';
  return h;
}

std::string SidecarHeader::Name() const {
  return std::string(bytes_.begin() + SidecarOffset::Name,
                     bytes_.begin() + SidecarOffset::Name + SidecarOffset::NameLength);
}

void SidecarHeader::SetName(std::string_view text) {
  std::string field = toAsciiField(text);
  field.resize(SidecarOffset::NameLength, ' ');
  std::copy(field.begin(), field.end(), bytes_.begin() + SidecarOffset::Name);
}

ColorChangeEntry SidecarHeader::Entry(int block) const {
  // Block n lies at 1024 + 2(n-1), so block 250 takes bytes 1522 and 1523, the last two before
  // EntriesEnd.
  if (!HasEntry(block)) return {};
  const std::size_t at = SidecarOffset::Entries + 2 * static_cast<std::size_t>(block - 1);
  return {bytes_[at], bytes_[at + 1]};
}

void SidecarHeader::SetEntry(int block, ColorChangeEntry entry) {
  if (!HasEntry(block)) return;
  const std::size_t at = SidecarOffset::Entries + 2 * static_cast<std::size_t>(block - 1);
  bytes_[at] = entry.b0;
  bytes_[at + 1] = entry.b1;
}

void SidecarHeader::SetColorChangeCountClamped(int blocks) {
  // Any count is forced into 0..250 before it is stored, so 300 blocks store 250 and -1 stores 0.
  const int limit = static_cast<int>(SidecarOffset::EntryCount);
  SetColorChangeCount(static_cast<std::uint16_t>(std::clamp(blocks, 0, limit)));
}

bool SidecarHeader::HasMagic() const {
  return bytes_[0] == 0x55 && bytes_[1] == 0xAA && bytes_[2] == 0x55 && bytes_[3] == 0xAA;
}

void copySidecarInto(SidecarHeader& record, ByteView file, SidecarReadExtent extent) {
  auto& bytes = record.MutableData();
  // Copies as many bytes as both hold; bytes a longer file has beyond 3072 are dropped.
  if (extent == SidecarReadExtent::Whole) {
    const std::size_t n = std::min(file.size(), bytes.size());
    std::copy_n(file.begin(), n, bytes.begin());
    return;
  }
  // Copies bytes 0..1523, or fewer for a short file, skipping byte 3, which keeps the record's own
  // value.
  const std::size_t n = std::min(file.size(), SidecarOffset::EntriesEnd);
  for (std::size_t i = 0; i < n; ++i)
    if (i != 3) bytes[i] = file[i];
}

SidecarHeader::Image sidecarImageKeeping(const SidecarHeader& record, ByteView onDisk) {
  SidecarHeader::Image image = record.Data();
  // Bytes from 1524 on are taken from onDisk as far as it reaches, so an onDisk shorter than 1525
  // bytes leaves the record's image unchanged.
  for (std::size_t i = SidecarOffset::EntriesEnd; i < image.size() && i < onDisk.size(); ++i) image[i] = onDisk[i];
  return image;
}
