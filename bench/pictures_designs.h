#pragma once
// Made-up designs of a given size for the picture benchmarks: colour blocks of satin-like
// back-and-forth stitches wandering over about 20 x 20 cm, with a jump now and then.

#include <cstdint>
#include <random>

#include "common/formats/StitchList.h"

inline StitchList benchmarkDesign(std::size_t stitches, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> step(-40, 40);
  StitchList list;
  list.Reserve(stitches + stitches / 500 + 16);
  list.Append(StitchRecord::ColourChange(1));
  std::int64_t x = 0, y = 0;
  for (std::size_t i = 0; i < stitches; ++i) {
    if (i > 0 && i % 5000 == 0) list.Append(StitchRecord::ColourChange(static_cast<std::uint8_t>(16 + i / 5000)));
    if (i % 997 == 0) list.Append(StitchRecord::JumpMarker());
    int dx = step(random), dy = step(random);
    // Keep the design within about +-1000 units.
    if ((x > 1000 && dx > 0) || (x < -1000 && dx < 0)) dx = -dx;
    if ((y > 1000 && dy > 0) || (y < -1000 && dy < 0)) dy = -dy;
    x += dx;
    y += dy;
    list.Append(StitchRecord::Move(dx, dy));
  }
  list.Append(StitchRecord::End());
  return list;
}
