/*
 * Checks that patternStatusText writes its tenths-based figures with a '.' decimal point while
 * both the C locale and Qt's default locale use a decimal comma. SetUp switches both locales and
 * TearDown puts them back, so other tests keep their own locale.
 */
#include "serial/app/PatternStatusText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

#include "common/widgets/Messages.h"
#include "serial/app/SerialTexts.h"

// The status text keeps '.' whatever the locale: the test runs under a decimal-comma locale.
class PatternStatusTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The returned string is copied because a later setlocale call may overwrite it.
    previousC = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the German locale is missing: scripts/deps.sh installs locales-all";
    previous = QLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Without a comma in effect the table below could not catch a locale-dependent point.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    useSerialTexts();
  }
  void TearDown() override {
    // The locales are restored in the reverse order of SetUp.
    useProgramTexts({});
    QLocale::setDefault(previous);
    std::setlocale(LC_ALL, previousC.c_str());
  }
  std::string previousC;
  QLocale previous;
};

TEST_F(PatternStatusTextTest, Table) {
  const struct {
    PatternFigures figures;
    const char* text;
  } rows[] = {
      {{1234, 4, 123, 45, 62, -61, 23, -22},
       "  Stitches:1234  Changes:4  Width:12.3  Height:4.5  +X:6.2  -X:-6.1  +Y:2.3  -Y:-2.2"},
      {{1, 0, 50, 0, 25, -25, 0, 0}, "  Stitches:1  Changes:0  Width:5  Height:0  +X:2.5  -X:-2.5  +Y:0  -Y:0"},
      {{100000, 250, 4000, 3999, 2000, -2000, 1999, -2000},
       "  Stitches:100000  Changes:250  Width:400  Height:399.9  +X:200  -X:-200  +Y:199.9  -Y:-200"},
  };
  // Width 123 prints as "12.3" and 50 as "5", with no trailing ".0"; counts such as stitches and
  // changes print as given.
  for (const auto& row : rows) EXPECT_EQ(patternStatusText(row.figures).toStdString(), row.text);
}

