#pragma once
// The hoop check's view of the active pattern: the scale of its 320 x 320 pixel view (20 units
// a pixel once the pattern has been read, 1 before), the view centre, and the pattern drawn
// plainly or adjusted (scale, angle, conversion, repeats, offset) as pen moves and lines in
// view pixels, with the box the drawing covers. Units are tenths of a millimetre; y grows
// upwards in the pattern and downwards in the view.
//
// The drawings hand their pen moves to a HoopPen: HoopPolylines keeps them as point lists,
// HoopSurfacePen draws them into a surface of 32-bit pixels.

#include <cstdint>
#include <span>
#include <vector>

#include "common/formats/DesignDrawing.h"
#include "common/formats/StitchRecord.h"
#include "common/formats/ThreadPalette.h"

class SidecarHeader;

inline constexpr int HoopViewPixels = 320;
inline constexpr int HoopUnitsPerPixel = 20;
// The pattern's colour in the view, whatever its colour changes say.
inline constexpr int HoopPatternPaletteIndex = 134;

struct UnitPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};

struct PixelPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Where the pattern marker's top-left corner stands after a plain or an adjusted drawing.
inline constexpr PixelPoint PlainPatternMarker{154, 145};
inline constexpr PixelPoint AdjustedPatternMarker{134, 117};

// The view's scale and centre. The scale is -1 (1 unit a pixel) until the pattern has been read
// once, -20 from then on; the centre is (0, 0) until it is first recomputed.
struct HoopViewScale {
  int viewScale = -1;  // negative n: -n units a pixel; positive n: n pixels a unit
  UnitPoint centre{};

  // Units to pixels and back, whole numbers truncated toward zero.
  std::int64_t ToPixels(std::int64_t units) const;
  std::int64_t ToUnits(std::int64_t pixels) const;
  // The centre of the 320 x 320 view in units at the present scale.
  void RecomputeCentre();
  // A successful reload: 20 units a pixel and the centre recomputed.
  void PatternRead();
};

// The header values the pattern drawing uses.
struct HoopPatternParameters {
  int scaleX = 100;     // percent
  int scaleY = 100;     // percent
  int angle = 0;        // degrees
  int conversion = 0;   // 0..7 (others draw as 0)
  int repeatX = 1;      // copies across
  int repeatY = 1;      // copies down
  int repeatMode = 1;   // 1: a single copy
  int pitchX = 0;       // units
  int pitchY = 0;       // units, positive places copies higher
  int offsetX = 0;      // units
  int offsetY = 0;      // units, positive is upwards

  // From the window's header; `capConversion` (the Cap family picked while the machine converts
  // caps) forces conversion 2, whatever the header holds.
  static HoopPatternParameters FromHeader(const SidecarHeader& header, bool capConversion);
  // Scale 100/100, angle 0, conversion 0 and a single copy: the plain drawing.
  bool IsPlain() const;
};

// What a drawing covers, in units, view orientation.
struct PatternBox {
  std::int64_t largestX = 0;
  std::int64_t smallestX = 0;
  std::int64_t largestY = 0;
  std::int64_t smallestY = 0;

  static PatternBox At(UnitPoint point);
  void Hold(std::int64_t x, std::int64_t y);
  friend bool operator==(const PatternBox&, const PatternBox&) = default;
};

// Receives a drawing's pen moves. The pen is black until the first colour change, the pattern
// colour (palette 134) after it.
class HoopPen {
 public:
  virtual ~HoopPen() = default;
  virtual void MoveTo(PixelPoint point) = 0;
  virtual void LineTo(PixelPoint point) = 0;
  virtual void PatternColour() {}
};

struct HoopPatternDrawing {
  bool adjusted = false;
  PatternBox box;
  PixelPoint marker;
};

// The plain drawing: one copy from the view centre plus the header offset.
HoopPatternDrawing DrawPlainHoopPattern(std::span<const StitchRecord> records, const HoopViewScale& view,
                                        const HoopPatternParameters& parameters, HoopPen& pen);
// The adjusted drawing; it recomputes the view centre first.
HoopPatternDrawing DrawAdjustedHoopPattern(std::span<const StitchRecord> records, HoopViewScale& view,
                                           const HoopPatternParameters& parameters, HoopPen& pen);
// The one the parameters call for.
HoopPatternDrawing DrawHoopPattern(std::span<const StitchRecord> records, HoopViewScale& view,
                                   const HoopPatternParameters& parameters, HoopPen& pen);

// The pen moves as point lists: each MoveTo starts a new list.
class HoopPolylines final : public HoopPen {
 public:
  struct Line {
    std::vector<PixelPoint> points;  // the first is moved to, lines lead to the others
    bool patternColour = false;      // the pen of its first line
  };
  void MoveTo(PixelPoint point) override;
  void LineTo(PixelPoint point) override;
  void PatternColour() override;

  const std::vector<Line>& Lines() const { return lines_; }

 private:
  std::vector<Line> lines_;
  PixelPoint position_{};
  bool patternColour_ = false;
};

// The pen moves drawn as 1-pixel lines (both ends included) into a surface: black, then palette
// colour 134.
class HoopSurfacePen final : public HoopPen {
 public:
  explicit HoopSurfacePen(PixelSurface surface);
  void MoveTo(PixelPoint point) override;
  void LineTo(PixelPoint point) override;
  void PatternColour() override;

 private:
  SurfaceRasteriser rasteriser_;
  PixelPoint position_{};
  std::uint32_t pixel_;
};
