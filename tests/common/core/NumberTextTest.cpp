#include "common/core/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Every case runs under a locale whose decimal point is a comma: the text must not follow it.
class NumberTextTest : public ::testing::Test {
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

TEST_F(NumberTextTest, GeneralForm) {
  struct Case {
    double value;
    int digits;
    const char* text;
  };
  const Case cases[] = {
      {20.0, 15, "20"},         {2.5, 15, "2.5"},          {0.125, 15, "0.125"},    {12.3, 15, "12.3"},
      {123 * 0.1, 15, "12.3"},  {-12.3, 15, "-12.3"},      {0.0, 15, "0"},          {-0.0, 15, "0"},
      {123.456, 5, "123.46"},   {0.1234567, 5, "0.12346"}, {123456.0, 5, "1.2346e+05"},
      {1e-5, 5, "1e-05"},       {99999.5, 5, "1e+05"},
  };
  for (const Case& c : cases) EXPECT_EQ(generalNumberText(c.value, c.digits), c.text) << c.value << " / " << c.digits;
}

TEST_F(NumberTextTest, FixedForm) {
  struct Case {
    double value;
    int precision;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {12.0, 4, 4, "12.0000"},
      {123.456, 4, 4, "123.5000"},
      {0.0, 4, 4, "0.0000"},
      {30.0, 4, 4, "30.0000"},
      {600.0, 4, 4, "600.0000"},
      {1.0 / 3.0, 4, 4, "0.3333"},
      {2.0 / 3.0, 4, 4, "0.6667"},
      {9999.4, 4, 4, "9999.0000"},
      // More digits before the point than the precision: mantissa and exponent.
      {123456.0, 4, 4, "1.235E5"},
      {12345.0, 4, 4, "1.235E4"},  // a half rounds away from zero
      {9999.6, 4, 4, "1E4"},       // rounding up adds a digit
      {-123456.0, 4, 4, "-1.235E5"},
      {-2.5, 4, 4, "-2.5000"},
      {-0.00001, 4, 4, "0.0000"},  // zero never carries a sign
      {0.00006, 4, 4, "0.0001"},
      {0.00004, 4, 4, "0.0000"},
      {1.25, 15, 1, "1.3"},
      {-0.5, 15, 1, "-0.5"},
      {7.0, 4, 0, "7"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fixedNumberText(c.value, c.precision, c.decimals), c.text)
        << c.value << " / " << c.precision << " / " << c.decimals;
}

// Lengths in tenths of a millimetre as the design report and the information dialogs show them.
TEST_F(NumberTextTest, MillimetreLengths) {
  struct Case {
    long tenths;
    const char* oneDecimal;
    const char* shortest;
  };
  const Case cases[] = {{0, "0.0", "0"},          {5, "0.5", "0.5"},         {-5, "-0.5", "-0.5"},
                        {123, "12.3", "12.3"},    {-123, "-12.3", "-12.3"},  {120, "12.0", "12"},
                        {40, "4.0", "4"},         {1234567, "123456.7", "123456.7"}, {-32768, "-3276.8", "-3276.8"}};
  for (const Case& c : cases) {
    EXPECT_EQ(fixedNumberText(static_cast<double>(c.tenths) / 10.0, 15, 1), c.oneDecimal) << c.tenths;
    EXPECT_EQ(generalNumberText(static_cast<double>(c.tenths) * 0.1, 15), c.shortest) << c.tenths;
  }
}

}  // namespace
