#include "common/core/Tenths.h"

#include <limits>

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TenthsResult parseTenths(std::string_view text) noexcept {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);

  bool point = false;
  bool anyDigit = false;
  bool tenthTaken = false;
  // Magnitude in tenths; the negative end of int32 is one larger, which the check keeps simple
  // by allowing the same magnitude both ways.
  constexpr std::int64_t Limit = std::numeric_limits<std::int32_t>::max();
  std::int64_t tenths = 0;
  for (const char c : text) {
    if (c == '.') {
      if (point) return {};
      point = true;
      continue;
    }
    if (!isDigit(c)) return {};
    anyDigit = true;
    if (!point) {
      tenths = tenths * 10 + (c - '0');
      if (tenths > Limit / 10) return {};
    } else if (!tenthTaken) {
      tenthTaken = true;
      tenths = tenths * 10 + (c - '0');
    }
    // Further decimals are cut off (truncation toward zero).
  }
  if (!anyDigit) return {TenthsStatus::Incomplete, 0};
  if (!tenthTaken) tenths *= 10;
  if (tenths > Limit) return {};
  const auto value = static_cast<std::int32_t>(tenths);
  return {TenthsStatus::Ok, negative ? -value : value};
}
