#include "lan/lettering/ImageLayoutCanvas.h"

// Stub bodies until the view's drawing is built.
void ImageLayoutCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}
void ImageLayoutCanvas::LineTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}
void ImageLayoutCanvas::Ellipse(int, int, int, int) {}
void ImageLayoutCanvas::Arc(int, int, int, int, int, int, int, int) {}
void ImageLayoutCanvas::Rectangle(int, int, int, int) {}
