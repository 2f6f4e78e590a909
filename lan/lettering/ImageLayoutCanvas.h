#pragma once
// The layout model's canvas over a QImage (32-bit RGB): the view's screen image and its back
// bitmaps. Lines of width 1 go through a line drawer of our own (the end pixel left out, as
// the canvas promises), so XOR and not-XOR figures drawn twice vanish pixel for pixel and a
// full drawing of many stitches stays fast; wider pens, ellipses, arcs and boxes go through
// QPainter with the matching raster operation.
//
// The pen (colour, width, mode) and brush style are the canvas's own state, kept between
// calls like a device context's; the image may be replaced (a resize) under a canvas that
// points at it.

#include <QImage>

#include "lan/lettering/model/LayoutCanvas.h"

class ImageLayoutCanvas final : public LayoutCanvas {
 public:
  explicit ImageLayoutCanvas(QImage* image) : image_(image) {}

  QImage* Image() const { return image_; }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetPenColor(ColorRef colour) override { penColour_ = colour; }
  ColorRef PenColor() const override { return penColour_; }
  void SetPenWidth(int width) override { penWidth_ = width; }
  int PenWidth() const override { return penWidth_; }
  void SetPenMode(LayoutPenMode mode) override { penMode_ = mode; }
  LayoutPenMode PenMode() const override { return penMode_; }
  void SetBrushStyle(LayoutBrushStyle style) override { brushStyle_ = style; }
  LayoutBrushStyle BrushStyle() const override { return brushStyle_; }
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;

  // The brush colour of solid fills (the window's white unless set).
  void SetBrushColor(ColorRef colour) { brushColour_ = colour; }
  ColorRef BrushColor() const { return brushColour_; }

 private:
  QImage* image_;
  int penX_ = 0;
  int penY_ = 0;
  ColorRef penColour_ = 0;
  ColorRef brushColour_ = 0x00FFFFFF;
  int penWidth_ = 1;
  LayoutPenMode penMode_ = LayoutPenMode::Copy;
  LayoutBrushStyle brushStyle_ = LayoutBrushStyle::Solid;
};
