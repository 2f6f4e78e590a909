#pragma once
// Whole numbers the operator types: an optional "-" followed by ASCII digits, read without
// the locale. "" and "-" alone are incomplete input (the operator is still typing); anything
// else that is not such a number, or a number outside the 32-bit range, is invalid.

#include <cstdint>
#include <string_view>

enum class IntegerTextStatus { Ok, Incomplete, Invalid };

struct IntegerTextResult {
  IntegerTextStatus status = IntegerTextStatus::Invalid;
  std::int32_t value = 0;  // 0 unless Ok
};

IntegerTextResult parseIntegerText(std::string_view text) noexcept;
