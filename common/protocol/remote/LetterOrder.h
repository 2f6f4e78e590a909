#pragma once
// A lettering order for the machines that build lettering from their own fonts: up to 15
// letters of a small set, a font style, a letter size and the width the lettering may take.
// The rules of the letter dialogs' edits, apart from any widget; the frame is buildLetters.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace remote {

inline constexpr std::size_t MaximumLetters = 15;
inline constexpr int AreaLimitMaximum = 290;  // mm
inline constexpr int AreaLimitStart = 180;

// A to Z, a to z, 0 to 9, the space and - , . ' / ? ! & < > ( ) _ only (an empty text passes).
bool isLetterText(std::string_view text);
// What the letter edit keeps of a text: its last character is removed until the rest passes
// ("AB#CD" keeps "AB"). Works on UTF-8, so a character beyond ASCII goes whole.
std::string filteredLetters(std::string_view text);

// The size choices "15mm", "10mm", "7mm", "4mm" in the order shown, and the code each sends.
inline constexpr std::array<const char*, 4> LetterSizeNames = {"15mm", "10mm", "7mm", "4mm"};
inline constexpr std::array<std::uint8_t, 4> LetterSizeCodes = {0, 1, 3, 2};
std::uint8_t letterSizeCode(int choice);

// The area edit: "" changes nothing; digits give the limit (above 290: 290, and the edit shows
// "290"); anything else puts the current limit back into the edit.
struct AreaEditChange {
  std::optional<int> limit;
  std::optional<std::string> text;
  bool operator==(const AreaEditChange&) const = default;
};
AreaEditChange areaEditChange(std::string_view text, int current);

// zorvolink's area edit, which keeps a value with tenths: digits with at most one '.' give the
// value ("." alone is not yet a number: nothing changes); a new value up to 50 rewrites the
// edit as that number ("05" shows "5"), one above 290 becomes 290 and the edit shows "290".
// Any other text puts the last value back into the edit. The limit is the value cut to whole
// millimetres; "" changes nothing.
struct DecimalAreaChange {
  double value = 0;
  std::optional<std::string> text;
  int limit() const { return static_cast<int>(value); }
  bool operator==(const DecimalAreaChange&) const = default;
};
DecimalAreaChange decimalAreaEditChange(std::string_view text, double last);
// A value as the edit shows it: "5", "12.5".
std::string areaValueText(double value);

}  // namespace remote
