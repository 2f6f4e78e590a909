/*
 * Implements the bounds-checked reads of FrameView over a byte span it does not own. Each accessor
 * compares the requested range with the received size before touching a byte and gives an empty
 * optional (or 0) when the range does not fit. replyData drops a trailing 0x0D 0x00 end mark, so
 * parsers see only the reply's fields.
 */
#include "common/protocol/FrameView.h"

#include <algorithm>

#include "common/protocol/Frames.h"

bool FrameView::isFromMachine() const {
  return bytes_.size() >= 3 && bytes_[0] == frames::MachineStart[0] && bytes_[1] == frames::MachineStart[1] &&
         bytes_[2] == frames::MachineStart[2];
}

// A frame of exactly three bytes has no type byte, hence '>' and not '>='.
char FrameView::type() const { return bytes_.size() > 3 ? static_cast<char>(bytes_[3]) : '\0'; }

std::uint8_t FrameView::letter(std::size_t index) const {
  // Indices past the three sub-letters give 0, so a caller can never read into the values that
  // start at byte 9.
  if (index >= 3) return 0;
  const std::size_t offset = frames::LettersOffset + index;
  return offset < bytes_.size() ? bytes_[offset] : 0;
}

bool FrameView::hasLetters(std::string_view letters) const {
  // Only bytes 6..8 are sub-letters, so more than three letters can never match; an empty string
  // matches any frame.
  if (letters.size() > 3) return false;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const std::size_t offset = frames::LettersOffset + i;
    if (offset >= bytes_.size() || bytes_[offset] != static_cast<std::uint8_t>(letters[i])) return false;
  }
  return true;
}

std::optional<std::uint32_t> FrameView::u24(std::size_t offset) const {
  if (!le::fits(bytes_.size(), offset, 3)) return std::nullopt;
  // Little-endian: bytes 01 02 03 give 0x030201.
  return static_cast<std::uint32_t>(bytes_[offset]) | (static_cast<std::uint32_t>(bytes_[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes_[offset + 2]) << 16);
}

std::optional<std::string> FrameView::text(std::size_t offset, std::size_t count) const {
  if (!le::fits(bytes_.size(), offset, count)) return std::nullopt;
  return latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes_.data() + offset), count));
}

std::optional<std::string> FrameView::zeroTerminatedText(std::size_t offset, std::size_t maxCount) const {
  if (offset > bytes_.size()) return std::nullopt;
  // The scan is clamped to the bytes present, so an offset exactly at the end gives an empty
  // string and not an empty optional.
  const std::size_t available = std::min(maxCount, bytes_.size() - offset);
  std::size_t count = 0;
  while (count < available && bytes_[offset + count] != 0) ++count;
  return latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes_.data() + offset), count));
}

std::optional<ByteView> FrameView::slice(std::size_t offset, std::size_t count) const {
  if (!le::fits(bytes_.size(), offset, count)) return std::nullopt;
  return bytes_.subspan(offset, count);
}

FrameView replyData(ByteView frame) {
  const std::size_t n = frame.size();
  // Only one mark is removed: a frame ending 0D 00 0D 00 keeps its first pair.
  if (n >= 2 && frame[n - 2] == 0x0D && frame[n - 1] == 0x00) frame = frame.first(n - 2);
  return FrameView(frame);
}
