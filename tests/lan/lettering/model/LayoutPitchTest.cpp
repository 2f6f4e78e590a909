// The pitch dialog's rules. Expected tenths are worked out by hand: millimetres are the typed
// number x 10 cut after the first decimal; inches are trunc(v x 254), one more when v reaches
// the inch text of that one more (TenthMmToInch(t) = trunc(t x 3.937007874 + 0.5) / 1000).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "lan/lettering/model/LayoutPitch.h"

namespace {

using namespace LayoutPitch;

TEST(PitchText, IsANumberWithAnOptionalMinusAndOnePoint) {
  struct Case {
    const char* text;
    bool number;
  };
  const Case cases[] = {
      {"", false},     {"-", true},      {".", true},     {"-.", true},     {"2.5", true},  {"-2.5", true},
      {"07", true},    {"5.", true},     {".5", true},    {"2.5.1", false}, {"--1", false}, {"1-", false},
      {"+1", false},   {" 1", false},    {"1 ", false},   {"1,5", false},   {"1e3", false}, {"\xc2\xbd", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNumberText(c.text), c.number) << '"' << c.text << '"';
}

TEST(PitchText, ShowsTheValueInItsUnitInTheShortestForm) {
  struct Case {
    std::int32_t value;
    int unit;
    const char* text;
  };
  const Case cases[] = {
      {25, UnitMm, "2.5"},    {0, UnitMm, "0"},        {3, UnitMm, "0.3"},        {-5000, UnitMm, "-500"},
      {5000, UnitMm, "500"},  {15, UnitInch, "0.059"}, {25, UnitInch, "0.098"},   {5000, UnitInch, "19.685"},
      {0, UnitInch, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(PitchText(c.value, c.unit), c.text) << c.value << " unit " << c.unit;
}

TEST(PitchText, EachChangeAcceptsRefusesOrWaits) {
  struct Case {
    const char* text;
    std::int32_t value;  // accepted before the change
    int unit;
    std::optional<std::int32_t> accepted;
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      // Still typing: nothing happens, and nothing is shown in place of the text.
      {"", 25, UnitMm, {}, {}},
      {"-", 25, UnitMm, {}, {}},
      {".", 25, UnitMm, {}, {}},
      {"-.", 25, UnitMm, {}, {}},
      {"-.", 15, UnitInch, {}, {}},
      // Millimetres: the tenths, cut toward zero.
      {"2.5", 0, UnitMm, 25, {}},
      {"2.59", 0, UnitMm, 25, {}},
      {"-2.59", 0, UnitMm, -25, {}},
      {"5.", 0, UnitMm, 50, {}},
      {".5", 0, UnitMm, 5, {}},
      // A leading zero not followed by '.' goes.
      {"07", 0, UnitMm, 70, "7"},
      {"02", 0, UnitMm, 20, "2"},
      {"00.5", 0, UnitMm, 5, "0.5"},
      {"0", 25, UnitMm, 0, {}},
      {"0.5", 0, UnitMm, 5, {}},
      // The limits, both ways; beyond them the last value comes back.
      {"500", 25, UnitMm, 5000, {}},
      {"-500", 25, UnitMm, -5000, {}},
      {"500.1", 5000, UnitMm, {}, "500"},
      {"-500.1", 25, UnitMm, {}, "2.5"},
      {"99999999999", 25, UnitMm, {}, "2.5"},
      // No number: the last value comes back.
      {"2a", 25, UnitMm, {}, "2.5"},
      {"1,5", 25, UnitInch, {}, "0.098"},
      // Inches: 0.059 x 254 = 14.986, and 0.059 reaches TenthMmToInch(15) = 0.059: 15.
      {"0.059", 0, UnitInch, 15, {}},
      // 0.051 x 254 = 12.954, and TenthMmToInch(13) = 0.051: 13.
      {"0.051", 0, UnitInch, 13, {}},
      // 0.06 x 254 = 15.24; TenthMmToInch(16) = 0.063 is not reached: 15.
      {"0.06", 0, UnitInch, 15, {}},
      {"1", 0, UnitInch, 254, {}},
      // 19.685 x 254 = 4999.99, and TenthMmToInch(5000) = 19.685: 5000, the largest pitch.
      {"19.685", 0, UnitInch, 5000, {}},
      // 19.69 x 254 = 5001.26: beyond; 25 tenths read 0.098 in.
      {"19.69", 25, UnitInch, {}, "0.098"},
      {"07", 0, UnitInch, 1778, "7"},
      // Below zero the inch text rounds toward zero too: TenthMmToInch(-14) = trunc(-55.118 +
      // 0.5) / 1000 = -0.054. -0.054 x 254 = -13.716, cut to -13, and -0.054 reaches
      // TenthMmToInch(-14): -14, the pitch that showed it.
      {"-0.054", 0, UnitInch, -14, {}},
      // -0.05 x 254 = -12.7; TenthMmToInch(-13) = trunc(-51.181 + 0.5) / 1000 = -0.05: -13.
      {"-0.05", 0, UnitInch, -13, {}},
      // -0.046 x 254 = -11.684; TenthMmToInch(-12) = -0.046: -12.
      {"-0.046", 0, UnitInch, -12, {}},
      // -0.001 x 254 = -0.254, cut to 0; TenthMmToInch(-1) = -0.003 is not reached: 0.
      {"-0.001", 25, UnitInch, 0, {}},
      // -19.684 x 254 = -4999.74; TenthMmToInch(-5000) = trunc(-19685.039 + 0.5) / 1000 =
      // -19.684: -5000, the smallest pitch.
      {"-19.684", 0, UnitInch, -5000, {}},
      // -19.688 x 254 = -5000.75, cut to -5000; TenthMmToInch(-5001) = -19.688 is reached,
      // and -5001 lies beyond: refused.
      {"-19.688", 25, UnitInch, {}, "0.098"},
  };
  for (const Case& c : cases) {
    const PitchEditStep step = PitchTextChanged(c.text, c.value, c.unit);
    EXPECT_EQ(step.value, c.accepted) << '"' << c.text << "\" unit " << c.unit;
    EXPECT_EQ(step.show, c.shown) << '"' << c.text << "\" unit " << c.unit;
  }
}

TEST(PitchText, EveryPitchShownReadsBackAsItself) {
  // What the dialog shows on opening is taken again at once: it must not move the pitch, in
  // either unit and on either side of zero (OK on an untouched negative inch pitch keeps it).
  for (std::int32_t t = MinPitch; t <= MaxPitch; ++t) {
    const PitchEditStep mm = PitchTextChanged(PitchText(t, UnitMm), t + 1, UnitMm);
    ASSERT_EQ(mm.value, t) << PitchText(t, UnitMm);
    ASSERT_FALSE(mm.show) << t;
  }
  for (std::int32_t t = MinPitch; t <= MaxPitch; ++t) {
    const PitchEditStep inch = PitchTextChanged(PitchText(t, UnitInch), t + 1, UnitInch);
    ASSERT_EQ(inch.value, t) << PitchText(t, UnitInch);
  }
}

}  // namespace
