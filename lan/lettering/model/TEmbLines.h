#pragma once
// One line of the layout: designs, bank characters and outline-font characters laid one after
// the other along an axis through a centre, across (direction 0 "Horizontal by center base",
// 2 "Horizontal by start-end base") or down (1 "Vertical by center base"), straight or bent
// into an arc through its arch point, turned as a whole about its centre, or laid along a base
// line. The line owns its objects and lays itself out again after every change, so objects,
// box, extent and arc always agree.
//
// Layout units (0.1 mm), y downwards; angles in radians; halving an integer truncates toward 0
// and so does every double that becomes an integer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/core/TSglList.h"
#include "common/formats/StitchList.h"
#include "common/formats/ThreadPalette.h"
#include "lan/lettering/model/FontCharacterSpec.h"
#include "lan/lettering/model/Geometry.h"
#include "lan/lettering/model/LayoutCanvas.h"
#include "lan/lettering/model/PluginBinder.h"
#include "lan/lettering/model/TBaseLine.h"
#include "lan/lettering/model/TDrawParameter.h"
#include "lan/lettering/model/TEmbroidery.h"

// The arc a line is bent into; radius 0 means straight. bulge: the arc bulges toward -y in the
// horizontal directions, toward +x in the vertical one.
struct LineArc {
  double centreX = 0.0;
  double centreY = 0.0;
  double radius = 0.0;
  std::uint8_t bulge = 0;
  friend bool operator==(const LineArc&, const LineArc&) = default;
};

// A pen position brought onto an arc, and the tangent angle there.
struct ArcPoint {
  LayoutPoint point;
  double angle = 0.0;
};

// An object's outline in view pixels: its four corners in drawing order.
using DragOutline = std::array<LayoutPoint, 4>;

// What a drag of the current line previews (DrawDragOutline).
enum DrawDragKind : int {
  DragMove = 0,
  DragRotate = 1,
  DragBend = 2,
  DragSlant = 3,
  DragScale = 4,  // 5 and 6 scale alike
};

// Object types of AddObject.
enum LineObjectType : int {
  BankCharacterObject = 1,
  DesignObject = 2,
  FontCharacterObject = 3,
};

class TEmbLines {
 public:
  // Every object is loaded through `plugins` (the program's own folder). Arch point, start,
  // centre and end at (x, y); box (0, 0, 0, 0); angle 0; no objects; not on a base line.
  TEmbLines(PluginBinder plugins, int direction, int archStyle, std::int32_t x, std::int32_t y,
            std::int32_t pitch, const TDrawParameter& attributes);
  ~TEmbLines();
  TEmbLines(const TEmbLines&) = delete;
  TEmbLines& operator=(const TEmbLines&) = delete;

  // ---- objects
  // Type 1 a bank character (variant 0, 1 or 2), type 2 a design; any other type 1. Loaded with
  // the line's direction; on success (0) inserted before the selected object (appended without
  // one), the selection cleared and the line laid out again. A failed load gives its result and
  // leaves the line as it was.
  int AddObject(const std::string& fileName, std::int32_t x, std::int32_t y, SourceKind sourceKind,
                std::int32_t bankIndex, int type, std::int32_t variant);
  int AddFontCharacter(const std::string& fileName, std::int32_t x, std::int32_t y, SourceKind sourceKind,
                       const FontCharacterSpec& characterSpec);
  // The common end of the two above for an object already loaded: inserted before the selected
  // object (appended without one), selection cleared, relayout.
  void InsertLoaded(std::unique_ptr<TEmbroidery> object);
  // Destroys the selected object, or the last one without a selection; the selection is
  // cleared. One of the remaining objects, or null when none remains (the caller then removes
  // the line).
  TEmbroidery* RemoveSelected();
  // The same for the object just before the selected one (before the last one without a
  // selection); nothing happens when there is none.
  TEmbroidery* RemoveBeforeSelected();
  void SetSelected(TEmbroidery* object);
  TEmbroidery* GetSelected() const;
  // 1-based; 0 when nothing is selected.
  int SelectedIndex() const;
  // 0 or a position past the end selects nothing.
  void SelectByIndex(int n);
  const LayoutObjects& Objects() const { return objects_; }

  int GetObjectCount() const { return static_cast<int>(objects_.size()); }
  LayoutPoint GetCentre() const { return centre_; }
  LayoutPoint GetArchPoint() const { return archPoint_; }
  LayoutPoint GetStart() const { return start_; }
  LayoutPoint GetEnd() const { return end_; }
  const LayoutRect& GetBox() const { return box_; }
  const LineArc& GetArc() const { return arc_; }
  std::int32_t GetPitch() const { return pitch_; }
  int GetDirection() const { return direction_; }
  int GetArchStyle() const { return archStyle_; }
  bool IsOnBaseLine() const { return onBaseLine_; }
  double RotationAngle() const { return angle_; }
  // Turns the whole line to `angle` about its centre (an edit action giving a line made again the
  // turn it had); lays the line out again.
  void SetRotationAngle(double angle) {
    angle_ = angle;
    Relayout();
  }
  // The line's own attributes, whatever is selected.
  const TDrawParameter& LineAttributes() const { return attributes_; }
  const std::shared_ptr<TBaseLine>& GetBaseLine() const { return baseLine_; }

  // The current object: the selected one, else the last. A line without objects answers 0, an
  // empty name or null.
  int GetObjectKind() const;
  std::string GetObjectFileName() const;
  std::int32_t GetObjectBankIndex() const;
  SourceKind GetObjectSourceKind() const;
  std::int32_t GetObjectVariant() const;
  std::int32_t GetObjectFontIndex() const;
  // Null unless the current object is an outline-font character.
  const FontCharacterSpec* GetFontCharacterSpec() const;

  // ---- geometry (each lays the line out again unless said otherwise)
  // Shifts everything, the base line included; no new layout.
  void Move(std::int32_t dx, std::int32_t dy);
  void SetArchPoint(std::int32_t x, std::int32_t y, bool onAxis);
  void RotateByDrag(LayoutPoint from, LayoutPoint to);
  // The angle swept about the centre from p1 to p2 (x difference first in atan2; not wrapped).
  double AngleBetween(LayoutPoint p1, LayoutPoint p2) const;
  void SetDirection(int direction);
  void SetArchStyle(int archStyle);
  void SetPitch(std::int32_t pitch);
  // Only the attributes of `characterSpec` are used.
  void SetDrawParameter(const FontCharacterSpec& characterSpec, double ratioX, double ratioY);
  LayoutPoint ScaleArchOffset(LayoutPoint p, double ratioX, double ratioY) const;
  void AttachBaseLine(std::shared_ptr<TBaseLine> baseLine);
  void DetachBaseLine();
  void FollowBaseLine();
  void Relayout();

  // ---- layout steps
  void LayOutFree();
  void LayOutOnBaseLine();
  void PlaceOnBaseLineShape();
  void SetExtent(std::int32_t total);
  void SetBox(std::int32_t a, std::int32_t b);
  void ComputeArc() { arc_ = ArcThrough(archPoint_, start_, centre_, end_, direction_); }
  // The arc through start, the arch point brought onto the cross axis, and end; straight when
  // the arch point is the centre or the three points lie on one line.
  static LineArc ArcThrough(LayoutPoint archPoint, LayoutPoint start, LayoutPoint centre, LayoutPoint end,
                            int direction);
  // A pen position farther from the arc's centre than its radius is taken to the arc's end.
  static ArcPoint PointOnArc(const LineArc& arc, LayoutPoint centre, int direction, LayoutPoint pen);
  ArcPoint PointOnArc(LayoutPoint pen) const { return PointOnArc(arc_, centre_, direction_, pen); }
  void BendAndRotate();

  // ---- drawing and editing queries
  // 0 nothing, 1 an object (selected), 2..5 the box corners LT, RT, LB, RB, 6 the arch point.
  int HitTest(std::int32_t x, std::int32_t y);
  static bool IsNear(LayoutPoint q, LayoutPoint h);
  TCornertPoints GetCorners() const;
  TCornertPoints GetSelectedCorners() const;
  const TSglList<TCornertPoints>& BuildCornerList();
  LayoutRect GetBounds() const;
  LayoutPoint GetFirstStart() const;
  void Draw(LayoutCanvas& canvas, double zoom, const LayoutRect& view) const;
  void AppendStitches(StitchList& output, PenState& pen, bool continuing);

  // The drag preview: every object's outline where the drag from `dragStart` to `current` (view
  // pixels) would put it, computed from the boxes; the line itself does not change.
  std::vector<DragOutline> DragOutlines(double zoom, double ratioX, double ratioY, const LayoutRect& view,
                                        LayoutPoint current, LayoutPoint dragStart, int kind) const;
  // Draws them in silver XOR and gives the pen mode back; a line without objects draws nothing.
  void DrawDragOutline(LayoutCanvas& canvas, double zoom, double ratioX, double ratioY, const LayoutRect& view,
                       LayoutPoint current, LayoutPoint dragStart, int kind) const;
  static LayoutRect BoxAt(const LayoutRect& box, LayoutPoint p, std::int32_t extent);
  static LayoutPoint OutlineToScreen(LayoutPoint corner, LayoutPoint pivot, double angle, LayoutPoint offset,
                                     double slant, double zoom);

  // ---- colours (0xFF000000 none, 0x80000000 a design)
  ColorRef GetColor() const;
  ColorRef GetFirstColor() const;
  void SetColor(ColorRef colour);
  void SaveColors(TSglList<ColorRef>& list) const;
  void RestoreColors(TSglList<ColorRef>& list);

  // ---- text attributes and font files
  // The selected font character's attributes; null for another selected object; the line's own
  // without a selection.
  const TDrawParameter* GetDrawParameter() const;
  TDrawParameter SaveDrawParameters(TSglList<TDrawParameter>& list) const;
  void RestoreDrawParameters(TSglList<TDrawParameter>& list, const TDrawParameter& attributes);
  int ChangeFontFile(const std::string& fileName);
  void SaveFileNames(TSglList<std::string>& list) const;
  void RestoreFileNames(TSglList<std::string>& list);

 private:
  // Centre and arch point on the middle of the base line's ends (when `centreOnIt`), the angle
  // of a straight base line, and its length.
  void takeBaseLinePlace(bool centreOnIt);

  LineArc arc_;
  TEmbroidery* selected_ = nullptr;  // one of objects_, or null
  double angle_ = 0.0;
  double savedAngle_ = 0.0;
  double baseLineLength_ = 0.0;
  int direction_ = 0;
  int archStyle_ = 0;
  std::shared_ptr<TBaseLine> baseLine_;
  TDrawParameter attributes_;
  LayoutRect box_{};
  LayoutPoint archPoint_{};
  LayoutPoint savedArchPoint_{};
  LayoutPoint savedCentre_{};
  LayoutPoint start_{};
  LayoutPoint centre_{};
  LayoutPoint end_{};
  std::int32_t pitch_ = 0;
  LayoutObjects objects_;
  TSglList<TCornertPoints> cornerList_;
  PluginBinder plugins_;
  bool onBaseLine_ = false;
};

// The layout window's lines, in order; actions find them by 1-based position.
using LayoutLines = std::vector<std::unique_ptr<TEmbLines>>;
