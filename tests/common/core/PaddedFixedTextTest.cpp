#include "common/core/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

// Every case runs under a locale whose decimal point is a comma: the text must not follow it.
class PaddedFixedText : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::setlocale(LC_ALL, nullptr);
    saved_ = old ? old : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST_F(PaddedFixedText, PrintfFieldsWithAPoint) {
  struct Case {
    double value;
    int width;
    int decimals;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {3.14159, 6, 2, "  3.14"},
      {1234.5, 10, 2, "   1234.50"},
      {0.0, 10, 2, "      0.00"},
      {100.0, 6, 2, "100.00"},           // exactly the width
      {9999999.0, 10, 2, "9999999.00"},  // the widest capped column
      {1234567.891, 6, 2, "1234567.89"},  // wider than the field: written whole
      {-1.5, 6, 2, " -1.50"},
      {-12.345, 7, 2, " -12.35"},  // -12.345 is stored as -12.3450000000000006: rounds away
      {0.125, 6, 2, "  0.12"},     // an exact half rounds to even, as printf does
      {0.375, 6, 2, "  0.38"},
      {2.675, 0, 2, "2.67"},       // stored as 2.67499999...: printf rounds down
      {12.5, 4, 0, "  12"},
      {13.5, 4, 0, "  14"},
      {7.0, 0, 0, "7"},
      {42.0, -3, 1, "42.0"},  // no width: no blanks
      {1e20, 0, 2, "100000000000000000000.00"},
      {0.1, 0, 20, "0.10000000000000000555"},  // the binary value's own digits
      {-0.001, 6, 2, " -0.00"},  // printf keeps the sign of a negative value rounded to zero
      {-0.0, 5, 1, " -0.0"},
      {inf, 6, 2, "   inf"},
      {-inf, 6, 2, "  -inf"},
      {std::nan(""), 4, 2, " nan"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(paddedFixedText(c.value, c.width, c.decimals), c.text)
        << c.value << " / " << c.width << " / " << c.decimals;
}

// printf itself, in the "C" locale, is the definition: compare over many values and formats.
TEST_F(PaddedFixedText, MatchesPrintfInTheCLocale) {
  std::mt19937_64 random(35);
  std::uniform_real_distribution<double> exponent(-8.0, 12.0);
  std::uniform_int_distribution<int> width(0, 14);
  std::uniform_int_distribution<int> decimals(0, 6);
  for (int i = 0; i < 20000; ++i) {
    double value = std::pow(10.0, exponent(random));
    if (i % 2) value = -value;
    if (i % 7 == 0) value = std::round(value * 8.0) / 8.0;  // exact halves and quarters
    const int w = width(random);
    const int d = decimals(random);
    std::setlocale(LC_NUMERIC, "C");
    char expected[512];
    std::snprintf(expected, sizeof expected, "%*.*f", w, d, value);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    ASSERT_EQ(paddedFixedText(value, w, d), expected) << value << " / " << w << " / " << d;
  }
}

}  // namespace
