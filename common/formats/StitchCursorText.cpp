/*
 * Turns the record under the edit panel's stitch cursor into its four labels: ShowCurrentStitch
 * picks the kind word from the record and its neighbours, and every move it shows goes through
 * SerialTenthsText.
 */
#include "common/formats/StitchCursorText.h"

#include <cstdlib>

std::string SerialTenthsText(int tenths) {
  if (tenths == 0) return "0.0";
  // The sign is written once, before the magnitude: -5 gives "-0.5", and 40 gives "4" because a
  // zero tenth is left out.
  const long magnitude = std::labs(static_cast<long>(tenths));
  std::string text = tenths < 0 ? "-" : "";
  text += std::to_string(magnitude / 10);
  if (magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
  return text;
}

StitchCursorText ShowCurrentStitch(std::span<const StitchRecord> records, std::size_t index, std::int32_t cursor,
                                   const StitchWords& words) {
  StitchCursorText shown;
  if (index >= records.size()) return shown;
  const StitchRecord r = records[index];
  // Widened to 64 bits so subtracting 2 cannot overflow for the lowest cursor.
  shown.number = std::to_string(std::int64_t{cursor} - 2);
  shown.x = shown.y = SerialTenthsText(0);
  if (r.IsJumpMarker()) {
    shown.function = words.jump;
    if (index + 1 < records.size() && records[index + 1].IsMove()) {
      shown.x = SerialTenthsText(records[index + 1].Dx());
      shown.y = SerialTenthsText(records[index + 1].Dy());
    } else {
      shown.x = shown.y = "-";
    }
  } else if (r.IsColourChange()) {
    shown.function = words.colourChange;
  } else if (r.IsEnd()) {
    shown.function = words.end;
  } else {
    shown.function = index > 0 && records[index - 1].IsJumpMarker() ? words.jump : "-";
    shown.x = SerialTenthsText(r.Dx());
    shown.y = SerialTenthsText(r.Dy());
  }
  return shown;
}
