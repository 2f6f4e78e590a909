#include "common/core/Tenths.h"

#include <gtest/gtest.h>

#include <string>

// Millimetres as typed, read as tenths: truncated toward zero after the first decimal, with
// partial input told apart from wrong input.
TEST(Tenths, TextsReadAsTenthsOrAsIncompleteOrInvalid) {
  constexpr auto Ok = TenthsStatus::Ok;
  constexpr auto Incomplete = TenthsStatus::Incomplete;
  constexpr auto Invalid = TenthsStatus::Invalid;
  struct Case {
    std::string text;
    TenthsStatus status;
    int value;
  } cases[] = {
      {"1.55", Ok, 15},
      {"-0.05", Ok, 0},
      {"12.34", Ok, 123},
      {"-12.1", Ok, -121},
      {"007", Ok, 70},
      {"5", Ok, 50},
      {"1.", Ok, 10},
      {".5", Ok, 5},
      {"-.5", Ok, -5},
      {"-1.99", Ok, -19},
      {"0", Ok, 0},
      {"-0", Ok, 0},
      {"1.000000000000000000000000000009", Ok, 10},  // decimals past the first are cut, however many
      {"214748364.7", Ok, 2147483647},               // the largest that fits
      {"-214748364.7", Ok, -2147483647},
      {"", Incomplete, 0},
      {"-", Incomplete, 0},
      {".", Incomplete, 0},
      {"-.", Incomplete, 0},
      {"12a", Invalid, 0},
      {"1.2.3", Invalid, 0},
      {"..", Invalid, 0},
      {"--1", Invalid, 0},
      {"1-", Invalid, 0},
      {"+1", Invalid, 0},
      {" 1", Invalid, 0},
      {"1 ", Invalid, 0},
      {"1,5", Invalid, 0},
      {"abc", Invalid, 0},
      {"\xC3\xA9", Invalid, 0},  // "é" in UTF-8
      {"1\xB2", Invalid, 0},     // a Latin-1 superscript two
      {std::string(30, '9'), Invalid, 0},
      {"-" + std::string(30, '1'), Invalid, 0},
      {"214748364.8", Invalid, 0},  // one tenth beyond 32 bits
      {"2147483648", Invalid, 0},
      {std::string("1\0", 2), Invalid, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TenthsResult result = parseTenths(c.text);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.value, c.value);
  }
}
