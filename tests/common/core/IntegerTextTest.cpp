/*
 * Checks parseIntegerText against a table. An empty text or a lone minus is Incomplete. An
 * optional minus followed by decimal digits inside the 32-bit signed range is Ok. Any other text,
 * including one past the range, is Invalid with value zero.
 */
#include "common/core/IntegerText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(IntegerText, Table) {
  struct Case {
    const char* text;
    IntegerTextStatus status;
    std::int32_t value;
  };
  // The lowest value is written -2147483647 - 1 because 2147483648 on its own does not fit an int.
  const std::vector<Case> cases{
      {"", IntegerTextStatus::Incomplete, 0},       {"-", IntegerTextStatus::Incomplete, 0},
      {"0", IntegerTextStatus::Ok, 0},              {"007", IntegerTextStatus::Ok, 7},
      {"12345", IntegerTextStatus::Ok, 12345},      {"-42", IntegerTextStatus::Ok, -42},
      {"999999", IntegerTextStatus::Ok, 999999},    {"2147483647", IntegerTextStatus::Ok, 2147483647},
      {"-2147483648", IntegerTextStatus::Ok, -2147483647 - 1},
      {"2147483648", IntegerTextStatus::Invalid, 0}, {"99999999999999999999", IntegerTextStatus::Invalid, 0},
      {"12a", IntegerTextStatus::Invalid, 0},       {"+5", IntegerTextStatus::Invalid, 0},
      {"--5", IntegerTextStatus::Invalid, 0},       {"5-", IntegerTextStatus::Invalid, 0},
      {" 5", IntegerTextStatus::Invalid, 0},        {"1.5", IntegerTextStatus::Invalid, 0},
      {"-.", IntegerTextStatus::Invalid, 0},
  };
  for (const Case& c : cases) {
    const IntegerTextResult result = parseIntegerText(c.text);
    EXPECT_EQ(result.status, c.status) << c.text;
    EXPECT_EQ(result.value, c.value) << c.text;
  }
}
