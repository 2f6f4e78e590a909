#pragma once
// The rule of the edits where the operator types a length in millimetres for a machine
// parameter (repeat spacing, offset, frame-out distances), kept apart from any widget so every
// dialog that shows such an edit (here and on a machine's remote panel) follows it alike.
//
// On every change of the edit's text:
//  - "", "-", "." and "-." are incomplete: nothing changes (no box, the operator is typing);
//  - a decimal number (parseTenths) gives its tenths, truncated toward zero ("1.55" is 15,
//    "-0.05" is 0); beyond ±9999 the value is clamped and the edit shows "999.9" or
//    "-999.9";
//  - any other text empties the edit and the value stays as it was; but while the value
//    stands at its limit the keystroke is refused and the edit shows the limit again, so
//    "1234.5" ends at "999.9" and never at "5".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/core/Tenths.h"

inline constexpr std::int32_t MillimetreEditLimit = 9999;  // tenths: ±999.9 mm

struct MillimetreEditChange {
  std::optional<std::int32_t> value;  // the new value; nothing when the value stays
  std::optional<std::string> text;    // the edit's new text; nothing when it stays ("" empties it)
  friend bool operator==(const MillimetreEditChange&, const MillimetreEditChange&) = default;
};

// `current`: the value the edit holds before this change.
MillimetreEditChange millimetreEditChange(std::string_view text, std::optional<std::int32_t> current = std::nullopt);

// parseTenths, except that a number too large for it comes back Ok at the 32-bit limit of its
// sign (every edit clamps it further to its own range).
TenthsResult parseTenthsSaturated(std::string_view text) noexcept;

// Tenths of a millimetre as the edits show them, in the shortest decimal form with '.':
// 15 "1.5", 0 "0", -120 "-12", -5 "-0.5".
std::string tenthsText(std::int32_t tenths);

// A value read from a record clamped to a range, for display and for saving again.
constexpr std::int32_t clampTo(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value < low ? low : (value > high ? high : value);
}
