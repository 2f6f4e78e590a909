/*
 * Keeps the repeat, adjust and offset values within their ranges and turns the text an operator
 * types into values. The setters clamp pieces, spacing, scale, angle, width and offset, and each
 * Edit method runs the text through wholeNumberEdit or the millimetre rule before storing the
 * result, mostly through the same setters. Constructors read a sidecar record, PutInto writes it
 * back, and InUse asks the record's indicators. In RepeatValues spacing depends on pieces: an axis
 * with one piece holds spacing 0 after SetPieces or SetSpace runs, so pieces must be set before
 * spacing.
 */
#include "common/formats/ParameterModels.h"

#include "common/formats/DesignIndicators.h"

namespace {

// True for an optional leading '-' followed by at least one ASCII digit. A lone "-", an empty
// text, a '-' after the first character and a decimal point all give false.
bool isWholeNumberText(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Applies the millimetre rule to one value.
EditTextChange millimetreEdit(std::string_view text, std::int32_t& value) {
  // The old contents of `value` stay unless the rule yields a value. The text change is passed on
  // either way.
  const MillimetreEditChange change = millimetreEditChange(text, value);
  if (change.value) value = *change.value;
  return {change.text};
}

}  // namespace

EditTextChange wholeNumberEdit(std::string_view text, std::int32_t& value, std::int32_t low, std::int32_t high) {
  // A lone sign and an empty edit are partial entries, so both the value and the text stay as they
  // are.
  if (text.empty() || text == "-") return {};
  // Other non-digit text restores the edit to the current value: "12a" with value 30 gives the
  // text "30".
  if (!isWholeNumberText(text)) return {std::to_string(value)};
  // The parsed value is in tenths, so dividing by 10 gives the whole number. It is clamped at once
  // while the text stays as typed: "999" in 50..200 stores 200 but still shows "999".
  const TenthsResult parsed = parseTenthsSaturated(text);
  value = clampTo(parsed.value / 10, low, high);
  return {};
}

// --- repeat

RepeatValues::RepeatValues(const SidecarHeader& record) {
  // Pieces are set before spacing so that SetSpace sees the record's piece counts. One piece on X
  // with spacing 25 gives spacing 0 on X.
  SetPieces(Axis::X, record.PiecesX());
  SetPieces(Axis::Y, record.PiecesY());
  SetSpace(Axis::X, record.SpaceX());
  SetSpace(Axis::Y, record.SpaceY());
  // Priority is copied unchecked, so values other than 0 and 1 are kept.
  priority_ = record.Priority();
}

void RepeatValues::SetPieces(Axis axis, std::int32_t pieces) {
  pieces_[index(axis)] = clampTo(pieces, MinPieces, MaxPieces);
  // Dropping to one piece zeroes that axis's spacing. Raising the count later leaves the spacing
  // at 0 until it is set again.
  if (!SpaceEnabled(axis)) space_[index(axis)] = 0;
}

void RepeatValues::SetSpace(Axis axis, std::int32_t tenths) {
  // On a one-piece axis the requested spacing is ignored and 0 is stored.
  space_[index(axis)] = SpaceEnabled(axis) ? clampTo(tenths, -SpaceLimit, SpaceLimit) : 0;
}

void RepeatValues::TakeMachineValues(std::int32_t piecesX, std::int32_t piecesY, std::int32_t spaceX,
                                     std::int32_t spaceY, std::uint16_t priority) {
  // Writes the arrays directly instead of going through SetPieces and SetSpace, so spacing on a
  // one-piece axis is clamped but not zeroed.
  pieces_[0] = clampTo(piecesX, MinPieces, MaxPieces);
  pieces_[1] = clampTo(piecesY, MinPieces, MaxPieces);
  space_[0] = clampTo(spaceX, -SpaceLimit, SpaceLimit);
  space_[1] = clampTo(spaceY, -SpaceLimit, SpaceLimit);
  priority_ = priority;
}

EditTextChange RepeatValues::EditPieces(Axis axis, std::string_view text) {
  // Works on a copy and stores it through SetPieces, so typing "1" also zeroes that axis's
  // spacing. An ignored text stores the unchanged count back.
  std::int32_t pieces = Pieces(axis);
  const EditTextChange change = wholeNumberEdit(text, pieces, MinPieces, MaxPieces);
  SetPieces(axis, pieces);
  return change;
}

EditTextChange RepeatValues::EditSpace(Axis axis, std::string_view text) {
  std::int32_t space = Space(axis);
  // SetSpace then clamps the value to ±SpaceLimit and forces 0 on a one-piece axis.
  const EditTextChange change = millimetreEdit(text, space);
  SetSpace(axis, space);
  return change;
}

void RepeatValues::ResetPieces() {
  // Through SetPieces this also zeroes both spacings.
  SetPieces(Axis::X, 1);
  SetPieces(Axis::Y, 1);
}

void RepeatValues::ResetSpace() {
  SetSpace(Axis::X, 0);
  SetSpace(Axis::Y, 0);
}

void RepeatValues::PutInto(SidecarHeader& record) const {
  record.SetPriority(priority_);
  // Pieces clamped to 1..30 fit the 8-bit casts. The total is at most 30 * 30 = 900, which fits 16
  // bits.
  record.SetPiecesX(static_cast<std::uint8_t>(pieces_[0]));
  record.SetPiecesY(static_cast<std::uint8_t>(pieces_[1]));
  record.SetPiecesTotal(static_cast<std::uint16_t>(Total()));
  record.SetSpaceX(static_cast<std::int16_t>(space_[0]));
  record.SetSpaceY(static_cast<std::int16_t>(space_[1]));
}

bool RepeatValues::InUse(const SidecarHeader& record) {
  // Priority is checked besides the repeat flag, so one piece, no spacing and priority 1 still
  // count as in use.
  return UpdateIndicators(record, 0).repeat || record.Priority() != 0;
}

// --- adjust

AdjustValues::AdjustValues(const SidecarHeader& record) {
  SetScale(Axis::X, record.ScaleX());
  SetScale(Axis::Y, record.ScaleY());
  SetAngle(record.Angle());
  SetWidth(record.Width());
  // Stored directly rather than through SetConversion, so a code of 8 or more read from the record
  // is kept.
  conversion_ = record.Conversion();
}

void AdjustValues::SetScale(Axis axis, std::int32_t percent) {
  // Clamped to 50..200: 30 becomes 50 and 250 becomes 200.
  scale_[axis == Axis::X ? 0 : 1] = clampTo(percent, MinScale, MaxScale);
}

void AdjustValues::SetAngle(std::int32_t degrees) { angle_ = clampTo(degrees, -AngleLimit, AngleLimit); }

void AdjustValues::SetWidth(std::int32_t tenths) { width_ = clampTo(tenths, -WidthLimit, WidthLimit); }

void AdjustValues::SetConversion(std::uint16_t code) {
  // A code of 8 or more is ignored and the current code stays.
  if (code < Conversions) conversion_ = code;
}

// Goes through the setters for scale, angle and width, but stores the conversion directly, so any
// code the machine sends is kept.
void AdjustValues::TakeMachineValues(std::int32_t xScale, std::int32_t yScale, std::int32_t angle,
                                     std::int32_t width, std::uint16_t conversion) {
  SetScale(Axis::X, xScale);
  SetScale(Axis::Y, yScale);
  SetAngle(angle);
  SetWidth(width);
  conversion_ = conversion;
}

EditTextChange AdjustValues::EditScale(Axis axis, std::string_view text) {
  // Edits the stored scale in place, since no other value depends on it.
  std::int32_t& scale = scale_[axis == Axis::X ? 0 : 1];
  return wholeNumberEdit(text, scale, MinScale, MaxScale);
}

EditTextChange AdjustValues::EditAngle(std::string_view text) {
  return wholeNumberEdit(text, angle_, -AngleLimit, AngleLimit);
}

EditTextChange AdjustValues::EditWidth(std::string_view text) {
  if (text.empty() || text == "-") return {};
  const TenthsResult parsed = parseTenthsSaturated(text);
  // Incomplete numbers such as "." or "-." leave both the width and the text alone.
  if (parsed.status == TenthsStatus::Incomplete) return {};
  if (parsed.status == TenthsStatus::Invalid) return {WidthText()};
  // Values are tenths: "1.5" parses to 15, which is over WidthLimit 10, so the width becomes 10
  // and the edit shows "1".
  if (parsed.value > WidthLimit) {
    width_ = WidthLimit;
    return {std::string("1")};
  }
  if (parsed.value < -WidthLimit) {
    width_ = -WidthLimit;
    return {std::string("-1")};
  }
  // The text stays as typed: rewriting it now would turn the "-0" of "-0.5" into "0".
  width_ = parsed.value;
  return {};
}

void AdjustValues::ResetScale() { scale_[0] = scale_[1] = DefaultScale; }

void AdjustValues::PutInto(SidecarHeader& record) const {
  // Scale within 50..200 and angle within ±359 fit the narrowing casts. The width is passed as
  // stored.
  record.SetScaleX(static_cast<std::uint16_t>(scale_[0]));
  record.SetScaleY(static_cast<std::uint16_t>(scale_[1]));
  record.SetAngle(static_cast<std::int16_t>(angle_));
  record.SetWidth(width_);
  record.SetConversion(conversion_);
}

bool AdjustValues::InUse(const SidecarHeader& record) { return UpdateIndicators(record, 0).adjust; }

// --- offset

OffsetValues::OffsetValues(const SidecarHeader& record) {
  // Each axis is clamped to ±Limit through SetOffset.
  SetOffset(Axis::X, record.OffsetX());
  SetOffset(Axis::Y, record.OffsetY());
}

void OffsetValues::SetOffset(Axis axis, std::int32_t tenths) {
  offset_[axis == Axis::X ? 0 : 1] = clampTo(tenths, -Limit, Limit);
}

EditTextChange OffsetValues::EditOffset(Axis axis, std::string_view text) {
  // Writes the stored offset in place. It changes only when the text yields a value.
  return millimetreEdit(text, offset_[axis == Axis::X ? 0 : 1]);
}

void OffsetValues::PutInto(SidecarHeader& record) const {
  record.SetOffsetX(static_cast<std::int16_t>(offset_[0]));
  record.SetOffsetY(static_cast<std::int16_t>(offset_[1]));
}

bool OffsetValues::InUse(const SidecarHeader& record) { return UpdateIndicators(record, 0).offset; }
