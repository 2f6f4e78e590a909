// The drag preview of a line: where a move, turn, bend, slant or scale would put its objects,
// worked out from the objects' boxes and drawn as XOR outlines, so that drawing the same
// outlines again removes them. The line itself is not touched: a bend or a scale works on a
// candidate arc of its own.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lan/lettering/model/TEmbLines.h"

namespace {

// Pen colour of every drag outline; under the XOR mode a second pass in the same colour restores
// the pixels.
constexpr ColorRef Silver = 0xC0C0C0;

// Font kinds that, on a vertical line that is bent or scaled, put an object against the right edge
// of the line box instead of centring it (see onCandidateArc).
bool IsRightEdgeKind(int kind) { return kind == 0xAA51 || kind == 0xAA52; }
// The left-edge counterpart of IsRightEdgeKind.
bool IsLeftEdgeKind(int kind) { return kind == 0xAA53 || kind == 0xAA54; }

// Adds in 64 bits and clamps to the int32 range, so a sum near the limits saturates instead of
// wrapping.
std::int32_t Sum32(std::int64_t a, std::int64_t b) { return clampToLayout(a + b); }

// A view pixel in layout units.
LayoutPoint ToLayout(LayoutPoint pixel, double zoom, const LayoutRect& view) {
  // zoom is layout units per pixel: pixel (10, 4) at zoom 2.5 in a view whose left is 100 and top
  // is 50 gives (125, 60).
  return {TruncateToInt(pixel.x * zoom + view.left), TruncateToInt(pixel.y * zoom + view.top)};
}

// value scaled by `ratio` about `about`, truncated.
std::int32_t ScaledAbout(std::int32_t value, std::int32_t about, double ratio) {
  // Example: value 120 about 100 with ratio 1.5 gives 1.5 * 20 + 100 = 130.
  return TruncateToInt(ratio * (double(value) - double(about)) + double(about));
}

}  // namespace

// Keeps the box's size, centres it across p.x and puts its top `extent` above p.y. A 40 by 20 box
// at p (100, 50) with extent 10 becomes left 80, top 40, right 120, bottom 60; widths are taken in
// 64 bits so wide boxes do not overflow.
LayoutRect TEmbLines::BoxAt(const LayoutRect& box, LayoutPoint p, std::int32_t extent) {
  const std::int64_t w = std::int64_t{box.right} - box.left;
  const std::int64_t h = std::int64_t{box.bottom} - box.top;
  const std::int32_t left = Sum32(p.x, -(w / 2));
  return {left, Sum32(p.y, -std::int64_t{extent}), Sum32(left, w), Sum32(std::int64_t{p.y} + h, -std::int64_t{extent})};
}

// corner and pivot are view-relative layout points. The corner is sheared along x by tan(slant)
// times its height from the pivot, turned back by `angle` about the pivot, shifted by the layout
// offset and only then divided by zoom, which gives pixels.
LayoutPoint TEmbLines::OutlineToScreen(LayoutPoint corner, LayoutPoint pivot, double angle, LayoutPoint offset,
                                       double slant, double zoom) {
  if (slant != 0.0) {
    corner.x = TruncateToInt(double(corner.x) - std::tan(slant) * (double(corner.y) - double(pivot.y)));
  }
  const LayoutPoint q = RotatePointBack(angle, corner, pivot);
  return {TruncateToInt((double(offset.x) + q.x) / zoom), TruncateToInt((double(offset.y) + q.y) / zoom)};
}

std::vector<DragOutline> TEmbLines::DragOutlines(double zoom, double ratioX, double ratioY, const LayoutRect& view,
                                                 LayoutPoint current, LayoutPoint dragStart, int kind) const {
  std::vector<DragOutline> outlines;
  // No objects, or a zoom that is not a finite positive number, gives no outlines; this also keeps
  // every later division by zoom defined.
  if (objects_.empty() || !std::isfinite(zoom) || !(zoom > 0.0)) return outlines;
  const bool vertical = direction_ == VerticalMode;
  // a is the pointer now and b where the drag began, both in layout units.
  LayoutPoint a = ToLayout(current, zoom, view);
  const LayoutPoint b = ToLayout(dragStart, zoom, view);
  const LayoutPoint c = centre_;

  // A bend of a chained line draws the outlines where the objects stand.
  if (kind == DragBend && direction_ == ChainedMode) {
    // With the pointer put back on the drag start, the move's offset is zero.
    a = b;
    kind = DragMove;
  }
  // Three consecutive kinds from DragScale on are scales; all of them are handled in the switch's
  // default branch.
  const bool scaling = kind >= DragScale && kind <= DragScale + 2;
  LineArc arc;        // the candidate arc of a bend or a scale
  LayoutPoint pen{};  // their pen walk
  if (kind == DragBend) {
    // The pointer is taken into the line's unturned frame. Only its distance across the line is
    // kept: y is pinned to the centre on a vertical line, x on any other.
    LayoutPoint archPoint = RotatePoint(angle_, a, c);
    if (vertical) archPoint.y = c.y;
    else archPoint.x = c.x;
    arc = ArcThrough(archPoint, start_, c, end_, direction_);
    // The pen starts at the line's start and walks object by object along the candidate arc.
    pen = start_;
  } else if (scaling) {
    // The line's ends are scaled about its centre, and so is the arch point through
    // ScaleArchOffset, so the candidate arc grows with the objects.
    const LayoutPoint start{ScaledAbout(start_.x, c.x, ratioX), ScaledAbout(start_.y, c.y, ratioY)};
    const LayoutPoint end{ScaledAbout(end_.x, c.x, ratioX), ScaledAbout(end_.y, c.y, ratioY)};
    arc = ArcThrough(ScaleArchOffset(archPoint_, ratioX, ratioY), start, c, end, direction_);
    pen = start;
  }
  // The line box's half width, used only to put edge-kind objects of a vertical line against an
  // edge.
  const double halfWidth = vertical ? (double(box_.right) - double(box_.left)) * 0.5 : 0.0;

  outlines.reserve(objects_.size());
  for (const auto& object : objects_) {
    LayoutRect r = object->GetBox();
    LayoutPoint p = object->GetAnchor(direction_);
    double angle = object->GetAngle();
    const std::int32_t width = object->GetWidth();
    const std::int32_t height = object->GetHeight();
    // On a vertical line the box is centred on the anchor; otherwise its top lies the object's top
    // above the anchor.
    std::int32_t extent = vertical ? height / 2 : object->GetTop();
    double rotation = 0.0, slant = 0.0;
    // Only font characters carry a rotation and slant of their own; without draw parameters both
    // stay zero.
    if (object->GetKind() == FontCharacterKind) {
      if (const TDrawParameter* attributes = object->GetDrawParameter()) {
        rotation = attributes->rotation;
        slant = attributes->slant;
      }
    }
    // Only a move sets an offset; every other kind moves the box itself.
    LayoutPoint offset{};

    // The bend and the scale bring the pen onto the candidate arc as the layout would.
    const auto onCandidateArc = [&](double edgeHalfWidth) {
      // The object takes the line's angle. A radius of zero leaves p where the walk put it;
      // otherwise p goes onto the arc and, with arch style 0, the object also turns by the arc's
      // angle at that point.
      angle = angle_;
      if (arc.radius != 0.0) {
        const ArcPoint onArc = PointOnArc(arc, c, direction_, p);
        p = onArc.point;
        if (archStyle_ == 0) angle += onArc.angle;
        const int fontKind = object->GetFontKind();
        if (vertical && (IsRightEdgeKind(fontKind) || IsLeftEdgeKind(fontKind))) {
          // The shift is half the line width minus half the object width: a line half width of 50
          // and an object 20 wide move the object 40 right for a right-edge kind and 40 left for a
          // left-edge kind.
          const double edge = IsRightEdgeKind(fontKind) ? edgeHalfWidth - width * 0.5 : -edgeHalfWidth + width * 0.5;
          p = RotatePointBack(angle, LayoutPoint{TruncateToInt(double(p.x) + edge), p.y}, p);
        }
      }
      // The point leaves the line's frame, turned back by the line's angle about its centre.
      p = RotatePointBack(angle_, p, c);
    };

    switch (kind) {
      case DragMove:
        // The pointer's travel in layout units; OutlineToScreen adds it to every corner, and box
        // and angle stay as they are.
        offset = {TruncateToInt(double(a.x) - b.x), TruncateToInt(double(a.y) - b.y)};
        break;
      case DragRotate: {
        // The anchor turns about the line centre and the object turns by the same angle, so the
        // outline keeps its place relative to the line.
        const double turn = AngleBetween(b, a);
        p = RotatePointBack(turn, p, c);
        angle += turn;
        r = BoxAt(r, p, extent);
        break;
      }
      case DragBend:
        // Each object stands half its size past the pen, and the pen then advances by the full
        // size plus pitch_. With the pen at x 0, width 30 and pitch 5, the anchor goes to 15 and
        // the next pen to 35.
        p = pen;
        if (vertical) {
          p.y = Sum32(p.y, height / 2);
          pen.y = Sum32(pen.y, std::int64_t{height} + pitch_);
        } else {
          p.x = Sum32(p.x, width / 2);
          pen.x = Sum32(pen.x, std::int64_t{width} + pitch_);
        }
        onCandidateArc(halfWidth);
        r = BoxAt(r, p, extent);
        break;
      case DragSlant:
        // A slant changes only the shear of the outline; the box stays put.
        slant += AngleBetween(b, a);
        break;
      default:
        // Any kind that is not a scale draws the objects where they stand.
        if (!scaling) break;
        p = pen;
        if (vertical) {
          // The bend's walk with size and pitch scaled. With ratioX 2, width 30, pitch 5 and the
          // pen at 0, the anchor goes to 30 and the next pen to 70.
          p.y = TruncateToInt(ratioY * height * 0.5 + p.y);
          pen.y = TruncateToInt(ratioY * (double(height) + pitch_) + pen.y);
        } else {
          p.x = TruncateToInt(ratioX * width * 0.5 + p.x);
          pen.x = TruncateToInt(ratioX * (double(width) + pitch_) + pen.x);
        }
        onCandidateArc(halfWidth * ratioX);
        // Unlike the bend, a scale places the box by the object's top on vertical lines too. The
        // box is built at its unscaled size and then scaled about the new anchor.
        extent = object->GetTop();
        r = BoxAt(r, p, extent);
        r = {ScaledAbout(r.left, p.x, ratioX), ScaledAbout(r.top, p.y, ratioY), ScaledAbout(r.right, p.x, ratioX),
             ScaledAbout(r.bottom, p.y, ratioY)};
        break;
    }

    // The pivot is made view-relative like the corners, so the turn and the shear work about the
    // anchor.
    const LayoutPoint pivot{Sum32(p.x, -std::int64_t{view.left}), Sum32(p.y, -std::int64_t{view.top})};
    // A font character's own rotation is added on top of whatever the drag kind set.
    angle += rotation;
    const auto corner = [&](std::int32_t x, std::int32_t y) {
      const LayoutPoint inView{Sum32(x, -std::int64_t{view.left}), Sum32(y, -std::int64_t{view.top})};
      return OutlineToScreen(inView, pivot, angle, offset, slant, zoom);
    };
    // Corners go around the box (top-left, top-right, bottom-right, bottom-left), so drawing them
    // in order traces its outline.
    outlines.push_back(
        {corner(r.left, r.top), corner(r.right, r.top), corner(r.right, r.bottom), corner(r.left, r.bottom)});
  }
  return outlines;
}

void TEmbLines::DrawDragOutline(LayoutCanvas& canvas, double zoom, double ratioX, double ratioY,
                                const LayoutRect& view, LayoutPoint current, LayoutPoint dragStart, int kind) const {
  // The pen mode is saved here and restored after drawing; the pen colour is left silver.
  const LayoutPenMode mode = canvas.PenMode();
  canvas.SetPenColor(Silver);
  canvas.SetPenMode(LayoutPenMode::Xor);
  for (const DragOutline& outline : DragOutlines(zoom, ratioX, ratioY, view, current, dragStart, kind)) {
    canvas.MoveTo(outline[0].x, outline[0].y);
    // The last step wraps through the modulo to the first corner, which closes the outline.
    for (std::size_t i = 1; i <= outline.size(); ++i) {
      const LayoutPoint& next = outline[i % outline.size()];
      canvas.LineTo(next.x, next.y);
    }
  }
  canvas.SetPenMode(mode);
}
