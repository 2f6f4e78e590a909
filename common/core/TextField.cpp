/*
 * Writes UTF-8 text into a fixed-width byte field and reads it back: putTextField clears the whole
 * field and copies at most its room, and textField decodes what textFieldBytes returns, which
 * stops at the first NUL or at the buffer's end.
 */
#include "common/core/TextField.h"

#include <algorithm>

bool putTextField(MutableByteView bytes, std::size_t offset, std::size_t width, std::string_view utf8,
                  FieldEnd end, FieldCodePage codePage) {
  if (!le::fits(bytes.size(), offset, width)) return false;
  const MutableByteView field = bytes.subspan(offset, width);
  std::fill(field.begin(), field.end(), std::uint8_t{0});
  std::string encoded;
  switch (codePage) {
    case FieldCodePage::Latin1:
      // One byte per character, so cutting it never splits a character.
      encoded = toAsciiField(utf8);
      break;
  }
  std::size_t room = width;
  // The NUL is the byte kept back: width 8 and "ABCDEFGHIJ" write "ABCDEFG" and keep the cleared
  // NUL, while FullWidth writes "ABCDEFGH"; a width of 0 writes nothing.
  if (end == FieldEnd::NulTerminated && room > 0) --room;
  const std::size_t count = std::min(room, encoded.size());
  std::copy_n(reinterpret_cast<const std::uint8_t*>(encoded.data()), count, field.begin());
  return true;
}

std::string textFieldBytes(ByteView bytes, std::size_t offset, std::size_t width) {
  if (offset >= bytes.size()) return {};
  const ByteView field = bytes.subspan(offset, std::min(width, bytes.size() - offset));
  const auto nul = std::find(field.begin(), field.end(), std::uint8_t{0});
  return std::string(field.begin(), nul);
}

std::string textField(ByteView bytes, std::size_t offset, std::size_t width, FieldCodePage codePage) {
  const std::string raw = textFieldBytes(bytes, offset, width);
  switch (codePage) {
    case FieldCodePage::Latin1:
      return latin1ToUtf8(raw);
  }
  return raw;
}
