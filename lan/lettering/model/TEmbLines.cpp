// Object lines: the layout's rows of designs and characters. Adding, removing and selecting
// objects, the layout of the whole line (free, straight or arched, or along a base line), the
// editing queries, colours, text attributes and font files.

#include "lan/lettering/model/TEmbLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "lan/lettering/model/TCharacter.h"
#include "lan/lettering/model/TEmbFont.h"
#include "lan/lettering/model/TEmbPattern.h"

namespace {

// GetFirstColor answers this on an empty line, and GetColor answers it when no object can give a
// colour.
constexpr ColorRef NoLineColour = 0xFF000000u;
// GetColor answers this for a selected design instead of asking the design for its colour.
constexpr ColorRef DesignColour = 0x80000000u;

// Font kinds of outline-font characters set against an edge of a vertical line.
constexpr int RightEdgeKindA = 0xAA51;
constexpr int RightEdgeKindB = 0xAA52;
constexpr int LeftEdgeKindA = 0xAA53;
constexpr int LeftEdgeKindB = 0xAA54;
// Font kinds read again when a line changes between across and down.
constexpr int AcrossKind = 0xAA50;
constexpr int DownKind = 0xAA56;

// BendAndRotate pins right-edge kinds to the box's right side in a vertical line, and left-edge
// kinds to its left side.
bool isRightEdgeKind(int kind) { return kind == RightEdgeKindA || kind == RightEdgeKindB; }
bool isLeftEdgeKind(int kind) { return kind == LeftEdgeKindA || kind == LeftEdgeKindB; }

bool isDesign(const TEmbroidery& object) { return object.GetKind() == DesignKind; }
bool isFontCharacter(const TEmbroidery& object) { return object.GetKind() == FontCharacterKind; }

// The sum is taken in 64 bits before clampToLayout holds it to the layout range, so a large shift
// cannot wrap an int32 coordinate.
LayoutPoint shifted(LayoutPoint p, std::int64_t dx, std::int64_t dy) {
  return {clampToLayout(p.x + dx), clampToLayout(p.y + dy)};
}

std::int32_t sum32(std::int64_t a, std::int64_t b) { return clampToLayout(a + b); }

}  // namespace

// All four points start on (x, y). box_ stays zero and arc_ stays straight until the first
// relayout, which AddObject and AddFontCharacter start.
TEmbLines::TEmbLines(PluginBinder plugins, int direction, int archStyle, std::int32_t x, std::int32_t y,
                     std::int32_t pitch, const TDrawParameter& attributes)
    : direction_(direction),
      archStyle_(archStyle),
      attributes_(attributes),
      archPoint_{x, y},
      start_{x, y},
      centre_{x, y},
      end_{x, y},
      pitch_(pitch),
      plugins_(std::move(plugins)) {}

TEmbLines::~TEmbLines() = default;

// ---- objects

int TEmbLines::AddObject(const std::string& fileName, std::int32_t x, std::int32_t y, SourceKind sourceKind,
                         std::int32_t bankIndex, int type, std::int32_t variant) {
  std::unique_ptr<TEmbroidery> object;
  // Any type other than these two returns 1 before anything is created. That includes
  // FontCharacterObject, since outline-font characters come in through AddFontCharacter.
  if (type == BankCharacterObject) {
    object = std::make_unique<TCharacter>(fileName, LayoutPoint{x, y}, sourceKind, bankIndex, 0, variant);
  } else if (type == DesignObject) {
    object = std::make_unique<TEmbPattern>(fileName, LayoutPoint{x, y}, sourceKind, bankIndex);
  } else {
    return 1;
  }
  // On a non-zero load result the unique_ptr destroys the object here, leaving objects_, the
  // selection and the layout untouched.
  const int result = object->Load(plugins_, direction_);
  if (result != 0) return result;
  InsertLoaded(std::move(object));
  return 0;
}

int TEmbLines::AddFontCharacter(const std::string& fileName, std::int32_t x, std::int32_t y,
                                SourceKind sourceKind, const FontCharacterSpec& characterSpec) {
  // This takes the same path as AddObject: the object is loaded with the line's direction, and
  // only a loaded object reaches InsertLoaded.
  auto object = std::make_unique<TEmbFont>(fileName, LayoutPoint{x, y}, sourceKind, characterSpec);
  const int result = object->Load(plugins_, direction_);
  if (result != 0) return result;
  InsertLoaded(std::move(object));
  return 0;
}

void TEmbLines::InsertLoaded(std::unique_ptr<TEmbroidery> object) {
  if (!object) return;
  // SelectedIndex is 1-based, so at - 1 is the selected object's own position, and inserting there
  // puts the new object in front of it. Example: with the second of three selected (at 2), the new
  // object goes to position 1 and the old second becomes the third.
  const int at = SelectedIndex();
  if (at > 0) {
    objects_.insert(objects_.begin() + (at - 1), std::move(object));
  } else {
    objects_.push_back(std::move(object));
  }
  // The selection is dropped, so the next insertion appends unless something is selected again.
  // The relayout places the new object and every object after it.
  selected_ = nullptr;
  Relayout();
}

// The object removed is the one at `index` (0-based); the answer is the object that now stands
// there, or the new last one, or null when the line is empty.
TEmbroidery* TEmbLines::RemoveSelected() {
  if (objects_.empty()) {
    selected_ = nullptr;
    return nullptr;
  }
  const int at = SelectedIndex();
  // With no selection the last object is removed. Example: with four objects and none selected,
  // index 3 is erased, and min(3, 2) then gives the new last object.
  const std::size_t index = at > 0 ? static_cast<std::size_t>(at - 1) : objects_.size() - 1;
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
  selected_ = nullptr;
  // With nothing left no relayout runs, so box, extent and arc keep the values of the last layout.
  if (objects_.empty()) return nullptr;
  Relayout();
  return objects_[std::min(index, objects_.size() - 1)].get();
}

TEmbroidery* TEmbLines::RemoveBeforeSelected() {
  if (objects_.empty()) return nullptr;
  const int at = SelectedIndex();
  // current is the selected object's 0-based position, or the last object's position when nothing
  // is selected.
  const std::size_t current = at > 0 ? static_cast<std::size_t>(at - 1) : objects_.size() - 1;
  // Nothing before it: the line stays as it is and still has its current object.
  if (current == 0) return objects_[current].get();
  // After the erase the current object slides down to index, so the answer is the object that was
  // current. Example: with five objects and the third selected, the second is erased and the old
  // third, now at 1, is returned.
  const std::size_t index = current - 1;
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
  selected_ = nullptr;
  Relayout();
  return objects_[index].get();
}

void TEmbLines::SetSelected(TEmbroidery* object) {
  // Only an object of this line can be selected.
  selected_ = nullptr;
  if (!object) return;
  // Every object is compared, so a pointer this line does not own leaves the selection null.
  for (const auto& own : objects_) {
    if (own.get() == object) selected_ = object;
  }
}

TEmbroidery* TEmbLines::GetSelected() const { return selected_; }

int TEmbLines::SelectedIndex() const {
  // A selected pointer that is no longer among objects_ also gives 0.
  if (!selected_) return 0;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i].get() == selected_) return static_cast<int>(i) + 1;
  }
  return 0;
}

void TEmbLines::SelectByIndex(int n) {
  // n is 1-based; negatives, 0 and anything above the count clear the selection.
  selected_ = n >= 1 && static_cast<std::size_t>(n) <= objects_.size() ? objects_[n - 1].get() : nullptr;
}

namespace {
// The current object of a line: the selected one, else the last; null on an empty line.
const TEmbroidery* currentOf(const TEmbroidery* selected, const LayoutObjects& objects) {
  if (selected) return selected;
  return objects.empty() ? nullptr : objects.back().get();
}
}  // namespace

int TEmbLines::GetObjectKind() const {
  const TEmbroidery* object = currentOf(selected_, objects_);
  return object ? object->GetKind() : 0;
}

std::string TEmbLines::GetObjectFileName() const {
  const TEmbroidery* object = currentOf(selected_, objects_);
  return object ? object->GetFileName() : std::string();
}

std::int32_t TEmbLines::GetObjectBankIndex() const {
  const TEmbroidery* object = currentOf(selected_, objects_);
  return object ? object->GetBankIndex() : 0;
}

SourceKind TEmbLines::GetObjectSourceKind() const {
  const TEmbroidery* object = currentOf(selected_, objects_);
  return object ? object->GetSourceKind() : 0;
}

std::int32_t TEmbLines::GetObjectVariant() const {
  const TEmbroidery* object = currentOf(selected_, objects_);
  return object ? object->GetVariant() : 0;
}

std::int32_t TEmbLines::GetObjectFontIndex() const {
  const TEmbroidery* object = currentOf(selected_, objects_);
  return object ? object->GetFontIndex() : 0;
}

const FontCharacterSpec* TEmbLines::GetFontCharacterSpec() const {
  // dynamic_cast picks out TEmbFont objects, so a bank character or a design answers null. The
  // answer points into the object and lives only as long as that object does.
  const auto* character = dynamic_cast<const TEmbFont*>(currentOf(selected_, objects_));
  return character ? &character->CharacterSpec() : nullptr;
}

// ---- geometry

void TEmbLines::Move(std::int32_t dx, std::int32_t dy) {
  // Each point goes through shifted, so every coordinate is clamped to the layout range on its
  // own.
  start_ = shifted(start_, dx, dy);
  centre_ = shifted(centre_, dx, dy);
  end_ = shifted(end_, dx, dy);
  archPoint_ = shifted(archPoint_, dx, dy);
  // The arc goes along, so that it still runs through start, arch point and end.
  if (arc_.radius != 0.0) {
    // The arc centre is a double and moves without clamping.
    arc_.centreX += dx;
    arc_.centreY += dy;
  }
  box_ = LayoutRect{sum32(box_.left, dx), sum32(box_.top, dy), sum32(box_.right, dx), sum32(box_.bottom, dy)};
  // Objects are offset in place with no relayout, so their angles and boxes keep the last layout.
  for (const auto& object : objects_) object->Offset(dx, dy);
  if (baseLine_) baseLine_->Move(dx, dy);
}

void TEmbLines::SetArchPoint(std::int32_t x, std::int32_t y, bool onAxis) {
  if (!onAxis) {
    archPoint_ = LayoutPoint{x, y};
  } else {
    LayoutPoint p{x, y};
    // HitTest uses the same RotatePoint about the centre to take a view point into the line's
    // unturned frame. Here it does the same for the dragged arch point before it is put on the
    // cross axis.
    if (angle_ != 0.0) p = RotatePoint(angle_, p, centre_);
    // A vertical line bends across x, so the point keeps its x and sits on the centre's y. The
    // other directions keep y and put x on the centre.
    if (direction_ == VerticalMode) {
      archPoint_ = LayoutPoint{p.x, centre_.y};
    } else {
      archPoint_ = LayoutPoint{centre_.x, p.y};
    }
  }
  Relayout();
}

void TEmbLines::RotateByDrag(LayoutPoint from, LayoutPoint to) {
  // Successive drags add up, and angle_ is never wrapped to a range.
  angle_ += AngleBetween(from, to);
  Relayout();
}

double TEmbLines::AngleBetween(LayoutPoint p1, LayoutPoint p2) const {
  const auto theta = [this](LayoutPoint p) {
    // atan2 takes the x difference first, so angles are measured from the +y axis. Example: with
    // centre (0, 0), p1 (0, 10) gives 0 and p2 (10, 0) gives pi/2, so the answer is pi/2.
    return std::atan2(double(p.x) - double(centre_.x), double(p.y) - double(centre_.y));
  };
  return theta(p2) - theta(p1);
}

void TEmbLines::SetDirection(int direction) {
  // This is read before direction_ changes. Only a straight base line turns with the direction, by
  // the same quarter turn that takeBaseLinePlace adds for the vertical direction.
  const bool straightBaseLine = baseLine_ && baseLine_->GetType() == btLine;
  if (direction_ == VerticalMode && direction != VerticalMode) {
    // The arch point's offset from the centre moves from the x axis to the y axis and keeps its
    // sign. Example: centre (100, 200) and arch point (130, 200) give arch point (100, 230).
    archPoint_.y = sum32(archPoint_.y, std::int64_t{archPoint_.x} - centre_.x);
    archPoint_.x = centre_.x;
    for (const auto& object : objects_) {
      const int kind = object->GetFontKind();
      // Font characters of these kinds are loaded again with the new direction before the relayout
      // measures them.
      if (isFontCharacter(*object) && (kind == DownKind || kind == RightEdgeKindA || kind == LeftEdgeKindA))
        object->Load(plugins_, direction);
    }
    if (straightBaseLine) angle_ -= std::numbers::pi / 2;
  } else if (direction == VerticalMode && direction_ != VerticalMode) {
    archPoint_.x = sum32(archPoint_.x, std::int64_t{archPoint_.y} - centre_.y);
    archPoint_.y = centre_.y;
    for (const auto& object : objects_) {
      if (isFontCharacter(*object) && object->GetFontKind() == AcrossKind) object->Load(plugins_, VerticalMode);
    }
    if (straightBaseLine) angle_ += std::numbers::pi / 2;
  }
  direction_ = direction;
  Relayout();
}

void TEmbLines::SetArchStyle(int archStyle) {
  archStyle_ = archStyle;
  Relayout();
}

void TEmbLines::SetPitch(std::int32_t pitch) {
  pitch_ = pitch;
  Relayout();
}

void TEmbLines::SetDrawParameter(const FontCharacterSpec& characterSpec, double ratioX, double ratioY) {
  const TDrawParameter& parameter = characterSpec.parameter;
  // With a selection, only a selected font character takes the attributes. A selected design or
  // bank character changes nothing, though the line is still laid out again.
  if (selected_) {
    if (isFontCharacter(*selected_)) selected_->SetDrawParameter(parameter);
  } else {
    // The arch offset is scaled only when the line holds objects, and before attributes_ is
    // replaced.
    if (!objects_.empty()) archPoint_ = ScaleArchOffset(archPoint_, ratioX, ratioY);
    attributes_ = parameter;
    for (const auto& object : objects_) {
      if (isFontCharacter(*object)) object->SetDrawParameter(parameter);
    }
  }
  Relayout();
}

LayoutPoint TEmbLines::ScaleArchOffset(LayoutPoint p, double ratioX, double ratioY) const {
  LayoutPoint result = p;
  // Non-vertical lines scale only the y offset and vertical ones only the x offset. A vertical
  // line whose arch point sits on the centre's x is left alone, and a ratio of exactly 1 skips the
  // arithmetic. Example: centre y 200, p.y 140 and ratioY 1.5 give 200 + 1.5 * -60 = 110.
  if (p.x == centre_.x || direction_ != VerticalMode) {
    if (direction_ != VerticalMode && p.y != centre_.y && ratioY != 1.0)
      result.y = TruncateToInt(double(centre_.y) + ratioY * (double(p.y) - double(centre_.y)));
  } else if (ratioX != 1.0) {
    result.x = TruncateToInt(double(centre_.x) + ratioX * (double(p.x) - double(centre_.x)));
  }
  return result;
}

void TEmbLines::AttachBaseLine(std::shared_ptr<TBaseLine> baseLine) {
  if (!baseLine) return;
  // A different base line already attached is released first; attaching the same one again simply
  // keeps it attached.
  if (baseLine_ && baseLine_ != baseLine) baseLine_->SetAttached(false);
  baseLine_ = std::move(baseLine);
  baseLine_->SetAttached(true);
  onBaseLine_ = true;
  // These are saved for DetachBaseLine to give back. A second AttachBaseLine while already
  // attached saves the values taken from the first base line.
  savedCentre_ = centre_;
  savedArchPoint_ = archPoint_;
  savedAngle_ = angle_;
  takeBaseLinePlace(true);
  Relayout();
}

void TEmbLines::DetachBaseLine() {
  if (!baseLine_) return;
  baseLine_->SetAttached(false);
  baseLine_.reset();
  onBaseLine_ = false;
  centre_ = savedCentre_;
  archPoint_ = savedArchPoint_;
  angle_ = savedAngle_;
  Relayout();
}

void TEmbLines::FollowBaseLine() {
  if (!baseLine_) return;
  // Only a btLine base line recentres the line when it changes. Other types keep the centre and
  // only refresh the length.
  takeBaseLinePlace(baseLine_->GetType() == btLine);
  Relayout();
}

void TEmbLines::takeBaseLinePlace(bool centreOnIt) {
  const bool straight = baseLine_->GetType() == btLine;
  const std::vector<DoublePoint>& points = baseLine_->GetPoints();
  // A base line without points leaves the centre where it is.
  if (centreOnIt && !points.empty()) {
    // The centre is the midpoint of the first and last points, truncated. Example: ends (0, 0) and
    // (101, 50) give centre (50, 25). The arch point goes with it, so the line is straight.
    centre_ = LayoutPoint{TruncateToInt((points.front().x + points.back().x) / 2),
                          TruncateToInt((points.front().y + points.back().y) / 2)};
    archPoint_ = centre_;
  }
  // The quarter turn for the vertical direction matches the one SetDirection adds or removes for a
  // straight base line.
  if (straight) angle_ = baseLine_->Angle() + (direction_ == VerticalMode ? std::numbers::pi / 2 : 0.0);
  baseLineLength_ = baseLine_->Length();
}

void TEmbLines::Relayout() {
  // AttachBaseLine and DetachBaseLine set and clear onBaseLine_ and baseLine_ together.
  if (onBaseLine_ && baseLine_) {
    LayOutOnBaseLine();
  } else {
    LayOutFree();
  }
}

// ---- layout steps

void TEmbLines::LayOutFree() {
  // The vertical extent is the sum of the heights plus one pitch between each pair of neighbours.
  // Example: heights 100 and 120 with pitch 10 give 230. The box reaches half the widest object to
  // each side of the centre.
  if (direction_ == VerticalMode) {
    std::int32_t widest = 0;
    std::int64_t total = 0;
    for (const auto& object : objects_) {
      widest = std::max(widest, object->GetWidth());
      total += std::int64_t{object->GetHeight()} + pitch_;
    }
    if (!objects_.empty()) total -= pitch_;
    SetExtent(clampToLayout(total));
    SetBox(widest / 2, widest / 2);
  } else if (direction_ == ChainedMode) {
    // Each object's bounds are taken at a running offset built from the earlier objects' end
    // points and advances. The extremes start at 0, so the origin is always inside the box.
    std::int64_t ox = 0, oy = 0;
    std::int64_t maxX = 0, minX = 0, maxY = 0, minY = 0;
    for (const auto& object : objects_) {
      maxX = std::max(maxX, object->GetMaxX() + ox);
      minX = std::min(minX, object->GetMinX() + ox);
      maxY = std::max(maxY, object->GetMaxY() + oy);
      minY = std::min(minY, object->GetMinY() + oy);
      ox += object->GetEndX();
      oy += object->GetEndY();
      ox += object->AdjustAdvance(pitch_);
    }
    // half truncates toward 0. start_ then moves right by -minX, which is never negative, so the
    // pen starts that far in from box_.left while end_ stays on box_.right.
    const std::int64_t half = (maxX - minX) / 2;
    start_ = LayoutPoint{clampToLayout(centre_.x - half), centre_.y};
    end_ = LayoutPoint{clampToLayout(centre_.x + half), centre_.y};
    // The box top comes from maxY and the bottom from minY, so a larger object y is placed higher
    // in the layout.
    box_ = LayoutRect{start_.x, clampToLayout(centre_.y - maxY), end_.x, clampToLayout(centre_.y - minY)};
    start_.x = clampToLayout(start_.x - minX);
  } else {
    std::int32_t top = 0, bottom = 0;
    std::int64_t total = 0;
    for (const auto& object : objects_) {
      // top and bottom start at 0, so the box always covers the centre line.
      top = std::max(top, object->GetTop());
      bottom = std::min(bottom, object->GetBottom());
      total += std::int64_t{object->GetWidth()} + object->AdjustAdvance(pitch_);
    }
    // The advance after the last object is not part of the extent. Example: widths 50 and 60 with
    // advances of 5 give 50 + 5 + 60 = 115.
    if (!objects_.empty()) total -= objects_.back()->AdjustAdvance(pitch_);
    SetExtent(clampToLayout(total));
    SetBox(top, bottom);
  }

  // Every direction places objects from start_. Place returns the pen after the object, and the
  // pitch is added along the axis. BendAndRotate then bends and turns these straight positions.
  LayoutPoint pen = start_;
  for (const auto& object : objects_) {
    pen = object->Place(pen.x, pen.y, direction_);
    if (direction_ == VerticalMode) {
      pen.y = sum32(pen.y, pitch_);
    } else {
      pen.x = sum32(pen.x, pitch_);
    }
  }
  BendAndRotate();
}

void TEmbLines::LayOutOnBaseLine() {
  if (!baseLine_) {
    LayOutFree();
    return;
  }
  const int type = baseLine_->GetType();
  const bool closed = type == btCircle || type == btEllipse;
  const bool vertical = direction_ == VerticalMode;
  const std::int64_t n = static_cast<std::int64_t>(objects_.size());
  std::int64_t sizes = 0;
  std::int32_t widest = 0, top = 0, bottom = 0;
  for (const auto& object : objects_) {
    sizes += vertical ? object->GetHeight() : object->GetWidth();
    widest = std::max(widest, object->GetWidth());
    top = std::max(top, object->GetTop());
    bottom = std::min(bottom, object->GetBottom());
  }
  // A closed shape has as many gaps as objects, since the last gap wraps round to the first
  // object; an open shape has one fewer.
  const std::int64_t gaps = closed ? n : n - 1;
  const std::int32_t length = TruncateToInt(baseLineLength_);
  // gap shares the free length evenly, truncated, and is negative when the objects are longer than
  // the base line. Example: length 1000, sizes 700 and three objects give gap 150 when open; when
  // closed they give 100, with the pen starting 50 in.
  const std::int64_t gap = gaps > 0 ? (length - sizes) / gaps : 0;
  // The extent is the base line's length, whatever the objects measure.
  SetExtent(length);
  if (vertical) {
    SetBox(widest / 2, widest / 2);
  } else {
    SetBox(top, bottom);
  }
  const auto advance = [vertical](LayoutPoint p, std::int64_t by) {
    return vertical ? shifted(p, 0, by) : shifted(p, by, 0);
  };
  LayoutPoint pen = start_;
  if (closed) pen = advance(pen, gap / 2);
  for (const auto& object : objects_) {
    pen = object->Place(pen.x, pen.y, direction_);
    pen = advance(pen, gap);
  }
  PlaceOnBaseLineShape();
}

void TEmbLines::PlaceOnBaseLineShape() {
  if (!baseLine_) return;
  // Only the vertical direction passes a half width to the shape placement; the other directions
  // pass 0.
  const double halfWidth = direction_ == VerticalMode ? (double(box_.right) - double(box_.left)) * 0.5 : 0.0;
  switch (baseLine_->GetType()) {
    case btFixedLine:
    case btLine:
      // Straight base lines use the free bend and rotation, with angle_ already taken from the
      // base line.
      BendAndRotate();
      break;
    case btCircle:
      // Circles and ellipses start at a quarter turn, while an arc starts at its own start angle.
      baseLine_->PlaceOnCircle(objects_, start_, std::numbers::pi / 2, archStyle_, direction_, halfWidth);
      break;
    case btEllipse:
      baseLine_->PlaceOnEllipse(objects_, start_, std::numbers::pi / 2, archStyle_, direction_, halfWidth);
      break;
    case btArc:
      baseLine_->PlaceOnEllipse(objects_, start_, baseLine_->ArcStartAngle(), archStyle_, direction_, halfWidth);
      break;
    case btCurve:
      baseLine_->PlaceOnCurve(objects_, start_, archStyle_, direction_, halfWidth);
      break;
    // Other types leave the objects where the pen put them, neither bent nor turned.
    default:
      break;
  }
}

void TEmbLines::SetExtent(std::int32_t total) {
  // half truncates, so an odd total loses one unit. Example: total 231 with centre x 500 gives
  // start 385 and end 615.
  const std::int32_t half = total / 2;
  if (direction_ == VerticalMode) {
    start_ = LayoutPoint{centre_.x, sum32(centre_.y, -std::int64_t{half})};
    end_ = LayoutPoint{centre_.x, sum32(centre_.y, half)};
  } else {
    start_ = LayoutPoint{sum32(centre_.x, -std::int64_t{half}), centre_.y};
    end_ = LayoutPoint{sum32(centre_.x, half), centre_.y};
  }
}

void TEmbLines::SetBox(std::int32_t a, std::int32_t b) {
  // For a vertical line, a and b are the distances left and right of the centre. Otherwise the top
  // is centre.y - a and the bottom is centre.y - b, so a bottom below the centre needs a negative
  // b.
  if (direction_ == VerticalMode) {
    box_ = LayoutRect{sum32(centre_.x, -std::int64_t{a}), start_.y, sum32(centre_.x, b), end_.y};
  } else {
    box_ = LayoutRect{start_.x, sum32(centre_.y, -std::int64_t{a}), end_.x, sum32(centre_.y, -std::int64_t{b})};
  }
}

LineArc TEmbLines::ArcThrough(LayoutPoint archPoint, LayoutPoint start, LayoutPoint centre, LayoutPoint end,
                              int direction) {
  LineArc arc;
  // An arch point on the centre leaves the radius at 0, which means straight.
  if (archPoint == centre) return arc;
  LayoutPoint middle;
  if (direction == VerticalMode) {
    // middle is the arch point moved onto the cross axis through the centre, so only its offset
    // across the axis bends the line.
    middle = LayoutPoint{archPoint.x, centre.y};
    arc.bulge = archPoint.x > centre.x ? 1 : 0;
  } else {
    middle = LayoutPoint{centre.x, archPoint.y};
    arc.bulge = archPoint.y < centre.y ? 1 : 0;
  }
  const double x1 = start.x, y1 = start.y;
  const double x2 = middle.x, y2 = middle.y;
  const double x3 = end.x, y3 = end.y;
  // These lines give the circle through start, middle and end; d is 0 exactly when the three
  // points are collinear. Example: start (-100, 0), middle (0, -50) and end (100, 0) give d 20000,
  // centre (0, 75) and radius 125, with bulge 1.
  const double d = 2.0 * ((y2 - y3) * x1 + (y3 - y1) * x2 + (y1 - y2) * x3);
  if (d == 0.0) return arc;
  const double s1 = x1 * x1 + y1 * y1;
  const double s2 = x2 * x2 + y2 * y2;
  const double s3 = x3 * x3 + y3 * y3;
  arc.centreX = ((y2 - y3) * s1 + (y3 - y1) * s2 + (y1 - y2) * s3) / d;
  arc.centreY = -((x2 - x3) * s1 + (x3 - x1) * s2 + (x1 - x2) * s3) / d;
  arc.radius = VectorLength(x2 - arc.centreX, y2 - arc.centreY);
  return arc;
}

// The pen's offset from the line's centre along the axis is held to the radius: a pen beyond
// the arc's reach lands on the arc's end, where the arc meets its diameter across the axis.
ArcPoint TEmbLines::PointOnArc(const LineArc& arc, LayoutPoint centre, int direction, LayoutPoint pen) {
  const double r = arc.radius;
  ArcPoint result{pen, 0.0};
  // Without a positive finite radius the pen comes back unchanged with angle 0.
  if (!(r > 0.0) || !std::isfinite(r)) return result;  // a straight line has no arc to follow
  if (direction == VerticalMode) {
    // Only the pen's offset along the axis is used; its cross-axis coordinate comes from the arc.
    double along = double(pen.y) - double(centre.y);
    double y = pen.y;
    if (std::abs(along) > r) {
      along = along < 0 ? -r : r;
      y = double(centre.y) + along;
    }
    const double h = LegLength(r, along);
    // With bulge the point lies on the +x side of the arc centre, and otherwise on the -x side.
    // The tangent angle gains or loses a quarter turn to match.
    result.point = LayoutPoint{TruncateToInt(arc.bulge ? arc.centreX + h : arc.centreX - h), TruncateToInt(y)};
    const double angle = std::atan2(double(result.point.x) - arc.centreX, double(result.point.y) - arc.centreY);
    result.angle = arc.bulge ? angle - std::numbers::pi / 2 : angle + std::numbers::pi / 2;
  } else {
    // The offset is held to the radius. Example: with radius 125, a pen 200 right of the centre is
    // taken to offset 125.
    double along = double(pen.x) - double(centre.x);
    double x = pen.x;
    if (std::abs(along) > r) {
      along = along < 0 ? -r : r;
      x = double(centre.x) + along;
    }
    const double h = LegLength(r, along);
    result.point = LayoutPoint{TruncateToInt(x), TruncateToInt(arc.bulge ? arc.centreY - h : arc.centreY + h)};
    const double angle = std::atan2(double(result.point.x) - arc.centreX, double(result.point.y) - arc.centreY);
    result.angle = arc.bulge ? angle - std::numbers::pi : angle;
  }
  return result;
}

void TEmbLines::BendAndRotate() {
  // The arc is recomputed from the current start, centre, end and arch point, so every layout step
  // must set those before calling this.
  ComputeArc();
  const bool vertical = direction_ == VerticalMode;
  const double halfWidth = vertical ? (double(box_.right) - double(box_.left)) * 0.5 : 0.0;
  for (const auto& object : objects_) {
    double a = angle_;
    LayoutPoint p = object->GetAnchor(direction_);
    const int fontKind = object->GetFontKind();
    const std::int32_t width = object->GetWidth();
    if (vertical) {
      // In a vertical line, edge kinds are pinned half their width in from the box's right or left
      // side.
      if (isRightEdgeKind(fontKind)) p.x = sum32(box_.right, -std::int64_t{width / 2});
      if (isLeftEdgeKind(fontKind)) p.x = sum32(box_.left, width / 2);
    }
    if (arc_.radius != 0.0) {
      const ArcPoint onArc = PointOnArc(p);
      p = onArc.point;
      // Arch style 0 turns each object along the arc's tangent; any other style keeps the line's
      // angle.
      if (archStyle_ == 0) a += onArc.angle;
      // On an arc, edge kinds are moved across by the rest of the half width and turned with the
      // object about its arc point.
      if (vertical && (isRightEdgeKind(fontKind) || isLeftEdgeKind(fontKind))) {
        const double edge = isRightEdgeKind(fontKind) ? halfWidth - width * 0.5 : -halfWidth + width * 0.5;
        const LayoutPoint q{TruncateToInt(double(p.x) + edge), p.y};
        p = RotatePointBack(a, q, p);
      }
      // On an arc, each object of a chained line is centred on the middle of its y range.
      if (direction_ == ChainedMode)
        p.y = sum32(p.y, -((std::int64_t{object->GetMaxY()} + object->GetMinY()) / 2));
    }
    // Every point is finally turned about the line's centre by angle_, the same turn GetCorners
    // applies to the box.
    p = RotatePointBack(angle_, p, centre_);
    object->SetAngle(a);
    object->SetPosition(p.x, p.y, direction_);
    object->UpdateBox(direction_);
  }
}

// ---- drawing and editing queries

int TEmbLines::HitTest(std::int32_t x, std::int32_t y) {
  // The selection is cleared before testing, so a miss or a handle hit leaves nothing selected.
  selected_ = nullptr;
  LayoutPoint q{x, y};
  // Handles are compared in the line's unturned frame, where box_ and archPoint_ live; objects are
  // tested with the raw point.
  if (angle_ != 0.0) q = RotatePoint(angle_, q, centre_);
  const std::pair<LayoutPoint, int> handles[] = {
      {{box_.left, box_.top}, 2},    {{box_.right, box_.top}, 3}, {{box_.left, box_.bottom}, 4},
      {{box_.right, box_.bottom}, 5}, {archPoint_, 6},
  };
  // Handles win over objects, and when several handles are near, the first in this order wins.
  for (const auto& [handle, answer] : handles) {
    if (IsNear(q, handle)) return answer;
  }
  for (const auto& object : objects_) {
    if (object->HitTest(x, y)) {
      selected_ = object.get();
      return 1;
    }
  }
  return 0;
}

bool TEmbLines::IsNear(LayoutPoint q, LayoutPoint h) {
  // The test is a square, not a circle: within 30 units on each axis, inclusive. Example: (100,
  // 100) is near (130, 70) but not near (131, 100).
  return std::llabs(std::int64_t{q.x} - h.x) <= 30 && std::llabs(std::int64_t{q.y} - h.y) <= 30;
}

TCornertPoints TEmbLines::GetCorners() const {
  const auto turned = [this](std::int32_t x, std::int32_t y) {
    return RotatePointBack(angle_, LayoutPoint{x, y}, centre_);
  };
  // The order here is LT, LB, RT, RB and then the arch point, which differs from HitTest's handle
  // numbering.
  return TCornertPoints{{turned(box_.left, box_.top), turned(box_.left, box_.bottom), turned(box_.right, box_.top),
                         turned(box_.right, box_.bottom), turned(archPoint_.x, archPoint_.y)}};
}

TCornertPoints TEmbLines::GetSelectedCorners() const { return selected_ ? selected_->GetCorners() : TCornertPoints{}; }

const TSglList<TCornertPoints>& TEmbLines::BuildCornerList() {
  // The list is rebuilt on every call, and the returned reference is to the member, so it changes
  // with the next call.
  cornerList_.Clear();
  for (const auto& object : objects_) cornerList_.Append(std::make_unique<TCornertPoints>(object->GetCorners()));
  return cornerList_;
}

LayoutRect TEmbLines::GetBounds() const {
  // An empty line answers this inverted rectangle, whose left is greater than its right.
  LayoutRect bounds{65535, 65535, -65535, -65535};
  for (const auto& object : objects_) {
    const TCornertPoints corners = object->GetCorners();
    // Only the first four points count, so the arch point is left out.
    for (std::size_t i = 0; i < 4; ++i) {
      const LayoutPoint p = corners.points[i];
      bounds.left = std::min(bounds.left, p.x);
      bounds.top = std::min(bounds.top, p.y);
      bounds.right = std::max(bounds.right, p.x);
      bounds.bottom = std::max(bounds.bottom, p.y);
    }
  }
  return bounds;
}

LayoutPoint TEmbLines::GetFirstStart() const {
  return objects_.empty() ? LayoutPoint{} : objects_.front()->GetRotatedStart();
}

void TEmbLines::Draw(LayoutCanvas& canvas, double zoom, const LayoutRect& view) const {
  for (const auto& object : objects_) object->DrawStitches(canvas, zoom, view.left, view.top);
}

void TEmbLines::AppendStitches(StitchList& output, PenState& pen, bool continuing) {
  bool first = true;
  for (const auto& object : objects_) {
    // Only the first object takes the caller's continuing flag; each later object continues from
    // the pen of the one before.
    object->ReencodeStitches(output, pen, first ? continuing : true);
    first = false;
  }
}

// ---- colours

ColorRef TEmbLines::GetColor() const {
  // A selected design answers DesignColour. Without a selection, the last non-design object gives
  // the colour.
  if (selected_) return isDesign(*selected_) ? DesignColour : selected_->GetColor();
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    if (!isDesign(**it)) return (*it)->GetColor();
  }
  return NoLineColour;
}

ColorRef TEmbLines::GetFirstColor() const { return objects_.empty() ? NoLineColour : objects_.front()->GetColor(); }

void TEmbLines::SetColor(ColorRef colour) {
  if (selected_) {
    if (!isDesign(*selected_)) selected_->SetColor(colour);
    return;
  }
  for (const auto& object : objects_) {
    // Designs are never recoloured, whether selected or not.
    if (!isDesign(*object)) object->SetColor(colour);
  }
}

void TEmbLines::SaveColors(TSglList<ColorRef>& list) const {
  for (const auto& object : objects_) {
    // Only non-design objects are saved, in line order, and RestoreColors pairs items with objects
    // in that same order.
    if (!isDesign(*object)) list.Append(std::make_unique<ColorRef>(object->GetColor()));
  }
}

void TEmbLines::RestoreColors(TSglList<ColorRef>& list) {
  list.Rewind();
  const ColorRef* item = list.Current();
  for (const auto& object : objects_) {
    // Designs are skipped without using an item, so items pair with the non-design objects in
    // order. A short list leaves the remaining objects unchanged.
    if (!item) break;
    if (isDesign(*object)) continue;
    object->SetColor(*item);
    item = list.Next();
  }
}

// ---- text attributes and font files

const TDrawParameter* TEmbLines::GetDrawParameter() const {
  if (!selected_) return &attributes_;
  // A selected object that is not a font character answers null.
  return isFontCharacter(*selected_) ? selected_->GetDrawParameter() : nullptr;
}

TDrawParameter TEmbLines::SaveDrawParameters(TSglList<TDrawParameter>& list) const {
  for (const auto& object : objects_) {
    if (!isFontCharacter(*object)) continue;
    if (const TDrawParameter* parameter = object->GetDrawParameter())
      list.Append(std::make_unique<TDrawParameter>(*parameter));
  }
  // The line's own attributes are returned for the caller to hand back to RestoreDrawParameters.
  return attributes_;
}

void TEmbLines::RestoreDrawParameters(TSglList<TDrawParameter>& list, const TDrawParameter& attributes) {
  list.Rewind();
  const TDrawParameter* item = list.Current();
  for (const auto& object : objects_) {
    if (!item) break;
    if (!isFontCharacter(*object)) continue;
    object->SetDrawParameter(*item);
    item = list.Next();
  }
  attributes_ = attributes;
}

int TEmbLines::ChangeFontFile(const std::string& fileName) {
  // The result starts as failure, so a selected object that is not a font character, or a line
  // without font characters, answers 1.
  int result = 1;
  if (selected_) {
    if (isFontCharacter(*selected_)) {
      selected_->SetFileName(fileName);
      result = selected_->Load(plugins_, direction_);
    }
  } else {
    for (const auto& object : objects_) {
      if (!isFontCharacter(*object)) continue;
      object->SetFileName(fileName);
      // Without a selection every font character gets the new file, and one successful load is
      // enough to answer 0.
      if (object->Load(plugins_, direction_) == 0) result = 0;
    }
  }
  // Only a success lays the line out again.
  if (result == 0) Relayout();
  return result;
}

void TEmbLines::SaveFileNames(TSglList<std::string>& list) const {
  // Every object's name is saved, not only those of font characters.
  for (const auto& object : objects_) list.Append(std::make_unique<std::string>(object->GetFileName()));
}

void TEmbLines::RestoreFileNames(TSglList<std::string>& list) {
  list.Rewind();
  const std::string* name = list.Current();
  for (const auto& object : objects_) {
    if (!name) break;
    // An item is taken for every object so positions match SaveFileNames, but only font characters
    // are renamed and reloaded.
    if (isFontCharacter(*object)) {
      object->SetFileName(*name);
      object->Load(plugins_, direction_);
    }
    name = list.Next();
  }
}
