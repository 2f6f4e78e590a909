// The number text is plain C++ and never asks Qt for a locale; this checks that a German default
// QLocale (decimal comma) beside a German process locale leaves the text as it is.
#include "common/core/NumberText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(PaddedFixedTextUnderQt, GermanDefaultLocaleKeepsThePoint) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  const QLocale savedDefault;
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
  QLocale::setDefault(QLocale(QLocale::German));
  ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));

  EXPECT_EQ(paddedFixedText(1234.5, 10, 2), "   1234.50");
  EXPECT_EQ(paddedFixedText(-0.125, 7, 3), " -0.125");
  EXPECT_EQ(paddedFixedText(99.999, 6, 2), "100.00");

  QLocale::setDefault(savedDefault);
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
