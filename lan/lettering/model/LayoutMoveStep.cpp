#include "lan/lettering/model/LayoutMoveStep.h"

#include <cstddef>
#include <cstdint>

#include "common/core/NumberText.h"
#include "common/core/Tenths.h"
#include "lan/lettering/model/LayoutViewState.h"

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A checked inch text (optional "-", digits, at most one ".", at most three decimals) in
// thousandths of an inch; false for "." and "-." and for a number too large to hold.
bool readThousandths(const std::string& text, std::int64_t* thousandths) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) ++at;
  std::int64_t value = 0;
  int decimals = -1;  // -1 before the point
  bool anyDigit = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.') {
      decimals = 0;
      continue;
    }
    anyDigit = true;
    if (value > 1'000'000'000'000LL) return false;
    value = value * 10 + (c - '0');
    if (decimals >= 0) ++decimals;
  }
  if (!anyDigit) return false;
  for (int d = decimals < 0 ? 0 : decimals; d < 3; ++d) value *= 10;
  *thousandths = negative ? -value : value;
  return true;
}

// The text starts with "0" but not "0.": shown again in its shortest form.
bool hasLeadingZero(const std::string& text) {
  return !text.empty() && text[0] == '0' && (text.size() < 2 || text[1] != '.');
}

}  // namespace

bool CheckMoveValueText(std::string& text, int rulerUnit) {
  if (text.empty()) return false;
  const std::size_t allowedDecimals = rulerUnit == 1 ? 3 : 1;
  std::size_t at = text.front() == '-' ? 1 : 0;
  bool point = false;
  std::size_t decimals = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (!isDigit(c)) return false;
    if (point && ++decimals > allowedDecimals) {
      text.resize(at);
      return true;
    }
  }
  return text != "-";
}

std::string MoveStepText(std::int32_t step, int rulerUnit) {
  if (rulerUnit == 1) return generalNumberText(TenthMmToInch(step));
  return generalNumberText(step * 0.1);
}

MoveStepEdit EditMoveStepText(std::string typed, int rulerUnit, std::int32_t currentStep) {
  const MoveStepEdit refused{MoveStepOutcome::Refused, MoveStepText(currentStep, rulerUnit), currentStep};
  const bool inches = rulerUnit == 1;
  if (!inches && typed.empty()) typed = "0";
  if (!CheckMoveValueText(typed, rulerUnit)) return refused;

  std::int32_t step = 0;
  if (inches) {
    std::int64_t thousandths = 0;
    if (typed == "." || typed == "-.") return {MoveStepOutcome::Incomplete, typed, currentStep};
    if (!readThousandths(typed, &thousandths)) return refused;
    if (hasLeadingZero(typed)) typed = generalNumberText(thousandths / 1000.0);
    // v x 25.4 x 10 with v = thousandths / 1000, in whole numbers so that no rounding creeps in.
    const std::int64_t tenths = thousandths * 254 / 1000;
    if (tenths < MinMoveStep || tenths > MaxMoveStep) return refused;
    step = static_cast<std::int32_t>(tenths);
  } else {
    const TenthsResult value = parseTenths(typed);
    if (value.status == TenthsStatus::Incomplete) return {MoveStepOutcome::Incomplete, typed, currentStep};
    if (value.status != TenthsStatus::Ok) return refused;
    if (hasLeadingZero(typed)) typed = generalNumberText(value.value / 10.0);
    if (value.value < MinMoveStep || value.value > MaxMoveStep) return refused;
    step = value.value;
  }
  return {MoveStepOutcome::Accepted, typed, step};
}
