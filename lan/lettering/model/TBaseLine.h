#pragma once
// A guide curve of the layout plane along which an object line can lay its objects: a fixed or
// movable straight line, a circle, an ellipse, an elliptic arc or a chain of cubic Bezier pieces,
// given by control points in layout units (0.1 mm, y downwards). It measures itself, hit-tests
// and moves its points under the rules of its type, draws itself on the view (finished, while
// being built, moved, or with one point dragged) and places a line's objects along it.
//
// The layout window keeps its base lines shared (BaseLines): a line laid along one holds it too,
// so taking a base line out of the window's list never leaves a line pointing at freed memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "lan/lettering/model/Geometry.h"
#include "lan/lettering/model/LayoutCanvas.h"
#include "lan/lettering/model/TEmbroidery.h"

enum BaseLineType : int {
  btFixedLine = 0,  // start, end; its points do not move one by one
  btLine = 1,       // start, end
  btCircle = 2,     // opposite corners of the circle's square
  btEllipse = 3,    // opposite corners of the ellipse's box
  btArc = 4,        // box corners, then where the arc starts and ends (both on the ellipse)
  btCurve = 5,      // start, then per piece its two handles and its end (1 + 3k points)
};

// A Bezier piece under construction while a curve is being built, in view pixels: start, first
// handle, second handle, end.
using ViewSegment = std::array<LayoutPoint, 4>;

class TBaseLine {
 public:
  // Not attached, no points, nothing selected.
  explicit TBaseLine(int type);

  void AddPoint(std::int32_t x, std::int32_t y);
  void AddDoublePoint(double x, double y);

  int GetType() const { return type_; }
  const std::vector<DoublePoint>& GetPoints() const { return points_; }
  int GetPointCount() const { return static_cast<int>(points_.size()); }
  // The index of the point the last HitTest found.
  std::optional<std::size_t> GetSelectedPoint() const { return selected_; }
  bool IsAttached() const { return attached_; }
  void SetAttached(bool attached) { attached_ = attached; }
  // 2 for the lines, circle and ellipse, 4 for an arc, 0xFFFF for a curve, 0 for other types.
  int PointCapacity() const;
  // Points first .. first + 3 as a Bezier piece (callers pass 3k with 3k + 3 < count).
  BezierSegment GetSegment(std::size_t first) const;
  // The last point that is not the selected one.
  std::optional<std::size_t> LastUnselectedPoint() const;

  // From the first two points.
  LayoutPoint Centre() const;
  double Radius() const;
  DoublePoint SemiAxes() const;
  // The direction of a straight base line with y turned upwards.
  double Angle() const;
  double ArcStartAngle() const;
  // A fixed line measures as a line.
  double Length() const;
  // Of the truncated points; (65535, 65535, -65535, -65535) without points.
  LayoutRect Bounds() const;
  LayoutPoint SnapCircleCorner(std::int32_t x, std::int32_t y) const;
  void FinishArc();

  // 0 miss, 1 strictly inside the bounds, 2 an end or joint, 3 a handle or an arc end; the
  // selection follows the last point within 30 units in both axes.
  int HitTest(std::int32_t x, std::int32_t y);
  static bool IsNear(std::int32_t x, std::int32_t y, DoublePoint p);
  void Move(std::int32_t dx, std::int32_t dy);
  void MoveSelectedPoint(std::int32_t dx, std::int32_t dy);

  // Drawing in view pixels: pixel = trunc((layout - view origin) / zoom). The XOR figures use a
  // silver pen in XOR mode with a clear brush and give the pen mode and brush style back.
  void Draw(LayoutCanvas& canvas, double zoom, const LayoutRect& view, bool showMarkers) const;
  // The preview of a base line being built from the clicked view points; 1 after an arc,
  // `mouseCounted` otherwise.
  int DrawRubberBand(LayoutCanvas& canvas, const std::vector<LayoutPoint>& clicked, ViewSegment& segment,
                     std::int32_t mouseX, std::int32_t mouseY, bool endFixed, int mouseCounted) const;
  // Kind 7 draws the moved outline; kinds 8 and 9 with edit mode 2 the point edit; else nothing.
  void DrawDragPreview(LayoutCanvas& canvas, double zoom, const LayoutRect& view, std::int32_t dx,
                       std::int32_t dy, int dragKind, int editMode) const;
  void DrawMoved(LayoutCanvas& canvas, double zoom, const LayoutRect& view, std::int32_t dx, std::int32_t dy) const;
  void DrawPointEdit(LayoutCanvas& canvas, double zoom, const LayoutRect& view, std::int32_t dx,
                     std::int32_t dy) const;
  static void DrawConnector(LayoutCanvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                            std::int32_t y2, bool xorMode);
  // In 100 pieces; the points are truncated to pixels as they are drawn.
  static void DrawBezier(LayoutCanvas& canvas, const BezierSegment& segment);
  static void DrawHandles(LayoutCanvas& canvas, const BezierSegment& segment);
  static void DrawMarker(LayoutCanvas& canvas, std::int32_t x, std::int32_t y);

  // Places the objects along the shape from the line's start; `halfWidth` is half the line's box
  // width and counts only in vertical lines (direction 1). A box without width or height lays
  // the objects out on a straight line through the centre; a curve of fewer than two points
  // places nothing.
  void PlaceOnCircle(const LayoutObjects& objects, LayoutPoint start, double startAngle, int archStyle,
                     int direction, double halfWidth) const;
  void PlaceOnEllipse(const LayoutObjects& objects, LayoutPoint start, double startAngle, int archStyle,
                      int direction, double halfWidth) const;
  void PlaceOnCurve(const LayoutObjects& objects, LayoutPoint start, int archStyle, int direction,
                    double halfWidth) const;

 private:
  int type_;
  bool attached_ = false;
  std::vector<DoublePoint> points_;
  std::optional<std::size_t> selected_;
};

// The layout window's base lines, in order.
using BaseLines = std::vector<std::shared_ptr<TBaseLine>>;
