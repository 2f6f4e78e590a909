#pragma once
// The yardstick for design reading: the plainest loop that turns a file's three-byte records
// into two-byte moves by table look-up, written apart from the project's decoder (its own
// tables, no control records, no lead or resync rules) and run in the same benchmark as the
// project's reader, so that the ratio of the two holds whatever else the machine is doing.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

enum class PlainForm { Ternary, SignFirst, SignLast };

struct PlainTables {
  std::array<std::array<std::int8_t, 256>, 3> x{}, y{};
  PlainTables() {
    // Balanced ternary: per byte, the +1/-1 bits of x and y digits 1, 3, 9, 27, 81.
    const int xw[3][2][2] = {{{0x01, 1}, {0x04, 9}}, {{0x01, 3}, {0x04, 27}}, {{0x04, 81}, {0, 0}}};
    const int yw[3][2][2] = {{{0x80, 1}, {0x20, 9}}, {{0x80, 3}, {0x20, 27}}, {{0x20, 81}, {0, 0}}};
    for (int b = 0; b < 3; ++b)
      for (int v = 0; v < 256; ++v)
        for (int d = 0; d < 2; ++d) {
          if (xw[b][d][0] && (v & xw[b][d][0])) x[b][v] += xw[b][d][1];
          if (xw[b][d][0] && (v & (xw[b][d][0] << 1))) x[b][v] -= xw[b][d][1];
          if (yw[b][d][0] && (v & yw[b][d][0])) y[b][v] += yw[b][d][1];
          if (yw[b][d][0] && (v & (yw[b][d][0] >> 1))) y[b][v] -= yw[b][d][1];
        }
  }
};

// Branch-free: the signs of real designs are as good as random.
inline std::int8_t negatedIf(int magnitude, int negative) {
  return static_cast<std::int8_t>((magnitude ^ -negative) + negative);
}

// Decodes whole records of `in` into `out` (room for n/3 moves); returns the moves written.
template <PlainForm form>
std::size_t plainDecodeAs(const std::uint8_t* in, std::size_t n, std::int8_t* out) {
  static const PlainTables t;
  const std::size_t records = n / 3;
  for (std::size_t i = 0; i < records; ++i, in += 3, out += 2) {
    if constexpr (form == PlainForm::Ternary) {
      out[0] = static_cast<std::int8_t>(t.x[0][in[0]] + t.x[1][in[1]] + t.x[2][in[2]]);
      out[1] = static_cast<std::int8_t>(t.y[0][in[0]] + t.y[1][in[1]] + t.y[2][in[2]]);
    } else if constexpr (form == PlainForm::SignFirst) {  // F Y X
      out[0] = negatedIf(in[2], (in[0] >> 5) & 1);
      out[1] = negatedIf(in[1], (in[0] >> 6) & 1);
    } else {  // Y X F
      out[0] = negatedIf(in[1], (in[2] >> 6) & 1);
      out[1] = negatedIf(in[0], (in[2] >> 5) & 1);
    }
  }
  return records;
}

inline std::size_t plainDecode(PlainForm form, const std::uint8_t* in, std::size_t n, std::int8_t* out) {
  switch (form) {
    case PlainForm::Ternary: return plainDecodeAs<PlainForm::Ternary>(in, n, out);
    case PlainForm::SignFirst: return plainDecodeAs<PlainForm::SignFirst>(in, n, out);
    case PlainForm::SignLast: return plainDecodeAs<PlainForm::SignLast>(in, n, out);
  }
  return 0;
}

// The whole file read in 64 KiB pieces and decoded into one array sized from the file; the
// lead (`skip` bytes) is passed over. Returns the moves decoded.
inline std::size_t plainReadFile(const char* path, PlainForm form, std::size_t skip) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  ::lseek(fd, static_cast<off_t>(skip), SEEK_SET);
  const std::size_t records = static_cast<std::size_t>(size) / 3;
  const auto moves = std::make_unique_for_overwrite<std::int8_t[]>(2 * records + 2);
  static thread_local std::array<std::uint8_t, 64 * 1024 + 2> buffer;
  std::size_t carried = 0, written = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data() + carried, 64 * 1024);
    if (n <= 0) break;
    const std::size_t have = carried + static_cast<std::size_t>(n);
    written += plainDecode(form, buffer.data(), have, moves.get() + 2 * written);
    carried = have % 3;
    for (std::size_t i = 0; i < carried; ++i) buffer[i] = buffer[have - carried + i];
  }
  ::close(fd);
  volatile std::int8_t sink = written ? moves[2 * written - 1] : 0;
  (void)sink;
  return written;
}
