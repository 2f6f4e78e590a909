// The view-move step of the layout window: which texts the step edit takes, how it cuts surplus
// decimals, and the step a typed text gives in millimetres and inches (0 to 500 mm).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lan/lettering/model/LayoutMoveStep.h"

namespace {

constexpr int Mm = 0;
constexpr int Inch = 1;

TEST(MoveValueText, TakesAnOptionalMinusDigitsAndOnePointAndCutsSurplusDecimals) {
  struct Case {
    const char* text;
    int unit;
    bool good;
    const char* after;  // the text once checked
  };
  const Case cases[] = {
      {"12.34", Mm, true, "12.3"},   {"12.3", Mm, true, "12.3"},     {"1.2.3", Mm, false, "1.2.3"},
      {"-", Mm, false, "-"},         {"", Mm, false, ""},            {"1a", Mm, false, "1a"},
      {"-5", Mm, true, "-5"},        {"12.", Mm, true, "12."},       {".", Mm, true, "."},
      {" 1", Mm, false, " 1"},       {"+1", Mm, false, "+1"},        {"1,5", Mm, false, "1,5"},
      {"5-", Mm, false, "5-"},       {"--5", Mm, false, "--5"},
      // The cut ends the check: what followed the surplus digit is gone with it.
      {"1.23a", Mm, true, "1.2"},
      {"1.2345", Inch, true, "1.234"}, {"1.234", Inch, true, "1.234"}, {"12.34", Inch, true, "12.34"},
      {"", Inch, false, ""},           {"-", Inch, false, "-"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(CheckMoveValueText(text, c.unit), c.good) << '"' << c.text << "\" unit " << c.unit;
    EXPECT_EQ(text, c.after) << '"' << c.text << "\" unit " << c.unit;
  }
}

TEST(MoveStep, IsShownInTheShortestFormOfItsUnit) {
  struct Case {
    std::int32_t step;
    int unit;
    const char* text;
  };
  // Inches: tenths x 0.1 / 25.4, rounded to thousandths: 100 -> 0.3937 -> 0.394.
  const Case cases[] = {{100, Mm, "10"},   {123, Mm, "12.3"},   {5000, Mm, "500"},     {0, Mm, "0"},
                        {5, Mm, "0.5"},    {100, Inch, "0.394"}, {254, Inch, "1"},      {5000, Inch, "19.685"},
                        {0, Inch, "0"}};
  for (const Case& c : cases) EXPECT_EQ(MoveStepText(c.step, c.unit), c.text) << c.step << " unit " << c.unit;
}

TEST(MoveStep, ATypedTextGivesTheStepOrIsRefusedWithTheCurrentStepsText) {
  using O = MoveStepOutcome;
  struct Case {
    const char* typed;
    int unit;
    O outcome;
    const char* shown;
    std::int32_t step;
  };
  // The current step is 100 (10 mm, 0.394 in) throughout.
  const Case cases[] = {
      {"010", Mm, O::Accepted, "10", 100},
      {"12.34", Mm, O::Accepted, "12.3", 123},
      {"600", Mm, O::Refused, "10", 100},
      {"", Mm, O::Accepted, "0", 0},
      {"-5", Mm, O::Refused, "10", 100},  // below 0
      {"500", Mm, O::Accepted, "500", 5000},
      {"500.1", Mm, O::Refused, "10", 100},
      {"0.5", Mm, O::Accepted, "0.5", 5},
      {"00", Mm, O::Accepted, "0", 0},
      {"05.5", Mm, O::Accepted, "5.5", 55},
      {"0600", Mm, O::Refused, "10", 100},
      {"1.2.3", Mm, O::Refused, "10", 100},
      {"1a", Mm, O::Refused, "10", 100},
      {"-", Mm, O::Refused, "10", 100},
      {"99999999999", Mm, O::Refused, "10", 100},
      // The operator is still typing: the text stays and so does the step.
      {".", Mm, O::Incomplete, ".", 100},
      {"-.", Mm, O::Incomplete, "-.", 100},
      {".5", Mm, O::Accepted, ".5", 5},
      // Inches: three decimals; the step is trunc(v x 25.4 x 10).
      {"1.2345", Inch, O::Accepted, "1.234", 313},      // 31.3436 mm
      {"0.5", Inch, O::Accepted, "0.5", 127},           // 12.7 mm
      {"19.685", Inch, O::Accepted, "19.685", 4999},    // 499.999 mm
      {"19.686", Inch, O::Accepted, "19.686", 5000},    // 500.0244 mm
      {"19.69", Inch, O::Refused, "0.394", 100},        // 500.126 mm
      {"01", Inch, O::Accepted, "1", 254},
      {"", Inch, O::Refused, "0.394", 100},             // not replaced by "0" in inches
      {"-0.1", Inch, O::Refused, "0.394", 100},
      {".", Inch, O::Incomplete, ".", 100},
  };
  for (const Case& c : cases) {
    const MoveStepEdit edit = EditMoveStepText(c.typed, c.unit, 100);
    EXPECT_EQ(edit.outcome, c.outcome) << '"' << c.typed << "\" unit " << c.unit;
    EXPECT_EQ(edit.text, c.shown) << '"' << c.typed << "\" unit " << c.unit;
    EXPECT_EQ(edit.step, c.step) << '"' << c.typed << "\" unit " << c.unit;
  }
}

}  // namespace
