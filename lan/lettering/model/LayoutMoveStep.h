#pragma once
// The view-move step of the layout window: the distance one view-move button moves the view,
// kept in layout units (0.1 mm) and typed by the operator in millimetres (one decimal) or
// inches (three decimals), 0 to 500 mm. The rules live here so that they hold without a window.

#include <cstdint>
#include <string>

// The step's bounds in layout units: 0 to 500 mm.
inline constexpr std::int32_t MinMoveStep = 0;
inline constexpr std::int32_t MaxMoveStep = 5000;

// Whether `text` is a number the step edit takes in `rulerUnit` (0 millimetres, 1 inches): an
// optional leading "-", then digits and at most one ".". Decimals beyond the unit's (1 in
// millimetres, 3 in inches) are cut off in place, and the text then counts as good. The empty
// text and a lone "-" are refused.
bool CheckMoveValueText(std::string& text, int rulerUnit);

// The step as the edit shows it: millimetres ("12.3") or inches rounded to thousandths
// ("0.484"), the shortest form.
std::string MoveStepText(std::int32_t step, int rulerUnit);

enum class MoveStepOutcome {
  Accepted,    // the step is the value typed
  Incomplete,  // "." or "-.": the operator is still typing; text and step stay
  Refused,     // not a number, or outside 0..500 mm: the edit shows the current step again
};

struct MoveStepEdit {
  MoveStepOutcome outcome = MoveStepOutcome::Refused;
  std::string text;   // what the edit shows afterwards
  std::int32_t step;  // the step afterwards, layout units
};

// The step edit's text changed to `typed`. In millimetres an emptied edit reads "0"; a text
// starting with "0" but not "0." is rewritten in its shortest form ("010" becomes "10"). The
// step is the value in tenths of a millimetre, truncated (inches x 254, truncated).
MoveStepEdit EditMoveStepText(std::string typed, int rulerUnit, std::int32_t currentStep);
