#pragma once

#include <cstddef>
#include <cstdint>

// Bresenham from the pixel at `at` over `adx` x `ady` pixels, both ends included; the caller
// has checked that every pixel lies on the surface. The major axis steps every pixel; the minor
// axis steps without a branch (its steps are as good as random for stitches, and a mispredicted
// branch per pixel is most of the cost). `stepY` is one row, up or down.
inline void drawSteppedLine(std::uint32_t* at, int adx, int ady, std::ptrdiff_t stepX, std::ptrdiff_t stepY,
                            std::uint32_t pixel) {
  int error = adx - ady;
  if (adx >= ady) {
    for (int i = 0; i < adx; ++i) {
      *at = pixel;
      const int twice = 2 * error;
      error -= ady;
      at += stepX;
      const int minor = -static_cast<int>(twice <= adx);
      error += adx & minor;
      at += stepY & static_cast<std::ptrdiff_t>(minor);
    }
  } else {
    for (int i = 0; i < ady; ++i) {
      *at = pixel;
      const int twice = 2 * error;
      error += adx;
      at += stepY;
      const int minor = -static_cast<int>(twice >= -ady);
      error -= ady & minor;
      at += stepX & static_cast<std::ptrdiff_t>(minor);
    }
  }
  *at = pixel;
}
