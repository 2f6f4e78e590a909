#pragma once
// A read-only view of one received frame. Every field read is checked against the bytes
// really received: a read that would pass the end gives an empty optional (or 0 for the
// type and letters), so a handler cannot read what the machine never sent.
// The view does not own the bytes: keep the frame alive while the view is used.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/core/Bytes.h"

class FrameView {
 public:
  FrameView() = default;
  explicit FrameView(ByteView bytes) : bytes_(bytes) {}
  FrameView(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  ByteView bytes() const { return bytes_; }

  // 'U' '>' 'U' at the start: a frame from a machine (not an echo of a PC frame).
  bool isFromMachine() const;
  // Byte 3; '\0' when the frame is shorter.
  char type() const;
  // Sub-letter i (0..2) at byte 6 + i; 0xFF stands for none; 0 when the frame is shorter.
  std::uint8_t letter(std::size_t index) const;
  // The first letters.size() sub-letters (at most three) equal the given ones, so "PI" matches
  // "PI" followed by anything, and "PO\xFF" only "PO" with no third letter.
  bool hasLetters(std::string_view letters) const;
  // Type and sub-letters together: is('M', "PPR").
  bool is(char type, std::string_view letters) const { return this->type() == type && hasLetters(letters); }
  // The payload length field (bytes 4-5).
  std::optional<std::uint16_t> lengthField() const { return u16(4); }

  std::optional<std::uint8_t> u8(std::size_t offset) const { return le::u8(bytes_, offset); }
  std::optional<std::int8_t> s8(std::size_t offset) const { return le::s8(bytes_, offset); }
  std::optional<std::uint16_t> u16(std::size_t offset) const { return le::u16(bytes_, offset); }
  std::optional<std::int16_t> s16(std::size_t offset) const { return le::s16(bytes_, offset); }
  std::optional<std::uint32_t> u32(std::size_t offset) const { return le::u32(bytes_, offset); }
  std::optional<std::int32_t> s32(std::size_t offset) const { return le::s32(bytes_, offset); }
  // Three bytes b0 + b1*256 + b2*65536.
  std::optional<std::uint32_t> u24(std::size_t offset) const;

  // Exactly n bytes from offset, Latin-1 decoded to UTF-8 (zero bytes kept as they are).
  std::optional<std::string> text(std::size_t offset, std::size_t count) const;
  // At most maxCount bytes from offset, ending before the first zero byte; Latin-1 to UTF-8.
  // Empty optional only when offset itself lies past the end.
  std::optional<std::string> zeroTerminatedText(std::size_t offset, std::size_t maxCount) const;
  // A sub-range of the frame; empty optional when it does not fit.
  std::optional<ByteView> slice(std::size_t offset, std::size_t count) const;

 private:
  ByteView bytes_;
};

// The part of a machine's reply a parser may read: the frame before its end mark 0x0D 0x00, so
// that the mark is never taken for a field, a count or an entry. A frame without the mark (one
// cut at its length, or a test's bare bytes) is read as it came.
FrameView replyData(ByteView frame);
inline FrameView replyData(const std::uint8_t* bytes, std::size_t length) {
  return replyData(ByteView(bytes, length));
}
inline FrameView replyData(const FrameView& frame) { return replyData(frame.bytes()); }
