#pragma once
// Numbers the operator types in millimetres, read as tenths of a millimetre: an optional "-",
// digits and at most one ".", truncated toward zero after the first decimal ("1.55" is 15,
// "-0.05" is 0). No floating point and no locale: "." is the only separator, and any other
// character (a space, "+", ",", anything beyond ASCII) makes the text invalid.
//
// "", "-", "." and "-." are incomplete input (the operator is still typing), not errors.
// A number whose tenths do not fit a 32-bit integer is invalid. Each dialog applies its own
// range to the value.

#include <cstdint>
#include <string_view>

enum class TenthsStatus { Ok, Incomplete, Invalid };

struct TenthsResult {
  TenthsStatus status = TenthsStatus::Invalid;
  std::int32_t value = 0;  // tenths of a millimetre; 0 unless Ok
};

TenthsResult parseTenths(std::string_view text) noexcept;
