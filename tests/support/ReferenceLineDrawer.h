#pragma once
// The design pictures' line drawer in its plainest form, kept as the yardstick for the fast one
// in the drawing core: what the fast drawer puts on a surface must match this pixel for pixel.
//
// Every line is stepped pixel by pixel (Bresenham, both ends included, coordinates cut toward
// zero) on a plane without borders, and each pixel is checked against the surface. A line with
// an end farther away than twice the surface's width plus height is first cut to the surface in
// floating point (Cohen-Sutherland against [0, width) x [0, height)), so that the cut ends are
// stepped instead. Needle-down points are single pixels or 3 x 3 squares.
//
// It is a sink like any other: a walk hands it batches of lines and points.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "common/formats/DesignDrawing.h"

class ReferenceLineDrawer final : public DrawingSink {
 public:
  explicit ReferenceLineDrawer(PixelSurface surface, bool bigDots = false) : surface_(surface), bigDots_(bigDots) {}

  void Segments(std::span<const DrawnSegment> segments) override {
    for (const DrawnSegment& s : segments) Line(s.x0, s.y0, s.x1, s.y1, surfacePixelOf(s.colour));
  }
  void Points(std::span<const DrawnPoint> points) override {
    for (const DrawnPoint& p : points) Point(p.x, p.y, surfacePixelOf(p.colour));
  }

  void Line(double x0, double y0, double x1, double y1, std::uint32_t pixel) {
    if (!surface_.CanDraw()) return;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    const double width = surface_.width, height = surface_.height;
    const double reach = 2.0 * (width + height);
    const auto near = [&](double x, double y) {
      return x > -reach && x < width + reach && y > -reach && y < height + reach;
    };
    if (!near(x0, y0) || !near(x1, y1)) {
      if (!cut(x0, y0, x1, y1)) return;
    }
    step(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), pixel);
  }

  void Point(double x, double y, std::uint32_t pixel) {
    if (!surface_.CanDraw()) return;
    const int reach = bigDots_ ? 1 : 0;
    if (!(x > -1.0 - reach && x < surface_.width + 1.0 + reach && y > -1.0 - reach &&
          y < surface_.height + 1.0 + reach))
      return;
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    for (int row = py - reach; row <= py + reach; ++row)
      for (int column = px - reach; column <= px + reach; ++column) plot(column, row, pixel);
  }

 private:
  void plot(int x, int y, std::uint32_t pixel) {
    if (x >= 0 && y >= 0 && x < surface_.width && y < surface_.height)
      surface_.pixels[static_cast<std::ptrdiff_t>(y) * surface_.pixelsPerLine + x] = pixel;
  }

  // Bresenham over all octants: the major axis steps every pixel; the minor axis steps when
  // twice the error has passed the other axis' length.
  void step(int x0, int y0, int x1, int y1, std::uint32_t pixel) {
    const int adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = adx - ady;
    for (;;) {
      plot(x0, y0, pixel);
      if (x0 == x1 && y0 == y1) return;
      const int twice = 2 * error;
      if (adx >= ady) {
        error -= ady;
        x0 += sx;
        if (twice <= adx) error += adx, y0 += sy;
      } else {
        error += adx;
        y0 += sy;
        if (twice >= -ady) error -= ady, x0 += sx;
      }
    }
  }

  bool cut(double& x0, double& y0, double& x1, double& y1) const {
    const double right = std::nextafter(static_cast<double>(surface_.width), 0.0);
    const double bottom = std::nextafter(static_cast<double>(surface_.height), 0.0);
    const auto outcode = [&](double x, double y) {
      return (x < 0.0 ? 1 : x > right ? 2 : 0) | (y < 0.0 ? 4 : y > bottom ? 8 : 0);
    };
    int code0 = outcode(x0, y0), code1 = outcode(x1, y1);
    for (int round = 0; round < 8 && (code0 | code1) != 0; ++round) {
      if ((code0 & code1) != 0) return false;
      const bool first = code0 != 0;
      const int code = first ? code0 : code1;
      double x, y;
      if (code & 8) {
        y = bottom;
        x = x0 + (x1 - x0) * ((bottom - y0) / (y1 - y0));
      } else if (code & 4) {
        y = 0.0;
        x = x0 + (x1 - x0) * ((0.0 - y0) / (y1 - y0));
      } else if (code & 2) {
        x = right;
        y = y0 + (y1 - y0) * ((right - x0) / (x1 - x0));
      } else {
        x = 0.0;
        y = y0 + (y1 - y0) * ((0.0 - x0) / (x1 - x0));
      }
      if (first) {
        x0 = x, y0 = y, code0 = outcode(x0, y0);
      } else {
        x1 = x, y1 = y, code1 = outcode(x1, y1);
      }
    }
    if ((code0 & code1) != 0) return false;
    x0 = std::clamp(x0, 0.0, right);
    y0 = std::clamp(y0, 0.0, bottom);
    x1 = std::clamp(x1, 0.0, right);
    y1 = std::clamp(y1, 0.0, bottom);
    return true;
  }

  PixelSurface surface_;
  bool bigDots_ = false;
};
