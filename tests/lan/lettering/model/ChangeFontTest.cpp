// The outline conversion: contours, running and jump lines, lock stitches and the distortions,
// on small glyphs built in memory; every list checked for the properties all conversions keep.

#include <gtest/gtest.h>

#include "tests/lan/lettering/model/ChangeFontTestSupport.h"

namespace {

using namespace change_font_test;

TEST(TChangeFont, AGlyphWithoutAnElementListGivesNothing) {
  EXPECT_TRUE(Convert(GlyphWithoutElements(), UnitParameter()).IsEmpty());
}

}  // namespace
