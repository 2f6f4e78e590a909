#pragma once
// Drawing a design: one streaming walk over the stitch records that every picture of a design
// goes through (the viewer, the thumbnails and previews), and a line drawer of our own into a
// surface of 32-bit pixels.
//
// The walk turns records into lines and needle-down points in pixel coordinates and hands them
// to a sink in small fixed-size batches; nothing proportional to the design is built. Pixel
// coordinates are handed over as doubles, before any cut to integers: the line drawer clips them
// to its surface first and only then cuts them toward zero, so that positions far outside (a
// strong zoom, a huge design) neither overflow nor cost more than a line across the surface.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "common/formats/StitchRecord.h"
#include "common/formats/ThreadPalette.h"

class SidecarHeader;

// A surface of 32-bit pixels 0xAARRGGBB (the layout of a 32-bit RGB image), row after row.
struct PixelSurface {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t pixelsPerLine = 0;

  bool CanDraw() const { return pixels != nullptr && width > 0 && height > 0; }
};

// A palette colour (0x00BBGGRR) as an opaque surface pixel.
std::uint32_t surfacePixelOf(ColorRef colorRef);

// The colours of needle-down points: yellow for blocks whose colour number has a low digit of
// 0..3 (the darkest shades of each palette row), black for the others.
inline constexpr ColorRef NeedlePointYellow = 0x0000FFFF;
inline constexpr ColorRef NeedlePointBlack = 0x00000000;
ColorRef needlePointColour(std::uint8_t colourNumber);

// The machine's scale, rotation and conversion as the sidecar holds them. The width is not part
// of the drawing.
struct DrawAdjustment {
  int scaleX = 100;  // percent
  int scaleY = 100;  // percent
  int angle = 0;     // degrees, counter-clockwise on the cloth
  int conversion = 0;  // 0..7: which of the eight mirror/rotation forms; others draw as 0

  // Scale 100/100, angle 0 and conversion 0: the design is drawn as stored.
  bool IsPlain() const { return scaleX == 100 && scaleY == 100 && angle == 0 && conversion == 0; }
  static DrawAdjustment FromHeader(const SidecarHeader& header);
};

// The eight conversions of the sidecar applied to a point (p, q) in view orientation (y
// downwards): 0 as it is, 1 turned 90 degrees clockwise on the screen, 2 turned 180 degrees,
// 3 turned 90 degrees counter-clockwise, 4 mirrored left to right, 5 mirrored about the rising
// diagonal, 6 mirrored top to bottom, 7 mirrored about the falling diagonal; others as 7.
inline void ConvertPoint(int conversion, double p, double q, double& x, double& y) {
  switch (conversion) {
    case 0: x = p, y = q; break;
    case 1: x = -q, y = p; break;
    case 2: x = -p, y = -q; break;
    case 3: x = q, y = -p; break;
    case 4: x = -p, y = q; break;
    case 5: x = -q, y = -p; break;
    case 6: x = p, y = -q; break;
    default: x = q, y = p; break;
  }
}

// Each mode: only one colour block is drawn. The block is given as in the colour block list:
// its first stitch (the count the list keeps for it) and its colour number.
struct EachBlock {
  std::uint32_t firstStitch = 0;
  std::uint8_t colour = 0;
};

// How a position of the walk becomes a pixel. Positions are view positions in design units with
// y downwards (origin + running sum of moves, dy taken negative); the pixel coordinate is
//   offset + position x multiply            (divide 1: the viewer, multiply = zoom)
//   offset + (position / divide) x multiply (divide > 1: a reduced picture; whole units divided
//                                            toward zero, as the pictures have always been placed)
// and the line drawer cuts it toward zero. The viewer's offset is the back buffer's margin.
struct PixelMapping {
  double offsetX = 0.0;
  double offsetY = 0.0;
  double multiply = 1.0;
  std::int64_t divide = 1;
};

// Everything a walk needs besides the records.
struct DesignWalk {
  // View position of the design's start point, in design units.
  std::int64_t originX = 0;
  std::int64_t originY = 0;
  PixelMapping mapping;

  // Jump lines on: the move after a jump code is drawn like any stitch. Off: that one move only
  // moves the pen (and its needle-down point is left out).
  bool jumpLines = true;
  // The end record ends the walk (the pictures); otherwise it is passed over like other codes.
  bool stopAtEnd = false;
  // A colour change that is the last record or stands directly before the end record keeps the
  // pen (the viewer); otherwise every colour change sets it (the pictures).
  bool keepPenAtTrailingColourChange = true;

  // Scale, rotation and conversion, applied about the start point; nullopt or a plain
  // adjustment draws the records as stored.
  std::optional<DrawAdjustment> adjustment;

  // Each mode: only this block. nullopt (also for a design without colour blocks) draws all.
  std::optional<EachBlock> eachBlock;

  // Record whose position the walk reports as the cross (the editor's cursor); NoRecord or a
  // record the walk never meets reports the start point.
  static constexpr std::size_t NoRecord = static_cast<std::size_t>(-1);
  std::size_t crossRecord = NoRecord;
};

struct DrawnSegment {
  double x0, y0, x1, y1;
  ColorRef colour;
};

struct DrawnPoint {
  double x, y;
  ColorRef colour;
};

// Receives what a walk yields, in batches, in drawing order.
class DrawingSink {
 public:
  virtual ~DrawingSink() = default;
  virtual void Segments(std::span<const DrawnSegment> segments) = 0;
  virtual void Points(std::span<const DrawnPoint> points) = 0;
};

struct WalkResult {
  // Where the walk ended: view position in design units (the adjusted offset included).
  double endX = 0.0;
  double endY = 0.0;
  // View position of the cross (see DesignWalk::crossRecord).
  double crossX = 0.0;
  double crossY = 0.0;
};

// The lines of the design, in the block colours (black until the first colour change).
WalkResult WalkDesignLines(std::span<const StitchRecord> records, const DesignWalk& walk, DrawingSink& sink);

// The needle-down points: the start point and the point after every stitch, coloured by the
// block's colour number (black until the first colour change). In Each mode the block's colour
// change that follows ends them.
void WalkNeedlePoints(std::span<const StitchRecord> records, const DesignWalk& walk, DrawingSink& sink);

// The record index at which the lines of an Each mode block start (the record after the block's
// colour change) and the view-unit offset reached there; exposed for the tests and the viewer.
struct EachStart {
  std::size_t record = 0;
  std::int64_t x = 0;  // running sums of the moves before it, y downwards
  std::int64_t y = 0;
};
EachStart findEachStart(std::span<const StitchRecord> records, const EachBlock& block);

// The line drawer: 1-pixel lines (both end points included) and needle-down points into a
// surface. Coordinates are cut toward zero and the line between the two pixels is drawn as on a
// plane without borders, what falls off the surface left out; a line with an end far outside is
// first clipped to the surface in floating point, so that no coordinate overflows and the cost
// stays that of a line across the surface.
class SurfaceRasteriser final : public DrawingSink {
 public:
  explicit SurfaceRasteriser(PixelSurface surface, bool bigDots = false);

  void Segments(std::span<const DrawnSegment> segments) override;
  void Points(std::span<const DrawnPoint> points) override;

  // One line, as Segments draws it.
  void DrawLine(double x0, double y0, double x1, double y1, std::uint32_t pixel);
  // One point, 1 pixel or (with bigDots) the pixel and its eight neighbours, clipped.
  void DrawPoint(double x, double y, std::uint32_t pixel);

 private:
  friend WalkResult WalkDesignLines(std::span<const StitchRecord>, const DesignWalk&, DrawingSink&);
  friend void WalkNeedlePoints(std::span<const StitchRecord>, const DesignWalk&, DrawingSink&);
  struct Direct;
  std::uint32_t pixelOf(ColorRef colour);
  void drawNearLine(int x0, int y0, int x1, int y1, std::uint32_t pixel);
  // Lines of a walk drawn with KeepEnd false leave the last line's end alone (the walk marks it
  // unknown): the viewer's lines are seldom repeats, and keeping it costs stores on every line.
  template <bool KeepEnd = true>
  void drawInside(int x0, int y0, int x1, int y1, std::uint32_t pixel);
  void drawStepped(int x0, int y0, int x1, int y1, std::uint32_t pixel);
  struct ShortLineOffsets;
  const ShortLineOffsets* shortLineOffsets();

  PixelSurface surface_;
  bool bigDots_ = false;
  ColorRef lastColour_ = 0;
  std::uint32_t lastPixel_ = 0xFF000000u;
  // The end pixel of the last line drawn: a line that starts and ends there in the same colour
  // changes nothing (a reduced picture of a dense design is mostly such lines).
  bool lastEndValid_ = false;
  std::int64_t lastEndX_ = 0;
  std::int64_t lastEndY_ = 0;
  std::uint32_t lastEndPixel_ = 0;
  // The pixels of short lines as offsets for this surface's rows (see drawInside).
  const ShortLineOffsets* shortLines_ = nullptr;
};

// A double position cut toward zero into int64, saturated at the int64 range (NaN gives 0).
std::int64_t truncateToInt64(double value);
