#include "common/formats/MillimetreEdit.h"

#include <limits>

namespace {

// An optional "-", then digits and at most one "." (what the parser refuses beyond these is a
// number too large for it).
bool isDecimalNumberText(std::string_view text) noexcept {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  bool point = false;
  for (const char c : text) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

TenthsResult parseTenthsSaturated(std::string_view text) noexcept {
  const TenthsResult parsed = parseTenths(text);
  if (parsed.status != TenthsStatus::Invalid || !isDecimalNumberText(text)) return parsed;
  // Only a number beyond what the parser holds is refused with these characters.
  constexpr std::int32_t Limit = std::numeric_limits<std::int32_t>::max();
  return {TenthsStatus::Ok, text.front() == '-' ? -Limit : Limit};
}

MillimetreEditChange millimetreEditChange(std::string_view text, std::optional<std::int32_t> current) {
  const TenthsResult parsed = parseTenthsSaturated(text);
  if (parsed.status == TenthsStatus::Incomplete) return {};
  if (parsed.status == TenthsStatus::Invalid) {
    // Emptying a clamped edit would let the next digit turn a too-large value into a small one.
    if (current == MillimetreEditLimit) return {std::nullopt, "999.9"};
    if (current == -MillimetreEditLimit) return {std::nullopt, "-999.9"};
    return {std::nullopt, std::string()};
  }
  if (parsed.value > MillimetreEditLimit) return {MillimetreEditLimit, "999.9"};
  if (parsed.value < -MillimetreEditLimit) return {-MillimetreEditLimit, "-999.9"};
  return {parsed.value, std::nullopt};
}

std::string tenthsText(std::int32_t tenths) {
  const std::int64_t wide = tenths;
  const std::int64_t magnitude = wide < 0 ? -wide : wide;
  std::string text = wide < 0 ? "-" : "";
  text += std::to_string(magnitude / 10);
  if (magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
  return text;
}
