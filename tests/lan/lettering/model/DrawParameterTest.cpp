// Text attributes: a new record holds the layout window's template, copies are independent
// values, and the check that guards every conversion.

#include <gtest/gtest.h>

#include <limits>

#include "lan/lettering/model/TDrawParameter.h"

namespace {

// Non-finite values for the cases below, which must fail the conversion check.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A default-constructed record is compared member by member against the template values.
TEST(TDrawParameter, ANewRecordHoldsTheTemplate) {
  const TDrawParameter p;
  EXPECT_EQ(p.origin, (LayoutPoint{0, 0}));
  EXPECT_DOUBLE_EQ(p.scale, 0.10714285714285714);  // 15 mm: 150 / 1400
  EXPECT_EQ(p.widthRatio, 1.0);
  EXPECT_EQ(p.rotation, 0.0);
  EXPECT_EQ(p.slant, 0.0);
  EXPECT_EQ(p.satinSpacing, 0.42);
  EXPECT_EQ(p.shortSpacing, 0.26);
  EXPECT_EQ(p.runStitchLength, 15.0);
  EXPECT_EQ(p.minStitchLength, 10.0);
  EXPECT_EQ(p.fillStitchLength, 38.0);
  EXPECT_EQ(p.fillShift, 0.0);
  EXPECT_EQ(p.jumpLength, 50.0);
  EXPECT_EQ(p.fillPeriod, 3);
  EXPECT_EQ(p.fillMode, 0);
  EXPECT_EQ(p.jumpMode, 0);
  EXPECT_EQ(p.jumpToStart, 0);
  EXPECT_EQ(p.lockStitch, 0);
}

TEST(TDrawParameter, ACopyChangedAfterCopyingLeavesTheTemplateAlone) {
  TDrawParameter templ;
  templ.scale = 0.2;
  templ.lockStitch = 1;
  // The snapshot is taken after the template's own edits, so a later equality shows that only the
  // copy's edits stay out of the template.
  const TDrawParameter before = templ;

  TDrawParameter copy = templ;
  copy.origin = {40, -7};
  copy.scale = 0.5;
  copy.satinSpacing = 0.3;
  copy.fillPeriod = 5;
  copy.lockStitch = 0;
  copy.jumpMode = 1;
  // Comparing with the snapshot covers every member that equality compares, while the two field
  // checks confirm the template's own edits survived.
  EXPECT_EQ(templ, before);
  EXPECT_EQ(templ.scale, 0.2);
  EXPECT_EQ(templ.lockStitch, 1);

  // Assignment into an existing record is checked separately from copy construction.
  TDrawParameter assigned;
  assigned = templ;
  assigned.runStitchLength = 30;
  EXPECT_EQ(templ, before);
  EXPECT_EQ(assigned.scale, 0.2);
}

// Going by the expectations, scale must be nonzero and finite but may be negative, and satin
// spacing must be nonzero and not NaN. Run and fill lengths must be positive, finite and at most
// 121 (121 passes, 121.5 and 122 fail), and the fill period must be nonzero. Zero short spacing
// and zero minimum length still pass.
TEST(TDrawParameter, ConvertibleOnlyWithUsableSizesAndLengths) {
  const struct {
    const char* what;
    void (*change)(TDrawParameter&);
    // The expected result of IsConvertible after the change.
    bool convertible;
  } cases[] = {
      {"template", [](TDrawParameter&) {}, true},
      {"scale 0", [](TDrawParameter& p) { p.scale = 0; }, false},
      {"scale infinite", [](TDrawParameter& p) { p.scale = inf; }, false},
      {"scale NaN", [](TDrawParameter& p) { p.scale = nan; }, false},
      {"scale negative", [](TDrawParameter& p) { p.scale = -0.1; }, true},
      {"satin spacing 0", [](TDrawParameter& p) { p.satinSpacing = 0; }, false},
      {"satin spacing NaN", [](TDrawParameter& p) { p.satinSpacing = nan; }, false},
      {"run 0", [](TDrawParameter& p) { p.runStitchLength = 0; }, false},
      {"run 121", [](TDrawParameter& p) { p.runStitchLength = 121; }, true},
      {"run 121.5", [](TDrawParameter& p) { p.runStitchLength = 121.5; }, false},
      {"run negative", [](TDrawParameter& p) { p.runStitchLength = -15; }, false},
      {"run infinite", [](TDrawParameter& p) { p.runStitchLength = inf; }, false},
      {"fill 0", [](TDrawParameter& p) { p.fillStitchLength = 0; }, false},
      {"fill 121", [](TDrawParameter& p) { p.fillStitchLength = 121; }, true},
      {"fill 122", [](TDrawParameter& p) { p.fillStitchLength = 122; }, false},
      {"fill NaN", [](TDrawParameter& p) { p.fillStitchLength = nan; }, false},
      {"fill period 0", [](TDrawParameter& p) { p.fillPeriod = 0; }, false},
      {"short spacing 0", [](TDrawParameter& p) { p.shortSpacing = 0; }, true},
      {"minimum length 0", [](TDrawParameter& p) { p.minStitchLength = 0; }, true},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh default record, so one case's change never carries into the
    // next.
    TDrawParameter p;
    c.change(p);
    // The label is streamed into the failure message to name the failing case.
    EXPECT_EQ(p.IsConvertible(), c.convertible) << c.what;
  }
}

}  // namespace
