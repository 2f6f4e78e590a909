#pragma once
// The geometry of a barcode picture: from the picture's settings, an element string and the
// measured sizes of its texts to the rectangles of the bars and the frame, the places of the
// texts and the size of the box. No drawing here; the barcode picture paints what this gives.
//
// All sizes are in pixels; "div" is integer division toward zero, as the picture has always
// measured.

#include <cstdint>
#include <string>
#include <vector>

#include "common/formats/BarcodeEncoders.h"

namespace barcode {

enum TLocation : int { locLeft = 0, locCenter = 1, locRight = 2 };

// Largest picture side and area that is drawn; anything larger "cannot be drawn".
inline constexpr std::int64_t MaxPictureSide = 16384;
inline constexpr std::int64_t MaxPictureArea = std::int64_t{1} << 25;

struct TextSize {
  int width = 0;
  int height = 0;
};

// Left, top, right, bottom: right and bottom lie outside the rectangle.
struct BarRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const BarRect&) const = default;
};

struct BarPoint {
  int x = 0;
  int y = 0;
  bool operator==(const BarPoint&) const = default;
};

struct LayoutInput {
  TBarTypes barType = cbarJAN;
  std::string elements;
  int scale = 1;
  int elementRatio = 20;
  int barHeight = 105;
  int barLeft = 0;
  int barTop = 0;
  int spaceUp = 0;
  int spaceDown = 0;
  int spaceLeft = 10;
  int spaceRight = 10;
  int barFrame = 0;
  TLocation commentUpLoc = locLeft;
  TLocation commentDownLoc = locLeft;
  TextSize symbol;       // zero when the symbol text is not shown
  TextSize commentUp;    // zero when there is no comment
  TextSize commentDown;
};

struct Layout {
  // False: nothing can be drawn (no bars, or a box beyond the largest picture).
  bool drawable = false;
  int barWidth = 0;    // the larger of the bars and the symbol text
  int barHeight = 0;   // the (possibly raised) height of bars and symbol text
  int barFrame = 0;    // the (possibly lowered) frame thickness
  int totalWidth = 0;  // quiet zones included
  int totalHeight = 0;
  int barsHeight = 0;  // H: the height of the bars alone
  std::vector<BarRect> bars;
  std::vector<BarRect> frame;  // empty when there is no frame
  BarPoint symbolAt;           // top left of the symbol text
  BarPoint commentUpAt;
  BarPoint commentDownAt;
  BarRect box;                 // barLeft, barTop, barLeft + totalWidth, barTop + totalHeight
};

// Pixel width of one element digit of a non-customer element string.
int elementWidth(TBarTypes type, char digit, int scale, int elementRatio);

// The thickness a frame around `box` can have: `wanted` lowered to half the box less one, 0
// when the box is too small.
int clampedFrame(const BarRect& box, int wanted);
// The four rectangles of a frame of thickness `frame` inside `box`.
std::vector<BarRect> frameRects(const BarRect& box, int frame);

// Where the box goes before the picture is turned by `angle` (0, 90, 180, 270) so that it ends
// at (left, top) afterwards, in a control of `controlWidth` x `controlHeight`.
BarPoint placeForRotation(int angle, int left, int top, int totalWidth, int totalHeight, int controlWidth,
                          int controlHeight);

// The layout at the input's BarLeft/BarTop (already placed for rotation by the caller).
Layout layOut(const LayoutInput& input);

}  // namespace barcode
