#pragma once
// The values of the repeat, adjust and offset dialogs and how their edits, track bars and
// up-down buttons change them, apart from any widget: the design viewer's dialogs and a
// machine's remote dialogs show the same values through them.
//
// Each model holds the values in their ranges at all times: values read from a damaged record
// are clamped when they are taken, so the dialog shows and saves clamped values. An edit's
// change returns what the edit must show instead of its text, if anything; a number typed
// beyond a range is clamped at once and the edit shows the clamped value once the operator
// leaves it (the *Text getters), so typing "150" into a 50..200 edit does not stop at "50".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/formats/MillimetreEdit.h"
#include "common/formats/SidecarHeader.h"

enum class Axis { X, Y };

// What one change of an edit's text does: the edit's new text, if it must change now.
struct EditTextChange {
  std::optional<std::string> text;  // "" empties the edit
  friend bool operator==(const EditTextChange&, const EditTextChange&) = default;
};

// A whole-number edit tied to a track bar of `low`..`high`: "" and "-" change nothing; an
// optional "-" and digits give the value, clamped; anything else (a decimal point too) keeps
// the value and shows it again.
EditTextChange wholeNumberEdit(std::string_view text, std::int32_t& value, std::int32_t low, std::int32_t high);

class RepeatValues {
 public:
  static constexpr std::int32_t MinPieces = 1;
  static constexpr std::int32_t MaxPieces = 30;
  static constexpr std::int32_t SpaceLimit = MillimetreEditLimit;

  RepeatValues() = default;
  explicit RepeatValues(const SidecarHeader& record);

  std::int32_t Pieces(Axis axis) const { return pieces_[index(axis)]; }
  std::int32_t Space(Axis axis) const { return space_[index(axis)]; }
  // 0: X first, 1: Y first; any other value read from a record is kept (neither is chosen).
  std::uint16_t Priority() const { return priority_; }
  std::int32_t Total() const { return pieces_[0] * pieces_[1]; }
  // One piece on an axis has no spacing: it is 0 and cannot be changed.
  bool SpaceEnabled(Axis axis) const { return Pieces(axis) > 1; }

  // Track bar or up-down positions, clamped.
  void SetPieces(Axis axis, std::int32_t pieces);
  void SetSpace(Axis axis, std::int32_t tenths);
  void StepSpace(Axis axis, std::int32_t tenths) { SetSpace(axis, Space(axis) + tenths); }
  void SetPriority(std::uint16_t priority) { priority_ = priority; }
  // Values a machine reports: pieces and spacing are clamped to their ranges, but an axis with
  // one piece keeps the spacing the machine holds (its controls stay off); the priority is
  // kept as it came, so a Set sends back what the machine sent.
  void TakeMachineValues(std::int32_t piecesX, std::int32_t piecesY, std::int32_t spaceX, std::int32_t spaceY,
                         std::uint16_t priority);
  EditTextChange EditPieces(Axis axis, std::string_view text);
  EditTextChange EditSpace(Axis axis, std::string_view text);
  void ResetPieces();
  void ResetSpace();
  void ResetPriority() { priority_ = 0; }

  std::string PiecesText(Axis axis) const { return std::to_string(Pieces(axis)); }
  std::string SpaceText(Axis axis) const { return tenthsText(Space(axis)); }

  // priority, piecesX/Y, piecesTotal, spaceX/Y.
  void PutInto(SidecarHeader& record) const;
  // Repeat is in use unless one piece in all, no spacing and priority 0.
  static bool InUse(const SidecarHeader& record);

 private:
  static std::size_t index(Axis axis) { return axis == Axis::X ? 0 : 1; }
  std::int32_t pieces_[2] = {1, 1};
  std::int32_t space_[2] = {0, 0};
  std::uint16_t priority_ = 0;
};

class AdjustValues {
 public:
  static constexpr std::int32_t MinScale = 50;
  static constexpr std::int32_t MaxScale = 200;
  static constexpr std::int32_t DefaultScale = 100;
  static constexpr std::int32_t AngleLimit = 359;
  static constexpr std::int32_t WidthLimit = 10;  // tenths: ±1.0 mm
  static constexpr std::int32_t Conversions = 8;   // codes 0..7

  AdjustValues() = default;
  explicit AdjustValues(const SidecarHeader& record);

  std::int32_t Scale(Axis axis) const { return scale_[axis == Axis::X ? 0 : 1]; }
  std::int32_t Angle() const { return angle_; }
  std::int32_t Width() const { return width_; }  // tenths of a millimetre
  // 0..7; a code read beyond 7 is kept (no picture is chosen) until one is chosen.
  std::uint16_t Conversion() const { return conversion_; }

  void SetScale(Axis axis, std::int32_t percent);
  void SetAngle(std::int32_t degrees);
  void SetWidth(std::int32_t tenths);
  void SetConversion(std::uint16_t code);
  // Values a machine reports: scale, angle and width are clamped to their ranges; a
  // conversion code beyond 7 is kept (no picture is chosen) as one read from a record is.
  void TakeMachineValues(std::int32_t xScale, std::int32_t yScale, std::int32_t angle, std::int32_t width,
                         std::uint16_t conversion);
  EditTextChange EditScale(Axis axis, std::string_view text);
  EditTextChange EditAngle(std::string_view text);
  // Millimetres with one decimal: "" "-" "." "-." change nothing; beyond ±1 the width is
  // ±1 and the edit shows "1" or "-1"; another width is taken and the text left as typed
  // (WidthText gives its shortest form, "-.5" as "-0.5", once the operator leaves the edit);
  // any other text shows the width again.
  EditTextChange EditWidth(std::string_view text);
  void ResetScale();
  void ResetAngle() { angle_ = 0; }
  void ResetWidth() { width_ = 0; }
  void ResetConversion() { conversion_ = 0; }

  std::string ScaleText(Axis axis) const { return std::to_string(Scale(axis)); }
  std::string AngleText() const { return std::to_string(angle_); }
  std::string WidthText() const { return tenthsText(width_); }

  // scaleX/Y, angle, width (tenths AND 0xFF), conversion.
  void PutInto(SidecarHeader& record) const;
  // Adjust is in use unless 100/100 % with no angle, width or conversion.
  static bool InUse(const SidecarHeader& record);

 private:
  std::int32_t scale_[2] = {DefaultScale, DefaultScale};
  std::int32_t angle_ = 0;
  std::int32_t width_ = 0;
  std::uint16_t conversion_ = 0;
};

class OffsetValues {
 public:
  static constexpr std::int32_t Limit = MillimetreEditLimit;

  OffsetValues() = default;
  explicit OffsetValues(const SidecarHeader& record);

  std::int32_t Offset(Axis axis) const { return offset_[axis == Axis::X ? 0 : 1]; }
  void SetOffset(Axis axis, std::int32_t tenths);
  EditTextChange EditOffset(Axis axis, std::string_view text);
  void Reset() { offset_[0] = offset_[1] = 0; }
  std::string OffsetText(Axis axis) const { return tenthsText(Offset(axis)); }

  // offsetX/Y.
  void PutInto(SidecarHeader& record) const;
  // The offset is in use when either axis is not 0.
  static bool InUse(const SidecarHeader& record);

 private:
  std::int32_t offset_[2] = {0, 0};
};
