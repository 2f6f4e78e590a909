#pragma once
// What the layout model draws on: a pen that moves and draws lines, ellipses, arcs and box
// outlines in view pixels (y downwards), with a colour, a width and a mode. The window's view
// implements it over its painter; RecordingLayoutCanvas keeps the calls for tests.
//
// The XOR and not-XOR modes combine the pen with what is already drawn so that drawing the same
// figure twice removes it; short-lived figures (drag outlines, marks) rely on that.

#include <cstdint>

#include "common/formats/ThreadPalette.h"

enum class LayoutPenMode : std::uint8_t { Copy, Xor, NotXor };

// Solid fills ellipses and boxes with the view's white brush; Clear leaves their inside alone.
enum class LayoutBrushStyle : std::uint8_t { Solid, Clear };

class LayoutCanvas {
 public:
  virtual ~LayoutCanvas() = default;

  // The pen position, from which LineTo draws.
  virtual void MoveTo(int x, int y) = 0;
  // A line from the pen position to (x, y), which becomes the pen position. The end pixel itself
  // is not drawn, so a line to the pen position draws a dot only with a pen wider than 1.
  virtual void LineTo(int x, int y) = 0;

  // ColorRef: red in the low byte, then green, then blue.
  virtual void SetPenColor(ColorRef colour) = 0;
  virtual ColorRef PenColor() const = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual int PenWidth() const = 0;
  virtual void SetPenMode(LayoutPenMode mode) = 0;
  virtual LayoutPenMode PenMode() const = 0;
  virtual void SetBrushStyle(LayoutBrushStyle style) = 0;
  virtual LayoutBrushStyle BrushStyle() const = 0;

  // The outline of the ellipse inside the box (x1, y1)-(x2, y2), filled with the brush.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  // Part of the outline of the ellipse inside the box (x1, y1)-(x2, y2), counter-clockwise on
  // the screen from where the ray from the box's centre through (x3, y3) meets it to where the
  // ray through (x4, y4) meets it.
  virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
  // The outline of the box (x1, y1)-(x2, y2), filled with the brush.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
};

// Keeps a canvas's pen (colour, width, mode) and gives it back when a short-lived figure is done.
class SavedPen {
 public:
  explicit SavedPen(LayoutCanvas& canvas)
      : canvas_(canvas), colour_(canvas.PenColor()), width_(canvas.PenWidth()), mode_(canvas.PenMode()) {}
  ~SavedPen() {
    canvas_.SetPenColor(colour_);
    canvas_.SetPenWidth(width_);
    canvas_.SetPenMode(mode_);
  }
  SavedPen(const SavedPen&) = delete;
  SavedPen& operator=(const SavedPen&) = delete;

 private:
  LayoutCanvas& canvas_;
  ColorRef colour_;
  int width_;
  LayoutPenMode mode_;
};
