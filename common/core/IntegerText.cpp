/*
 * Classifies operator-typed integer text: a hand check lets through only an optional '-' and ASCII
 * digits, then std::from_chars turns down values outside 32 bits.
 */
#include "common/core/IntegerText.h"

#include <charconv>

IntegerTextResult parseIntegerText(std::string_view text) noexcept {
  if (text.empty() || text == "-") return {IntegerTextStatus::Incomplete, 0};
  const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
  for (const char c : digits)
    if (c < '0' || c > '9') return {};
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "99999999999" passes the digit check, but from_chars reports result_out_of_range for it here.
  if (error != std::errc() || end != text.data() + text.size()) return {};
  return {IntegerTextStatus::Ok, value};
}
