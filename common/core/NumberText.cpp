/*
 * Formats doubles as text three ways: general through std::to_chars, fixed with a
 * significant-digit cap that switches to E notation, and width-padded fixed. fixedNumberText takes
 * a long digit string from scientific to_chars output, rounds it half away from zero in roundTo,
 * and places it around the point by hand. Non-finite values become NAN or INF words before any
 * digit work.
 */
#include "common/core/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

constexpr int MaxDigits = 17;

std::string toChars(double value, std::chars_format format, int precision) {
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  if (result.ec != std::errc{}) return "0";
  return std::string(buffer.data(), result.ptr);
}

std::string withoutNegativeZero(std::string text) {
  // A minus before only zeros and points is dropped: "-0.00" becomes "0.00".
  if (!text.empty() && text.front() == '-' &&
      std::all_of(text.begin() + 1, text.end(), [](char c) { return c == '0' || c == '.'; }))
    text.erase(text.begin());
  return text;
}

// A positive value as decimal digits d0 d1 d2 ... meaning d0.d1d2... x 10^exponent.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits digitsOf(double magnitude) {
  const std::string scientific = toChars(magnitude, std::chars_format::scientific, 40);
  const std::size_t e = scientific.find('e');
  Digits d;
  // Drops the point from "d.ddd…e±x": 125 as "1.250…e+02" gives digits "1250…" and exponent 2.
  d.digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
  d.exponent = std::atoi(scientific.c_str() + e + 1);
  return d;
}

// Keeps the first `keep` digits, a half rounded away from zero; none left: zero.
Digits roundTo(Digits d, int keep) {
  // With keep 0 only the leading digit decides: 0.6 at no decimals rounds to "1" one place up
  // (exponent 0), while 0.4 rounds to nothing.
  if (keep < 0 || (keep == 0 && d.digits[0] < '5')) return {};
  if (keep == 0) return {"1", d.exponent + 1};
  const bool up = keep < static_cast<int>(d.digits.size()) && d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      // A carry through all nines: 999.6 kept to 3 digits turns "999" into "1000", trimmed to
      // "100" with exponent 3, which prints as 1000.
      d.digits.pop_back();
      ++d.exponent;
    }
  }
  return d;
}

}  // namespace

std::string generalNumberText(double value, int significantDigits) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  return withoutNegativeZero(toChars(value, std::chars_format::general, std::clamp(significantDigits, 1, MaxDigits)));
}

std::string fixedNumberText(double value, int precision, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  precision = std::clamp(precision, 1, MaxDigits);
  decimals = std::clamp(decimals, 0, 18);
  const std::string sign = value < 0 ? "-" : "";
  Digits d;
  if (value != 0.0) {
    const Digits exact = digitsOf(std::fabs(value));
    // Kept digits are capped by precision and by the decimals wanted: 3.14159 with 2 decimals
    // keeps 0 + 1 + 2 = 3 digits, "314".
    d = roundTo(exact, std::min(precision, exact.exponent + 1 + decimals));
  }
  // Rounding left no digits, as for zero or for 0.004 at two decimals, which gives "0.00".
  if (d.digits.empty()) return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
  // More whole digits than precision switch to E form: 123456 with precision 3 keeps "123" at
  // exponent 5 and prints "1.23E5".
  if (d.exponent + 1 > precision) {
    std::string mantissa = d.digits.substr(0, 1);
    std::string rest = d.digits.substr(1);
    while (!rest.empty() && rest.back() == '0') rest.pop_back();
    if (!rest.empty()) mantissa += "." + rest;
    return sign + mantissa + "E" + std::to_string(d.exponent);
  }
  // Place the digits around the point.
  std::string whole;
  std::string fraction;
  if (d.exponent >= 0) {
    const std::size_t wholeDigits = static_cast<std::size_t>(d.exponent) + 1;
    whole = d.digits.substr(0, std::min(wholeDigits, d.digits.size()));
    whole.resize(wholeDigits, '0');
    if (d.digits.size() > wholeDigits) fraction = d.digits.substr(wholeDigits);
  } else {
    whole = "0";
    // Zeros between the point and the first digit: 0.0123 has exponent -2, so one zero goes before
    // "123".
    fraction = std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  }
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  return withoutNegativeZero(sign + whole + (decimals > 0 ? "." + fraction : ""));
}

std::string paddedFixedText(double value, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 40);
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else {
    // The largest double has 309 digits before the point.
    std::array<char, 360> buffer{};
    // No significant-digit cap here: to_chars writes every digit before the point and `decimals`
    // digits after it.
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) return {};
    text.assign(buffer.data(), result.ptr);
  }
  // Spaces pad on the left up to `width`; longer text is left as it is.
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}
