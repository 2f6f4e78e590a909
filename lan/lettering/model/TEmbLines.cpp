// Object lines: the layout's rows of designs and characters.

#include "lan/lettering/model/TEmbLines.h"

#include <utility>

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

int TEmbLines::AddObject(const std::string&, std::int32_t, std::int32_t, SourceKind, std::int32_t, int,
                         std::int32_t) {
  return 1;
}
int TEmbLines::AddFontCharacter(const std::string&, std::int32_t, std::int32_t, SourceKind,
                                const FontCharacterSpec&) {
  return 1;
}
void TEmbLines::InsertLoaded(std::unique_ptr<TEmbroidery>) {}
TEmbroidery* TEmbLines::RemoveSelected() { return nullptr; }
TEmbroidery* TEmbLines::RemoveBeforeSelected() { return nullptr; }
void TEmbLines::SetSelected(TEmbroidery* object) { selected_ = object; }
TEmbroidery* TEmbLines::GetSelected() const { return selected_; }
int TEmbLines::SelectedIndex() const { return 0; }
void TEmbLines::SelectByIndex(int) {}
int TEmbLines::GetObjectKind() const { return 0; }
std::string TEmbLines::GetObjectFileName() const { return {}; }
std::int32_t TEmbLines::GetObjectBankIndex() const { return 0; }
SourceKind TEmbLines::GetObjectSourceKind() const { return 0; }
std::int32_t TEmbLines::GetObjectVariant() const { return 0; }
std::int32_t TEmbLines::GetObjectFontIndex() const { return 0; }
const FontCharacterSpec* TEmbLines::GetFontCharacterSpec() const { return nullptr; }
void TEmbLines::Move(std::int32_t, std::int32_t) {}
void TEmbLines::SetArchPoint(std::int32_t, std::int32_t, bool) {}
void TEmbLines::RotateByDrag(LayoutPoint, LayoutPoint) {}
double TEmbLines::AngleBetween(LayoutPoint, LayoutPoint) const { return 0.0; }
void TEmbLines::SetDirection(int) {}
void TEmbLines::SetArchStyle(int) {}
void TEmbLines::SetPitch(std::int32_t) {}
void TEmbLines::SetDrawParameter(const FontCharacterSpec&, double, double) {}
LayoutPoint TEmbLines::ScaleArchOffset(LayoutPoint p, double, double) const { return p; }
void TEmbLines::AttachBaseLine(std::shared_ptr<TBaseLine>) {}
void TEmbLines::DetachBaseLine() {}
void TEmbLines::FollowBaseLine() {}
void TEmbLines::Relayout() {}
void TEmbLines::LayOutFree() {}
void TEmbLines::LayOutOnBaseLine() {}
void TEmbLines::PlaceOnBaseLineShape() {}
void TEmbLines::SetExtent(std::int32_t) {}
void TEmbLines::SetBox(std::int32_t, std::int32_t) {}
LineArc TEmbLines::ArcThrough(LayoutPoint, LayoutPoint, LayoutPoint, LayoutPoint, int) { return {}; }
ArcPoint TEmbLines::PointOnArc(const LineArc&, LayoutPoint, int, LayoutPoint pen) { return {pen, 0.0}; }
void TEmbLines::BendAndRotate() {}
int TEmbLines::HitTest(std::int32_t, std::int32_t) { return 0; }
bool TEmbLines::IsNear(LayoutPoint, LayoutPoint) { return false; }
TCornertPoints TEmbLines::GetCorners() const { return {}; }
TCornertPoints TEmbLines::GetSelectedCorners() const { return {}; }
const TSglList<TCornertPoints>& TEmbLines::BuildCornerList() { return cornerList_; }
LayoutRect TEmbLines::GetBounds() const { return {}; }
LayoutPoint TEmbLines::GetFirstStart() const { return {}; }
void TEmbLines::Draw(LayoutCanvas&, double, const LayoutRect&) const {}
void TEmbLines::AppendStitches(StitchList&, PenState&, bool) {}
ColorRef TEmbLines::GetColor() const { return 0xFF000000u; }
ColorRef TEmbLines::GetFirstColor() const { return 0xFF000000u; }
void TEmbLines::SetColor(ColorRef) {}
void TEmbLines::SaveColors(TSglList<ColorRef>&) const {}
void TEmbLines::RestoreColors(TSglList<ColorRef>&) {}
const TDrawParameter* TEmbLines::GetDrawParameter() const { return nullptr; }
TDrawParameter TEmbLines::SaveDrawParameters(TSglList<TDrawParameter>&) const { return attributes_; }
void TEmbLines::RestoreDrawParameters(TSglList<TDrawParameter>&, const TDrawParameter&) {}
int TEmbLines::ChangeFontFile(const std::string&) { return 1; }
void TEmbLines::SaveFileNames(TSglList<std::string>&) const {}
void TEmbLines::RestoreFileNames(TSglList<std::string>&) {}
