/*
 * Checks lettering text against a fixed character set and trims it until it passes, maps a size
 * choice to its code, and turns the texts of the two area edits into a new limit or value plus,
 * where needed, the text to write back into the edit.
 */
#include "common/protocol/remote/LetterOrder.h"

#include <cstdio>
#include <cstdlib>

namespace remote {

namespace {

bool isLetter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // A byte of 0x80 or above is never in the set, so any multibyte UTF-8 character fails.
  return std::string_view(" -,.'/?!&<>()_").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool isLetterText(std::string_view text) {
  for (const char c : text)
    if (!isLetter(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string filteredLetters(std::string_view text) {
  std::string kept(text);
  // Runs only while the text fails, and an empty text passes, so kept is never empty inside the
  // loop and size() - 1 cannot wrap.
  while (!isLetterText(kept)) {
    // The last character with the continuation bytes of its UTF-8 sequence.
    std::size_t end = kept.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) --end;
    kept.erase(end);
  }
  return kept;
}

std::uint8_t letterSizeCode(int choice) {
  // A choice outside 0..3 sends the code at index 1, that of "10mm".
  return choice >= 0 && choice < static_cast<int>(LetterSizeCodes.size()) ? LetterSizeCodes[static_cast<std::size_t>(choice)]
                                                                          : LetterSizeCodes[1];
}

AreaEditChange areaEditChange(std::string_view text, int current) {
  if (text.empty()) return {};
  for (const char c : text)
    if (c < '0' || c > '9') return {std::nullopt, std::to_string(current)};
  int value = 0;
  for (const char c : text) {
    value = value * 10 + (c - '0');
    // Checked after each digit, so a long text cannot overflow: "9999" stops at 999 and gives 290.
    if (value > AreaLimitMaximum) return {AreaLimitMaximum, std::to_string(AreaLimitMaximum)};
  }
  return {value, std::nullopt};
}

std::string areaValueText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

DecimalAreaChange decimalAreaEditChange(std::string_view text, double last) {
  if (text.empty()) return {last, std::nullopt};
  bool point = false;
  bool digit = false;
  bool number = true;
  for (const char c : text) {
    // A second '.' falls to the last branch, so "1.2.3" puts the last value back.
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      number = false;
      break;
    }
  }
  if (!number) return {last, areaValueText(last)};
  if (!digit) return {last, std::nullopt};  // a point alone: not yet a number
  // At most three characters reach here from the edit; a longer text is only limited.
  const std::string digits(text.substr(0, 16));
  double value = std::strtod(digits.c_str(), nullptr);
  if (value == last) return {last, std::nullopt};
  // With last 0: "60" is kept as typed, "300" gives 290, and "5." gives 5 with the edit rewritten
  // as "5".
  if (value <= 50) return {value, areaValueText(value)};
  if (value > AreaLimitMaximum) return {static_cast<double>(AreaLimitMaximum), std::to_string(AreaLimitMaximum)};
  return {value, std::nullopt};
}

}  // namespace remote
