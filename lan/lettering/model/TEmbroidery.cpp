// The layout object base: placing, turning, hit-testing, drawing and re-encoding an object's
// stitches.
#include "lan/lettering/model/TEmbroidery.h"

#include <cmath>
#include <limits>

#include "common/core/Bytes.h"
#include "common/formats/RgbColorChange.h"
#include "lan/lettering/model/LayoutStitchList.h"

// Only the text after the last '/' and then after its last '.' counts, compared by length and
// character. Only the file's A to Z are lowered, so `extension` must be given in lower case:
// "a.DST" matches "dst", and a name without a dot matches nothing.
bool HasExtension(std::string_view fileName, std::string_view extension) {
  const std::size_t slash = fileName.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view rest = name.substr(dot + 1);
  if (rest.size() != extension.size()) return false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != extension[i]) return false;
  }
  return true;
}

std::int32_t clampToLayout(std::int64_t value) {
  constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
  // Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
  return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

TEmbroidery::TEmbroidery(std::string fileName, LayoutPoint position, SourceKind sourceKind, std::int32_t bankIndex)
    : fileName_(std::move(fileName)),
      anchor_(position),
      centre_(position),
      bankIndex_(bankIndex),
      sourceKind_(sourceKind) {}

// `mode` is not used; centre and anchor are both moved to the point.
void TEmbroidery::SetPosition(std::int32_t x, std::int32_t y, int /*mode*/) {
  centre_ = LayoutPoint{x, y};
  anchor_ = LayoutPoint{x, y};
}

LayoutPoint TEmbroidery::rotated(std::int64_t x, std::int64_t y) const {
  // The point is clamped to int32 and turned back by the object's angle about its centre, from the
  // box's unturned frame into the layout.
  return RotatePointBack(angle_, LayoutPoint{clampToLayout(x), clampToLayout(y)}, centre_);
}

TCornertPoints TEmbroidery::GetCorners() const {
  // The order is top-left, bottom-left, top-right, bottom-right, then a zero point.
  return TCornertPoints{{rotated(box_.left, box_.top), rotated(box_.left, box_.bottom), rotated(box_.right, box_.top),
                         rotated(box_.right, box_.bottom), LayoutPoint{0, 0}}};
}

LayoutPoint TEmbroidery::GetRotatedStart() const { return rotated(start_.x, start_.y); }

int TEmbroidery::HitTest(std::int32_t x, std::int32_t y) const {
  LayoutPoint p{x, y};
  // The point is brought into the box's unturned frame, the opposite of rotated(); the edges count
  // as hits.
  if (angle_ != 0.0) p = RotatePoint(angle_, p, centre_);
  return box_.left <= p.x && p.x <= box_.right && box_.top <= p.y && p.y <= box_.bottom ? 1 : 0;
}

// Moves the box, the first stitch, the anchor and the centre alike, each coordinate clamped.
void TEmbroidery::Offset(std::int32_t dx, std::int32_t dy) {
  const auto shift = [dx, dy](LayoutPoint& p) {
    p.x = clampToLayout(std::int64_t{p.x} + dx);
    p.y = clampToLayout(std::int64_t{p.y} + dy);
  };
  box_.left = clampToLayout(std::int64_t{box_.left} + dx);
  box_.right = clampToLayout(std::int64_t{box_.right} + dx);
  box_.top = clampToLayout(std::int64_t{box_.top} + dy);
  box_.bottom = clampToLayout(std::int64_t{box_.bottom} + dy);
  shift(start_);
  shift(anchor_);
  shift(centre_);
}

void TEmbroidery::DrawStitches(LayoutCanvas& canvas, double zoom, std::int32_t viewLeft,
                               std::int32_t viewTop) const {
  // Nothing is drawn for an empty list or for a zoom that is not finite and positive.
  if (stitches_.IsEmpty() || !std::isfinite(zoom) || !(zoom > 0.0)) return;
  // rotated() for every stitch, with the turn's sine and cosine taken once per drawing: the view
  // draws hundreds of thousands of stitches at a time.
  const double cosine = std::cos(angle_), sine = std::sin(angle_);
  const double cx = centre_.x, cy = centre_.y;
  const auto turned = [&](std::int64_t x, std::int64_t y) {
    const double dx = double(clampToLayout(x)) - cx, dy = double(clampToLayout(y)) - cy;
    return LayoutPoint{TruncateToInt(cx + cosine * dx + sine * dy), TruncateToInt(cy + cosine * dy - sine * dx)};
  };
  const auto screen = [&](std::int64_t x, std::int64_t y, auto draw) {
    const LayoutPoint p = turned(x, y);
    // The view origin is subtracted in 64 bits before the division by zoom.
    draw(TruncateToInt(static_cast<double>(std::int64_t{p.x} - viewLeft) / zoom),
         TruncateToInt(static_cast<double>(std::int64_t{p.y} - viewTop) / zoom));
  };
  const auto moveTo = [&canvas](int x, int y) { canvas.MoveTo(x, y); };
  const auto lineTo = [&canvas](int x, int y) { canvas.LineTo(x, y); };
  std::int64_t x = start_.x;
  std::int64_t y = start_.y;
  screen(x, y, moveTo);
  const std::span<const StitchRecord> items = stitches_.Records();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const StitchRecord item = items[i];
    // A colour change takes two records, and the second is skipped once the pen colour is set. A
    // colour change in the last record ends the drawing.
    if (item.IsColourChange()) {
      if (i + 1 >= items.size()) break;
      canvas.SetPenColor(LayoutStitches::ColourAt(items, i));
      ++i;
    } else if (item.IsJumpMarker()) {
      if (i + 1 >= items.size()) break;
      ++i;
      x += items[i].Dx();
      // Stitch y counts upward and layout y downward, so dy is subtracted.
      y -= items[i].Dy();
      screen(x, y, moveTo);
    } else if (item.IsMove()) {
      x += item.Dx();
      y -= item.Dy();
      screen(x, y, lineTo);
    }
  }
}

void TEmbroidery::ReencodeStitches(StitchList& output, PenState& pen, bool continuing) {
  if (stitches_.IsEmpty()) return;
  // output_ is set only for this call: the Append helpers write nothing while it is null, and it
  // is cleared at the end.
  output_ = &output;
  std::int64_t x = start_.x;
  std::int64_t y = start_.y;
  LayoutPoint p = rotated(x, y);
  // When not continuing, the pen starts at the object's first stitch, so the opening jump has no
  // length and gets the out-and-back pair.
  if (!continuing) {
    pen.x = p.x;
    pen.y = p.y;
  }
  const std::int64_t openX = std::int64_t{p.x} - pen.x;
  const std::int64_t openY = std::int64_t{p.y} - pen.y;
  AppendJumpSplit(openX, openY);
  if (openX == 0 && openY == 0) {
    // A jump of no length could be lost on the way to the machine: out and back instead.
    AppendJumpSplit(1, 0);
    AppendJumpSplit(-1, 0);
  }
  pen.x = p.x;
  pen.y = p.y;

  const std::span<const StitchRecord> items = stitches_.Records();
  // The object's opening colour change is not re-encoded; a bank run that begins with a stitch
  // has none to pass over.
  std::size_t i = items.size() >= 2 && items[0].IsColourChange() ? 2 : 0;
  // A jump marker makes only the next move a jump.
  bool jump = false;
  bool stitchSinceColour = false;
  for (; i < items.size(); ++i) {
    const StitchRecord item = items[i];
    if (item.IsJumpMarker()) {
      jump = true;
    } else if (item.IsColourChange()) {
      if (i + 1 >= items.size()) break;
      // A colour change is copied as its two records, and the pen takes its colour.
      AppendRecord(item);
      AppendRecord(items[i + 1]);
      pen.colour = LayoutStitches::ColourAt(items, i);
      stitchSinceColour = false;
      ++i;
    } else if (item.IsMove()) {
      x += item.Dx();
      y -= item.Dy();
      p = rotated(x, y);
      // Each step is taken from the turned absolute position minus the pen, so truncation in the
      // turn does not build up over the stitches.
      const std::int64_t dx = std::int64_t{p.x} - pen.x;
      const std::int64_t dy = std::int64_t{p.y} - pen.y;
      if (jump) {
        AppendJumpSplit(dx, dy);
      } else {
        AppendStitchSplit(dx, dy);
        stitchSinceColour = true;
      }
      jump = false;
      pen.x = p.x;
      pen.y = p.y;
    }
  }
  // A closing colour change is added only when a stitch came after the last colour change.
  if (stitchSinceColour) {
    // The closing colour change, green.
    const RgbColorChange closing{StitchRecord::ColourChange(0), StitchRecord{0xFF, 0}};
    AppendRecord(closing.first);
    AppendRecord(closing.second);
    pen.colour = closing.Colour().ToColorRef();
  }
  output_ = nullptr;
}

void TEmbroidery::AppendJumpSplit(std::int64_t dx, std::int64_t dy) {
  if (output_) LayoutStitches::AppendJumpSplit(*output_, dx, dy);
}

void TEmbroidery::AppendStitchSplit(std::int64_t dx, std::int64_t dy) {
  if (output_) LayoutStitches::AppendStitchSplit(*output_, dx, dy);
}

void TEmbroidery::AppendRecord(StitchRecord item) {
  if (output_) output_->Append(item);
}

bool TEmbroidery::saveRecord(TDataWrite& out, std::initializer_list<std::int32_t> fields) const {
  // Names with a zero byte inside, or too long for a uint16 length that counts the zero byte, are
  // refused: a 10-character name stores 11.
  if (fileName_.find('\0') != std::string::npos || fileName_.size() + 1 > std::numeric_limits<std::uint16_t>::max())
    return false;
  // The whole record is built first and written in one call, so a refused name writes nothing.
  Bytes record;
  le::append16(record, static_cast<std::uint16_t>(fileName_.size() + 1));
  record.insert(record.end(), fileName_.begin(), fileName_.end());
  le::append8(record, 0);
  // Each field is written as 32-bit little endian, in the order given.
  for (const std::int32_t field : fields) le::append32(record, static_cast<std::uint32_t>(field));
  return out.Write(record.data(), record.size());
}

std::optional<ColorRef> TEmbroidery::FirstStitchColour() const {
  const auto first = LayoutStitches::FirstColourChange(stitches_.Records());
  // No colour change in the stitches gives nothing.
  if (!first) return std::nullopt;
  return LayoutStitches::ColourAt(stitches_.Records(), *first);
}

void TEmbroidery::WriteFirstStitchColour(ColorRef colour) {
  const auto first = LayoutStitches::FirstColourChange(stitches_.Records());
  // Without a colour change the stitches stay unchanged.
  if (first) LayoutStitches::WriteColour(stitches_, *first, colour);
}
