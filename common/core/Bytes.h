#pragma once
// Little-endian fields in byte buffers (and the few big-endian ones the bank files hold),
// always bounds-checked. Reads past the end give nothing; writes past the end change nothing
// and report false.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using MutableByteView = std::span<std::uint8_t>;

namespace le {

inline bool fits(std::size_t size, std::size_t offset, std::size_t width) {
  return offset <= size && width <= size - offset;
}

template <typename T>
std::optional<T> read(ByteView bytes, std::size_t offset) {
  static_assert(std::is_integral_v<T>);
  if (!fits(bytes.size(), offset, sizeof(T))) return std::nullopt;
  std::make_unsigned_t<T> value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    value |= static_cast<std::make_unsigned_t<T>>(
        static_cast<std::make_unsigned_t<T>>(bytes[offset + i]) << (8 * i));
  return static_cast<T>(value);
}

inline std::optional<std::uint8_t> u8(ByteView b, std::size_t o) { return read<std::uint8_t>(b, o); }
inline std::optional<std::int8_t> s8(ByteView b, std::size_t o) { return read<std::int8_t>(b, o); }
inline std::optional<std::uint16_t> u16(ByteView b, std::size_t o) { return read<std::uint16_t>(b, o); }
inline std::optional<std::int16_t> s16(ByteView b, std::size_t o) { return read<std::int16_t>(b, o); }
inline std::optional<std::uint32_t> u32(ByteView b, std::size_t o) { return read<std::uint32_t>(b, o); }
inline std::optional<std::int32_t> s32(ByteView b, std::size_t o) { return read<std::int32_t>(b, o); }

template <typename T>
bool write(MutableByteView bytes, std::size_t offset, T value) {
  static_assert(std::is_integral_v<T>);
  if (!fits(bytes.size(), offset, sizeof(T))) return false;
  auto v = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i)
    bytes[offset + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
  return true;
}

inline bool put8(MutableByteView b, std::size_t o, std::uint8_t v) { return write(b, o, v); }
inline bool put16(MutableByteView b, std::size_t o, std::uint16_t v) { return write(b, o, v); }
inline bool put32(MutableByteView b, std::size_t o, std::uint32_t v) { return write(b, o, v); }

// Appending forms for building frames and records.
inline void append8(Bytes& out, std::uint8_t v) { out.push_back(v); }
inline void append16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void append32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// Copies raw bytes into a field; false (nothing written) when they do not fit.
inline bool putBytes(MutableByteView bytes, std::size_t offset, ByteView source) {
  if (!fits(bytes.size(), offset, source.size())) return false;
  for (std::size_t i = 0; i < source.size(); ++i) bytes[offset + i] = source[i];
  return true;
}

}  // namespace le

// Big-endian unsigned fields, as the pattern and character banks store them.
namespace be {

inline std::optional<std::uint32_t> read(ByteView bytes, std::size_t offset, std::size_t width) {
  if (!le::fits(bytes.size(), offset, width)) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[offset + i];
  return value;
}

inline std::optional<std::uint16_t> u16(ByteView b, std::size_t o) {
  const auto value = read(b, o, 2);
  if (!value) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}
// Three bytes, high first: 0 .. 0xFFFFFF.
inline std::optional<std::uint32_t> u24(ByteView b, std::size_t o) { return read(b, o, 3); }

}  // namespace be

// 8-bit text in fixed fields is Latin-1 on the wire; decoding it to UTF-8 loses nothing.
std::string latin1ToUtf8(std::string_view latin1);
// Text for a fixed 8-bit field: ASCII only, anything else becomes '_'.
std::string toAsciiField(std::string_view utf8);
