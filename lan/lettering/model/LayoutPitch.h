#pragma once
// The rules of the pitch dialog, apart from its widgets: which texts the pitch edit takes, how a
// number typed in millimetres or inches becomes tenths of a millimetre, and what the edit shows
// again when a text is refused. The dialog only applies what these functions answer.
//
// A pitch lies within -5000..5000 tenths (-500.0 mm to 500.0 mm); negative pitches are allowed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LayoutPitch {

inline constexpr int UnitMm = 0;
inline constexpr int UnitInch = 1;
inline constexpr std::int32_t MinPitch = -5000;
inline constexpr std::int32_t MaxPitch = 5000;

// Not empty; an optional '-' first; after it only digits and '.', with at most one '.'. A lone
// "-" passes.
bool IsNumberText(std::string_view text);

// The text the edit shows for `value` tenths: value x 0.1 in millimetres, TenthMmToInch(value)
// in inches, each in the shortest general form ("2.5", "0.059").
std::string PitchText(std::int32_t value, int unit);

// Tenths of a millimetre for a number text that passed IsNumberText and holds a digit.
// Millimetres: trunc(v x 10). Inches: c = trunc(v x 25.4 x 10), then c + 1 when v is at least
// TenthMmToInch(c + 1), so that a value shown in inches reads back as itself; below zero c - 1
// when v is at most TenthMmToInch(c - 1), for the same reason. Nothing when the
// text holds no digit ("." or "-.": the operator is still typing) or the number is beyond any
// pitch.
std::optional<std::int64_t> TenthsOfText(std::string_view text, int unit);

// What the edit's change handler does with a new text.
struct PitchEditStep {
  std::optional<std::int32_t> value;  // the value accepted from the text
  std::optional<std::string> show;    // the text the edit is to show instead
};

// The change handler's rule for the edit's new `text`, `value` being the value accepted last:
// - "", a lone "-", "." and "-.": nothing (still typing);
// - a text that is no number: the last value's text back (RestoreMm / RestoreInch);
// - a number out of -5000..5000 tenths: the same;
// - otherwise the number's tenths are accepted, and a text that starts with '0' not followed by
//   '.' is shown in its shortest form ("07" becomes "7", TrimLeadingZero).
PitchEditStep PitchTextChanged(std::string_view text, std::int32_t value, int unit);

}  // namespace LayoutPitch
