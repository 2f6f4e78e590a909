#pragma once
// A LayoutCanvas that draws nothing and keeps every call in order, with the pen state the calls
// leave, for tests of the layout model's drawing.

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "lan/lettering/model/LayoutCanvas.h"

enum class CanvasCall : std::uint8_t {
  MoveTo, LineTo, PenColor, PenWidth, PenMode, Ellipse, Arc, Rectangle, BrushStyle
};

// One call: its coordinates in order (unused ones 0). A pen colour, width or mode call and a
// brush style call keep their value in args[0].
struct RecordedCanvasCall {
  CanvasCall call = CanvasCall::MoveTo;
  std::array<std::int64_t, 8> args{};
  friend bool operator==(const RecordedCanvasCall&, const RecordedCanvasCall&) = default;
};

inline RecordedCanvasCall MoveToCall(int x, int y) { return {CanvasCall::MoveTo, {x, y}}; }
inline RecordedCanvasCall LineToCall(int x, int y) { return {CanvasCall::LineTo, {x, y}}; }
inline RecordedCanvasCall PenColorCall(ColorRef c) { return {CanvasCall::PenColor, {std::int64_t(c)}}; }
inline RecordedCanvasCall PenWidthCall(int w) { return {CanvasCall::PenWidth, {w}}; }
inline RecordedCanvasCall PenModeCall(LayoutPenMode m) {
  return {CanvasCall::PenMode, {static_cast<std::int64_t>(m)}};
}
inline RecordedCanvasCall BrushStyleCall(LayoutBrushStyle s) {
  return {CanvasCall::BrushStyle, {static_cast<std::int64_t>(s)}};
}
inline RecordedCanvasCall EllipseCall(int x1, int y1, int x2, int y2) {
  return {CanvasCall::Ellipse, {x1, y1, x2, y2}};
}
inline RecordedCanvasCall ArcCall(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return {CanvasCall::Arc, {x1, y1, x2, y2, x3, y3, x4, y4}};
}
inline RecordedCanvasCall RectangleCall(int x1, int y1, int x2, int y2) {
  return {CanvasCall::Rectangle, {x1, y1, x2, y2}};
}

inline std::ostream& operator<<(std::ostream& out, const RecordedCanvasCall& c) {
  static const char* const names[] = {"MoveTo",  "LineTo", "PenColor",  "PenWidth",  "PenMode",
                                      "Ellipse", "Arc",    "Rectangle", "BrushStyle"};
  int count = 8;
  switch (c.call) {
    case CanvasCall::MoveTo:
    case CanvasCall::LineTo: count = 2; break;
    case CanvasCall::PenColor:
    case CanvasCall::PenWidth:
    case CanvasCall::PenMode:
    case CanvasCall::BrushStyle: count = 1; break;
    case CanvasCall::Ellipse:
    case CanvasCall::Rectangle: count = 4; break;
    case CanvasCall::Arc: break;
  }
  out << names[static_cast<int>(c.call)] << '(';
  for (int i = 0; i < count; ++i) out << (i ? ", " : "") << c.args[std::size_t(i)];
  return out << ')';
}

class RecordingLayoutCanvas : public LayoutCanvas {
 public:
  void MoveTo(int x, int y) override { calls.push_back(MoveToCall(x, y)); }
  void LineTo(int x, int y) override { calls.push_back(LineToCall(x, y)); }
  void SetPenColor(ColorRef colour) override {
    penColor_ = colour;
    calls.push_back(PenColorCall(colour));
  }
  ColorRef PenColor() const override { return penColor_; }
  void SetPenWidth(int width) override {
    penWidth_ = width;
    calls.push_back(PenWidthCall(width));
  }
  int PenWidth() const override { return penWidth_; }
  void SetPenMode(LayoutPenMode mode) override {
    penMode_ = mode;
    calls.push_back(PenModeCall(mode));
  }
  LayoutPenMode PenMode() const override { return penMode_; }
  void SetBrushStyle(LayoutBrushStyle style) override {
    brushStyle_ = style;
    calls.push_back(BrushStyleCall(style));
  }
  LayoutBrushStyle BrushStyle() const override { return brushStyle_; }
  void Ellipse(int x1, int y1, int x2, int y2) override { calls.push_back(EllipseCall(x1, y1, x2, y2)); }
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override {
    calls.push_back(ArcCall(x1, y1, x2, y2, x3, y3, x4, y4));
  }
  void Rectangle(int x1, int y1, int x2, int y2) override {
    calls.push_back(RectangleCall(x1, y1, x2, y2));
  }

  std::vector<RecordedCanvasCall> calls;

 private:
  ColorRef penColor_ = 0;  // black, width 1, copy: a fresh pen
  int penWidth_ = 1;
  LayoutPenMode penMode_ = LayoutPenMode::Copy;
  LayoutBrushStyle brushStyle_ = LayoutBrushStyle::Solid;  // the view's white brush
};
