#include "common/formats/DesignDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>

#include "common/formats/ShortLineOffsets.h"
#include "common/formats/SidecarHeader.h"
#include "common/formats/SteppedLine.h"
#include "common/formats/TurnedPlacement.h"

using short_lines::ShortLine;

namespace {

// Byte 0 read as a signed byte within the move range: stitches and the moves of jumps alike.
// Codes outside it (0x7A..0x7F, 0x83..0x86) are no moves.
bool isMove(StitchRecord record) {
  const int dx = record.Dx();
  return dx >= -StitchRecord::MaxMove && dx <= StitchRecord::MaxMove;
}

// A colour change that is the last record or stands directly before the end record.
bool isTrailing(std::span<const StitchRecord> records, std::size_t index) {
  return index + 1 >= records.size() || records[index + 1].IsEnd();
}

// Collects what the walk yields and hands it to the sink in fixed-size batches.
template <typename Item>
class Batch {
 public:
  explicit Batch(DrawingSink& sink) : sink_(sink) {}
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  ~Batch() { Flush(); }

  void Add(const Item& item) {
    items_[count_++] = item;
    if (count_ == items_.size()) Flush();
  }
  void Flush() {
    if (count_ == 0) return;
    const std::span<const Item> items(items_.data(), count_);
    if constexpr (std::is_same_v<Item, DrawnSegment>) {
      sink_.Segments(items);
    } else {
      sink_.Points(items);
    }
    count_ = 0;
  }

 private:
  DrawingSink& sink_;
  std::array<Item, 512> items_{};
  std::size_t count_ = 0;
};

// Integer division truncating toward zero, in 32 bits where the operands allow it (a 64-bit
// division per coordinate is most of the cost of drawing a large design small).
std::int64_t divideTowardZero(std::int64_t value, std::int64_t divisor) {
  constexpr std::int64_t Narrow = 0xFFFFFFFF;
  if (divisor <= Narrow && value >= 0 && value <= Narrow)
    return static_cast<std::uint32_t>(value) / static_cast<std::uint32_t>(divisor);
  return value / divisor;
}

// The view offset of the running sums (X, Y) (design units, y downwards) and the pixel it maps to.
class Placement {
 public:
  explicit Placement(const DesignWalk& walk) : walk_(walk.originX, walk.originY, walk.mapping) {
    const PixelMapping& m = walk.mapping;
    divide_ = m.divide > 1 ? m.divide : 1;
    if (walk.adjustment && !walk.adjustment->IsPlain()) {
      adjusted_ = true;
      const DrawAdjustment& a = *walk.adjustment;
      const double pi = std::atan2(0.0, -1.0);
      const double t = -static_cast<double>(a.angle) * pi / 180.0;
      sin_ = std::sin(t);
      cos_ = std::cos(t);
      scaleX_ = a.scaleX;
      scaleY_ = a.scaleY;
      conversion_ = a.conversion >= 0 && a.conversion <= 7 ? a.conversion : 0;
      // Where the conversion takes (p, q): which lands on x, and with what sign.
      double x, y;
      ConvertPoint(conversion_, 1.0, 2.0, x, y);
      turned_.swapped = std::abs(x) == 2.0;
      turned_.signX = x < 0.0 ? -1.0 : 1.0;
      turned_.signY = y < 0.0 ? -1.0 : 1.0;
      turned_.scaleX = scaleX_;
      turned_.scaleY = scaleY_;
      turned_.sin = sin_;
      turned_.cos = cos_;
      turned_.originX = static_cast<double>(walk.originX);
      turned_.originY = static_cast<double>(walk.originY);
      turned_.offsetX = m.offsetX;
      turned_.offsetY = m.offsetY;
      turned_.multiply = m.multiply;
      turned_.divided = divide_ > 1;
      turned_.divide = static_cast<double>(divide_);
    }
  }

  bool Adjusted() const { return adjusted_; }

  // The drawn offset of the running sums: as they are, or scaled, rotated, moved half a unit
  // away from zero and converted.
  [[gnu::always_inline]] void Offset(std::int64_t sumX, std::int64_t sumY, double& ox, double& oy) const {
    if (!adjusted_) {
      ox = static_cast<double>(sumX);
      oy = static_cast<double>(sumY);
      return;
    }
    const double u = static_cast<double>(sumX) * scaleX_ / 100.0;
    const double v = static_cast<double>(sumY) * scaleY_ / 100.0;
    double p = ((u * 1000.0) * cos_ + (v * 1000.0) * sin_) * 0.001;
    double q = ((v * 1000.0) * cos_ - (u * 1000.0) * sin_) * 0.001;
    // Adding -0.5 is subtracting 0.5; as a select of the addend it is no branch (the signs
    // change with the pen's side of the start point, as good as random for satin stitches).
    p += p < 0.0 ? -0.5 : 0.5;
    q += q < 0.0 ? -0.5 : 0.5;
    ConvertPoint(conversion_, p, q, ox, oy);
  }

  // The same arithmetic for a run of records at once (TurnedPlacement).
  const TurnedPlacement& Turned() const { return turned_; }

  // Pixel coordinates (not yet cut) of the view position origin + (ox, oy).
  double PixelX(double ox) const { return pixel(walk_.originX, ox, walk_.mapping.offsetX); }
  double PixelY(double oy) const { return pixel(walk_.originY, oy, walk_.mapping.offsetY); }

  // A reduced picture in whole pixels: the quotient of a position, and its pixel coordinate.
  std::int64_t QuotientX(std::int64_t sumX) const { return divideTowardZero(walk_.originX + sumX, divide_); }
  std::int64_t QuotientY(std::int64_t sumY) const { return divideTowardZero(walk_.originY + sumY, divide_); }
  double FromQuotientX(std::int64_t q) const { return walk_.mapping.offsetX + static_cast<double>(q) * walk_.mapping.multiply; }
  double FromQuotientY(std::int64_t q) const { return walk_.mapping.offsetY + static_cast<double>(q) * walk_.mapping.multiply; }

  // The quotients are the pixels themselves (no margin, no magnification).
  bool WholePixels() const {
    return walk_.mapping.offsetX == 0.0 && walk_.mapping.offsetY == 0.0 && walk_.mapping.multiply == 1.0;
  }

  enum Mode { PlainMode, ReducedMode, GeneralMode };
  Mode Kind() const { return adjusted_ ? GeneralMode : divide_ > 1 ? ReducedMode : PlainMode; }

  // Offset and pixel of the running sums in one go, with the mode fixed at compile time: the
  // plain drawing is one multiply and add per coordinate.
  template <Mode M>
  [[gnu::always_inline]] void Place(std::int64_t sumX, std::int64_t sumY, double& ox, double& oy, double& px,
                                    double& py) const {
    if constexpr (M == PlainMode) {
      ox = static_cast<double>(sumX);
      oy = static_cast<double>(sumY);
      px = walk_.mapping.offsetX + static_cast<double>(walk_.originX + sumX) * walk_.mapping.multiply;
      py = walk_.mapping.offsetY + static_cast<double>(walk_.originY + sumY) * walk_.mapping.multiply;
    } else if constexpr (M == ReducedMode) {
      ox = static_cast<double>(sumX);
      oy = static_cast<double>(sumY);
      px = walk_.mapping.offsetX +
           static_cast<double>(divideTowardZero(walk_.originX + sumX, divide_)) * walk_.mapping.multiply;
      py = walk_.mapping.offsetY +
           static_cast<double>(divideTowardZero(walk_.originY + sumY, divide_)) * walk_.mapping.multiply;
    } else {
      Offset(sumX, sumY, ox, oy);
      px = PixelX(ox);
      py = PixelY(oy);
    }
  }

 private:
  double pixel(std::int64_t origin, double offset, double mappingOffset) const {
    if (divide_ > 1 && !adjusted_) {
      const std::int64_t units = origin + static_cast<std::int64_t>(offset);
      return mappingOffset + static_cast<double>(divideTowardZero(units, divide_)) * walk_.mapping.multiply;
    }
    const double units = static_cast<double>(origin) + offset;
    if (divide_ > 1) return mappingOffset + units * walk_.mapping.multiply / static_cast<double>(divide_);
    return mappingOffset + units * walk_.mapping.multiply;
  }

  // A copy, so that the walk keeps it in registers while the drawing writes pixels.
  struct Frame {
    Frame(std::int64_t x, std::int64_t y, const PixelMapping& m) : originX(x), originY(y), mapping(m) {}
    std::int64_t originX;
    std::int64_t originY;
    PixelMapping mapping;
  };
  const Frame walk_;
  std::int64_t divide_ = 1;
  bool adjusted_ = false;
  double sin_ = 0.0;
  double cos_ = 1.0;
  double scaleX_ = 100.0;
  double scaleY_ = 100.0;
  int conversion_ = 0;
  TurnedPlacement turned_;
};

}  // namespace

std::uint32_t surfacePixelOf(ColorRef colorRef) {
  return 0xFF000000u | (static_cast<std::uint32_t>(redOf(colorRef)) << 16) |
         (static_cast<std::uint32_t>(greenOf(colorRef)) << 8) | blueOf(colorRef);
}

ColorRef needlePointColour(std::uint8_t colourNumber) {
  return (colourNumber & 0x0F) < 4 ? NeedlePointYellow : NeedlePointBlack;
}

DrawAdjustment DrawAdjustment::FromHeader(const SidecarHeader& header) {
  DrawAdjustment adjustment;
  adjustment.scaleX = header.ScaleX();
  adjustment.scaleY = header.ScaleY();
  adjustment.angle = header.Angle();
  adjustment.conversion = header.Conversion();
  return adjustment;
}

std::int64_t truncateToInt64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exact in a double; everything at or beyond it saturates.
  constexpr double Limit = 9223372036854775808.0;
  if (value >= Limit) return std::numeric_limits<std::int64_t>::max();
  if (value <= -Limit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

EachStart findEachStart(std::span<const StitchRecord> records, const EachBlock& block) {
  // The counter counts stitches, colour changes and end records (not jump codes), as the colour
  // block list counts a block's first stitch; the walk stops behind the block's colour change.
  EachStart start;
  std::uint64_t counter = 0;
  while (start.record < records.size() && block.firstStitch >= counter) {
    const StitchRecord record = records[start.record];
    if (isMove(record)) {
      start.x += record.Dx();
      start.y -= record.Dy();
      ++counter;
    } else if (record.IsColourChange() || record.IsEnd()) {
      ++counter;
    }
    ++start.record;
  }
  return start;
}

namespace {

// Hands lines and points to any sink in batches.
struct BatchedLines {
  static constexpr bool DropsRepeats = false;
  explicit BatchedLines(DrawingSink& sink) : batch(sink) {}
  void Line(double x0, double y0, double x1, double y1, ColorRef colour) { batch.Add({x0, y0, x1, y1, colour}); }
  Batch<DrawnSegment> batch;
};

struct NoLines {
  static constexpr bool DropsRepeats = false;
  void Line(double, double, double, double, ColorRef) {}
};

struct BatchedPoints {
  explicit BatchedPoints(DrawingSink& sink) : batch(sink) {}
  void Point(double x, double y, ColorRef colour) { batch.Add({x, y, colour}); }
  Batch<DrawnPoint> batch;
};

}  // namespace

// Called for every line of a design on the surface: kept in the walk's loop.
template <bool KeepEnd>
[[gnu::always_inline]] inline void SurfaceRasteriser::drawInside(int ix0, int iy0, int ix1, int iy1,
                                                                 std::uint32_t pixel) {
  if constexpr (KeepEnd) {
    if (ix0 == ix1 && iy0 == iy1 && lastEndValid_ && ix0 == lastEndX_ && iy0 == lastEndY_ && pixel == lastEndPixel_)
      return;
    lastEndValid_ = true;
    lastEndX_ = ix1;
    lastEndY_ = iy1;
    lastEndPixel_ = pixel;
  }

  const std::ptrdiff_t line = surface_.pixelsPerLine;
  const int adx = std::abs(ix1 - ix0);
  const int ady = std::abs(iy1 - iy0);
  if (adx < ShortLine && ady < ShortLine) {
    std::uint32_t* at = surface_.pixels + static_cast<std::ptrdiff_t>(iy0) * line + ix0;
    // Another surface drawn meanwhile on this thread may have remade the table for its rows.
    if (shortLines_ == nullptr || shortLines_->pixelsPerLine != line) shortLines_ = shortLineOffsets();
    if (shortLines_ != nullptr) {
      const int direction = (ix0 > ix1 ? 1 : 0) | (iy0 > iy1 ? 2 : 0);
      const int entry = ((direction * ShortLine + ady) * ShortLine + adx) * ShortLine;
      if (shortLines_->narrow) {
        const std::uint16_t* offset = shortLines_->offset16.data() + entry;
        // The lowest pixel's address, made once: each pixel is then one load and one store (the
        // compiler would otherwise add the line's start to every offset).
        std::uintptr_t lowest = reinterpret_cast<std::uintptr_t>(at) +
                                static_cast<std::uintptr_t>(shortLines_->lowest[direction]) * sizeof(std::uint32_t);
        asm("" : "+r"(lowest));
#pragma GCC unroll 16
        for (int k = 0; k < ShortLine; ++k)
          *reinterpret_cast<std::uint32_t*>(lowest + std::uintptr_t{offset[k]} * sizeof(std::uint32_t)) = pixel;
        return;
      }
      const std::int32_t* offset = shortLines_->offset.data() + entry;
#pragma GCC unroll 16
      for (int k = 0; k < ShortLine; ++k) at[offset[k]] = pixel;
      return;
    }
  }
  drawStepped(ix0, iy0, ix1, iy1, pixel);
}

void SurfaceRasteriser::drawStepped(int ix0, int iy0, int ix1, int iy1, std::uint32_t pixel) {
  // Both ends lie on the surface, and so does every pixel between them.
  const std::ptrdiff_t line = surface_.pixelsPerLine;
  std::uint32_t* at = surface_.pixels + static_cast<std::ptrdiff_t>(iy0) * line + ix0;
  const int adx = std::abs(ix1 - ix0);
  const int ady = std::abs(iy1 - iy0);
  const std::ptrdiff_t stepX = ix0 < ix1 ? 1 : -1;
  const std::ptrdiff_t stepY = iy0 < iy1 ? line : -line;
  drawSteppedLine(at, adx, ady, stepX, stepY, pixel);
}

[[gnu::always_inline]] inline std::uint32_t SurfaceRasteriser::pixelOf(ColorRef colour) {
  if (colour != lastColour_) {
    lastColour_ = colour;
    lastPixel_ = surfacePixelOf(colour);
  }
  return lastPixel_;
}

// Our own line drawer takes lines and points straight from the walk, without the batch between.
struct SurfaceRasteriser::Direct {
  // A line that starts and ends on the pixel the pen's last line ended on changes nothing;
  // reduced pictures of dense designs are mostly such lines.
  static constexpr bool DropsRepeats = true;
  SurfaceRasteriser& r;
  // The surface's size, taken once: read from the rasteriser it would be read again after every
  // pixel stored, as a pixel might be either.
  const double width = r.surface_.width;
  const double height = r.surface_.height;
  // Kept in the walk's loop: a call per line costs as much as drawing a short one.
  // The viewer's lines (not whole pixels) keep no last end; the walk starts with it unknown.
  [[gnu::always_inline]] void Line(double x0, double y0, double x1, double y1, ColorRef colour) {
    const double w = width, h = height;
    if (x0 >= 0.0 && y0 >= 0.0 && x1 >= 0.0 && y1 >= 0.0 && x0 < w && x1 < w && y0 < h && y1 < h) {
      r.drawInside<false>(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1),
                          r.pixelOf(colour));
    } else {
      r.lastEndValid_ = false;  // the lines since the last one it kept may have drawn over its end
      r.DrawLine(x0, y0, x1, y1, r.pixelOf(colour));
    }
  }
  // A line between whole pixels: on the surface it goes straight to the drawing loop.
  [[gnu::always_inline]] void LineWhole(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                                        ColorRef colour) {
    const std::int64_t w = r.surface_.width, h = r.surface_.height;
    if (x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0 && x0 < w && x1 < w && y0 < h && y1 < h) {
      r.drawInside(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1),
                   r.pixelOf(colour));
    } else {
      r.DrawLine(static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1), static_cast<double>(y1),
                 r.pixelOf(colour));
    }
  }
  void Point(double x, double y, ColorRef colour) { r.DrawPoint(x, y, r.pixelOf(colour)); }
};

namespace {

// The pixels of a turned walk, placed a run of records ahead of the drawing (TurnedPlacement):
// placed one at a time when its line is drawn, each line would wait on a long chain of
// multiplies and divides.
struct PositionsAhead {
  static constexpr std::size_t Run = 64;
  std::size_t first = 0;
  std::size_t end = 0;  // records [first, end) are placed
  std::array<double, 2 * Run> xy;

  // Places the records from `from` on, the running sums before it given.
  void Place(std::span<const StitchRecord> records, std::size_t from, std::int64_t sumX, std::int64_t sumY,
             const Placement& placement) {
    first = from;
    end = std::min(records.size(), from + Run);
    PlaceTurnedRun(placement.Turned(), records.subspan(from, end - from), sumX, sumY, xy.data());
  }
};

template <Placement::Mode M, typename Emit>
WalkResult walkLines(std::span<const StitchRecord> records, const DesignWalk& walk, const Placement& placement,
                     Emit& emit) {
  std::size_t index = 0;
  std::int64_t sumX = 0, sumY = 0;
  ColorRef pen = 0;  // black until the first colour change
  const bool each = walk.eachBlock.has_value();
  if (each) {
    const EachStart start = findEachStart(records, *walk.eachBlock);
    index = start.record;
    sumX = start.x;
    sumY = start.y;
    pen = ThreadPalette[walk.eachBlock->colour];
  }

  // The pen starts at the start point itself (never half a unit off, even when adjusted), or in
  // Each mode at the position the block starts from.
  double ox = 0.0, oy = 0.0;
  double penX = placement.PixelX(0.0), penY = placement.PixelY(0.0);
  if (each) placement.Place<M>(sumX, sumY, ox, oy, penX, penY);

  WalkResult result;
  result.crossX = static_cast<double>(walk.originX);
  result.crossY = static_cast<double>(walk.originY);
  bool jump = false;
  bool penDrawn = false;  // the pen's position was drawn in the pen's colour
  const std::size_t count = records.size();
  const StitchRecord* const data = records.data();
  const std::size_t crossRecord = walk.crossRecord;
  const bool jumpLines = walk.jumpLines, stopAtEnd = walk.stopAtEnd;
  const bool keepPen = walk.keepPenAtTrailingColourChange;
  // Reduced pictures work in whole pixels: a move within the pixel the pen has drawn changes
  // nothing, and the line drawer never hears of it.
  constexpr bool whole = M == Placement::ReducedMode && Emit::DropsRepeats;
  std::int64_t penQx = 0, penQy = 0;
  const bool identity = placement.WholePixels();
  if constexpr (whole) {
    penQx = placement.QuotientX(sumX);
    penQy = placement.QuotientY(sumY);
  }
  // Our own line drawer takes turned positions placed ahead; the offset of the running sums is
  // then worked out only where it is asked for.
  constexpr bool ahead = M == Placement::GeneralMode && Emit::DropsRepeats;
  PositionsAhead positions;
  bool placed = each;  // ox, oy hold the offset of the running sums
  for (; index < count; ++index) {
    if (index == crossRecord) {
      if constexpr (M == Placement::GeneralMode) {
        if (ahead && placed) placement.Offset(sumX, sumY, ox, oy);
        result.crossX = static_cast<double>(walk.originX) + ox;
        result.crossY = static_cast<double>(walk.originY) + oy;
      } else {
        result.crossX = static_cast<double>(walk.originX + sumX);
        result.crossY = static_cast<double>(walk.originY + sumY);
      }
    }
    const StitchRecord record = data[index];
    if (isMove(record)) {
      if constexpr (ahead) {
        if (index >= positions.end) positions.Place(records, index, sumX, sumY, placement);
      }
      sumX += record.Dx();
      sumY -= record.Dy();
      if constexpr (whole) {
        const std::int64_t qx = placement.QuotientX(sumX), qy = placement.QuotientY(sumY);
        if (!jump || jumpLines) {
          if (!(penDrawn && qx == penQx && qy == penQy)) {
            if (identity) {
              emit.LineWhole(penQx, penQy, qx, qy, pen);
            } else {
              emit.Line(placement.FromQuotientX(penQx), placement.FromQuotientY(penQy), placement.FromQuotientX(qx),
                        placement.FromQuotientY(qy), pen);
            }
          }
          penDrawn = true;
        } else {
          jump = false;
          penDrawn = false;
        }
        penQx = qx;
        penQy = qy;
      } else {
        double toX, toY;
        if constexpr (ahead) {
          toX = positions.xy[2 * (index - positions.first)];
          toY = positions.xy[2 * (index - positions.first) + 1];
          placed = true;
        } else {
          placement.Place<M>(sumX, sumY, ox, oy, toX, toY);
        }
        if (!jump || jumpLines) {
          emit.Line(penX, penY, toX, toY, pen);
        } else {
          jump = false;
        }
        penX = toX;
        penY = toY;
      }
    } else if (record.IsColourChange()) {
      const bool trailing = isTrailing(records, index);
      if (each && !trailing) break;  // the next block begins
      if (!(keepPen && trailing)) {
        pen = ThreadPalette[record.Colour()];
        penDrawn = false;
      }
    } else if (record.IsJumpMarker()) {
      jump = true;
    } else if (record.IsEnd()) {
      if (stopAtEnd) break;
    }
  }
  if constexpr (M != Placement::GeneralMode) {
    ox = static_cast<double>(sumX);
    oy = static_cast<double>(sumY);
  } else {
    if (ahead && placed) placement.Offset(sumX, sumY, ox, oy);
  }
  result.endX = static_cast<double>(walk.originX) + ox;
  result.endY = static_cast<double>(walk.originY) + oy;
  return result;
}

template <Placement::Mode M, typename Emit>
void walkPoints(std::span<const StitchRecord> records, const DesignWalk& walk, const Placement& placement, Emit& emit) {
  std::size_t index = 0;
  std::int64_t sumX = 0, sumY = 0;
  ColorRef colour = NeedlePointBlack;
  double ox = 0.0, oy = 0.0;
  double px = placement.PixelX(0.0), py = placement.PixelY(0.0);
  const bool each = walk.eachBlock.has_value();
  if (each) {
    // The points of the block start where its lines start.
    const EachStart start = findEachStart(records, *walk.eachBlock);
    index = start.record;
    sumX = start.x;
    sumY = start.y;
    colour = needlePointColour(walk.eachBlock->colour);
    placement.Place<M>(sumX, sumY, ox, oy, px, py);
  }
  emit.Point(px, py, colour);

  bool jump = false;
  const std::size_t count = records.size();
  const StitchRecord* const data = records.data();
  const bool jumpLines = walk.jumpLines, stopAtEnd = walk.stopAtEnd;
  for (; index < count; ++index) {
    const StitchRecord record = data[index];
    if (isMove(record)) {
      sumX += record.Dx();
      sumY -= record.Dy();
      if (jump && !jumpLines) {
        jump = false;
        continue;
      }
      placement.Place<M>(sumX, sumY, ox, oy, px, py);
      emit.Point(px, py, colour);
    } else if (record.IsColourChange()) {
      if (each) break;
      colour = needlePointColour(record.Colour());
    } else if (record.IsJumpMarker()) {
      jump = true;
    } else if (record.IsEnd()) {
      if (stopAtEnd) break;
    }
  }
}

template <typename Emit>
WalkResult walkLinesIn(std::span<const StitchRecord> records, const DesignWalk& walk, Emit& emit) {
  const Placement placement(walk);
  switch (placement.Kind()) {
    case Placement::PlainMode: return walkLines<Placement::PlainMode>(records, walk, placement, emit);
    case Placement::ReducedMode: return walkLines<Placement::ReducedMode>(records, walk, placement, emit);
    default: return walkLines<Placement::GeneralMode>(records, walk, placement, emit);
  }
}

template <typename Emit>
void walkPointsIn(std::span<const StitchRecord> records, const DesignWalk& walk, Emit& emit) {
  const Placement placement(walk);
  switch (placement.Kind()) {
    case Placement::PlainMode: return walkPoints<Placement::PlainMode>(records, walk, placement, emit);
    case Placement::ReducedMode: return walkPoints<Placement::ReducedMode>(records, walk, placement, emit);
    default: return walkPoints<Placement::GeneralMode>(records, walk, placement, emit);
  }
}

}  // namespace

WalkResult WalkDesignLines(std::span<const StitchRecord> records, const DesignWalk& walk, DrawingSink& sink) {
  if (auto* rasteriser = dynamic_cast<SurfaceRasteriser*>(&sink)) {
    if (!rasteriser->surface_.CanDraw()) {
      NoLines none;  // nothing to draw on: only where the walk ends counts
      return walkLinesIn(records, walk, none);
    }
    rasteriser->lastEndValid_ = false;  // the walk's own lines may not keep it
    SurfaceRasteriser::Direct direct{*rasteriser};
    return walkLinesIn(records, walk, direct);
  }
  BatchedLines batched(sink);
  return walkLinesIn(records, walk, batched);
}

void WalkNeedlePoints(std::span<const StitchRecord> records, const DesignWalk& walk, DrawingSink& sink) {
  if (auto* rasteriser = dynamic_cast<SurfaceRasteriser*>(&sink)) {
    if (!rasteriser->surface_.CanDraw()) return;
    SurfaceRasteriser::Direct direct{*rasteriser};
    rasteriser->lastEndValid_ = false;  // a point may cover the last line's end
    walkPointsIn(records, walk, direct);
    return;
  }
  BatchedPoints batched(sink);
  walkPointsIn(records, walk, batched);
}

SurfaceRasteriser::SurfaceRasteriser(PixelSurface surface, bool bigDots)
    : surface_(surface), bigDots_(bigDots), lastPixel_(surfacePixelOf(0)) {}

void SurfaceRasteriser::Segments(std::span<const DrawnSegment> segments) {
  if (!surface_.CanDraw()) return;
  for (const DrawnSegment& s : segments) DrawLine(s.x0, s.y0, s.x1, s.y1, pixelOf(s.colour));
}

void SurfaceRasteriser::Points(std::span<const DrawnPoint> points) {
  if (!surface_.CanDraw()) return;
  lastEndValid_ = false;  // a point may cover the last line's end
  for (const DrawnPoint& p : points) DrawPoint(p.x, p.y, pixelOf(p.colour));
}

namespace {

// Cuts a line to the part of the plane whose coordinates cut to pixels of a width x height
// surface; false when nothing of it is left.
[[gnu::noinline]] bool clipToSurface(double& x0, double& y0, double& x1, double& y1, double width, double height) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return false;
  // Cut against the part of the plane whose coordinates cut to pixels of the surface:
  // [0, width) x [0, height), closed just below the far edges. Each step puts one outside end
  // on an edge it crosses (Cohen-Sutherland); the intersection is taken with the ratio along
  // the line first, so that ends far outside lose no precision near the surface.
  const double right = std::nextafter(width, 0.0), bottom = std::nextafter(height, 0.0);
  const auto outcode = [right, bottom](double x, double y) {
    return (x < 0.0 ? 1 : x > right ? 2 : 0) | (y < 0.0 ? 4 : y > bottom ? 8 : 0);
  };
  int code0 = outcode(x0, y0), code1 = outcode(x1, y1);
  for (int step = 0; step < 8 && (code0 | code1) != 0; ++step) {
    if ((code0 & code1) != 0) return false;  // both beyond the same edge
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
  // Rounding in the cut may leave a hair outside; keep to the surface.
  x0 = std::clamp(x0, 0.0, right);
  y0 = std::clamp(y0, 0.0, bottom);
  x1 = std::clamp(x1, 0.0, right);
  y1 = std::clamp(y1, 0.0, bottom);
  return true;
}

}  // namespace

void SurfaceRasteriser::DrawLine(double x0, double y0, double x1, double y1, std::uint32_t pixel) {
  if (!surface_.CanDraw()) return;
  const double width = surface_.width, height = surface_.height;
  const auto inside = [width, height](double x, double y) {
    return x >= 0.0 && x < width && y >= 0.0 && y < height;
  };
  if (!inside(x0, y0) || !inside(x1, y1)) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    // A line whose ends lie near the surface is drawn pixel for pixel as on a plane without
    // borders, the pixels off the surface left out. Only lines from farther away are cut first
    // (their first pixels on the surface may then differ by one from the borderless line).
    const double reach = 2.0 * (width + height);
    const auto near = [width, height, reach](double x, double y) {
      return x > -reach && x < width + reach && y > -reach && y < height + reach;
    };
    if (near(x0, y0) && near(x1, y1)) {
      drawNearLine(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), pixel);
      return;
    }
    if (!clipToSurface(x0, y0, x1, y1, width, height)) return;
  }
  drawInside(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), pixel);
}

void SurfaceRasteriser::drawNearLine(int x0, int y0, int x1, int y1, std::uint32_t pixel) {
  lastEndValid_ = false;
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= surface_.width && x1 >= surface_.width) ||
      (y0 >= surface_.height && y1 >= surface_.height))
    return;
  // The same steps as the drawing loop above, each pixel checked against the surface.
  const int adx = std::abs(x1 - x0);
  const int ady = std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  const auto plot = [this, pixel](int x, int y) {
    if (x >= 0 && y >= 0 && x < surface_.width && y < surface_.height)
      surface_.pixels[static_cast<std::ptrdiff_t>(y) * surface_.pixelsPerLine + x] = pixel;
  };
  int error = adx - ady;
  if (adx >= ady) {
    for (int i = 0; i < adx; ++i) {
      plot(x0, y0);
      const int twice = 2 * error;
      error -= ady;
      x0 += stepX;
      if (twice <= adx) {
        error += adx;
        y0 += stepY;
      }
    }
  } else {
    for (int i = 0; i < ady; ++i) {
      plot(x0, y0);
      const int twice = 2 * error;
      error += adx;
      y0 += stepY;
      if (twice >= -ady) {
        error -= ady;
        x0 += stepX;
      }
    }
  }
  plot(x0, y0);
}

void SurfaceRasteriser::DrawPoint(double x, double y, std::uint32_t pixel) {
  if (!surface_.CanDraw()) return;
  const int reach = bigDots_ ? 1 : 0;
  // Points that cannot touch the surface are dropped before any cut to integers.
  if (!(x > -1.0 - reach && x < surface_.width + 1.0 + reach && y > -1.0 - reach &&
        y < surface_.height + 1.0 + reach))
    return;
  const std::int64_t px = static_cast<std::int64_t>(x), py = static_cast<std::int64_t>(y);
  if (reach == 0) {
    if (px >= 0 && py >= 0 && px < surface_.width && py < surface_.height) surface_.pixels[py * surface_.pixelsPerLine + px] = pixel;
    return;
  }
  if (px >= 1 && py >= 1 && px < surface_.width - 1 && py < surface_.height - 1) {
    // The whole square on the surface.
    std::uint32_t* row = surface_.pixels + (py - 1) * surface_.pixelsPerLine + (px - 1);
    for (int i = 0; i < 3; ++i, row += surface_.pixelsPerLine) row[0] = row[1] = row[2] = pixel;
    return;
  }
  for (std::int64_t row = py - reach; row <= py + reach; ++row) {
    if (row < 0 || row >= surface_.height) continue;
    for (std::int64_t column = px - reach; column <= px + reach; ++column) {
      if (column < 0 || column >= surface_.width) continue;
      surface_.pixels[row * surface_.pixelsPerLine + column] = pixel;
    }
  }
}
