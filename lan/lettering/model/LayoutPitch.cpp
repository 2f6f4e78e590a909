// The pitch dialog's rules: the number test, the unit conversions and the texts shown back.
#include "lan/lettering/model/LayoutPitch.h"

#include <charconv>
#include <cmath>

#include "common/core/NumberText.h"
#include "common/core/Tenths.h"
#include "lan/lettering/model/LayoutViewState.h"

namespace LayoutPitch {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool hasDigit(std::string_view text) {
  for (const char c : text)
    if (isDigit(c)) return true;
  return false;
}

// The number of a text that passed IsNumberText, read the same in every locale.
std::optional<double> numberOf(std::string_view text) {
  if (!hasDigit(text)) return std::nullopt;
  double v = 0.0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, v, std::chars_format::fixed);
  if (error != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

bool IsNumberText(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == '-') text.remove_prefix(1);
  bool point = false;
  for (const char c : text) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (!isDigit(c)) {
      return false;
    }
  }
  return true;
}

std::string PitchText(std::int32_t value, int unit) {
  return generalNumberText(unit == UnitInch ? TenthMmToInch(value) : value * 0.1);
}

std::optional<std::int64_t> TenthsOfText(std::string_view text, int unit) {
  if (!IsNumberText(text) || !hasDigit(text)) return std::nullopt;
  if (unit != UnitInch) {
    // Tenths read from the digits themselves: trunc(v x 10) without a rounding error.
    const TenthsResult tenths = parseTenths(text);
    if (tenths.status == TenthsStatus::Ok) return tenths.value;
    return MaxPitch + std::int64_t{1};  // digits beyond 32 bits: beyond any pitch
  }
  const std::optional<double> v = numberOf(text);
  if (!v) return MaxPitch + std::int64_t{1};
  const double truncated = std::trunc(*v * 25.4 * 10.0);
  // The limits apply to c, before the step up.
  if (truncated < MinPitch) return MinPitch - std::int64_t{1};
  if (truncated > MaxPitch) return MaxPitch + std::int64_t{1};
  const auto c = static_cast<std::int32_t>(truncated);
  if (*v > 0.0) return *v >= TenthMmToInch(c + 1) ? c + 1 : c;
  // The inch text of a negative pitch rounds toward zero as well (-14 tenths show -0.054, which
  // is -13.7 tenths): the same step, taken the other way, reads it back as itself.
  if (*v < 0.0 && *v <= TenthMmToInch(c - 1)) return std::int64_t{c} - 1;
  return c;
}

PitchEditStep PitchTextChanged(std::string_view text, std::int32_t value, int unit) {
  PitchEditStep step;
  if (text.empty() || text == "-") return step;
  if (!IsNumberText(text)) {
    step.show = PitchText(value, unit);
    return step;
  }
  if (!hasDigit(text)) return step;  // "." or "-.": not a number yet
  const std::optional<std::int64_t> tenths = TenthsOfText(text, unit);
  if (!tenths || *tenths < MinPitch || *tenths > MaxPitch) {
    step.show = PitchText(value, unit);
    return step;
  }
  step.value = static_cast<std::int32_t>(*tenths);
  if (text.front() == '0' && (text.size() < 2 || text[1] != '.')) {
    const std::optional<double> v = numberOf(text);
    const std::string shortest = generalNumberText(v.value_or(0.0));
    if (shortest != text) step.show = shortest;
  }
  return step;
}

}  // namespace LayoutPitch
