#include "common/formats/MillimetreEdit.h"

#include "common/core/Tenths.h"

namespace {

// An optional "-", then digits and at most one "." (what the parser refuses beyond these is a
// number too large for it).
bool isDecimalNumberText(std::string_view text) {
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

MillimetreEditChange millimetreEditChange(std::string_view text) {
  const TenthsResult parsed = parseTenths(text);
  if (parsed.status == TenthsStatus::Incomplete) return {};
  if (parsed.status == TenthsStatus::Invalid) {
    if (!isDecimalNumberText(text)) return {std::nullopt, std::string()};
    // A number beyond what the parser holds is far beyond the limit.
    const bool negative = text.front() == '-';
    return {negative ? -MillimetreEditLimit : MillimetreEditLimit, negative ? "-999.9" : "999.9"};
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
