// The turned positions placed a run at a time are, bit for bit, what the single-point arithmetic
// gives, at every width the processor offers: one record, two (AVX2) and four (AVX-512).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/formats/TurnedPlacement.h"

namespace {

// The arithmetic written out one coordinate at a time, as the drawing has always done it.
void expectedPixel(const TurnedPlacement& t, std::int64_t sumX, std::int64_t sumY, double& x, double& y) {
  // The percentage scale is a multiply followed by a division by 100.0, and the run placement must
  // round this the same way to match bit for bit.
  const double u = static_cast<double>(sumX) * t.scaleX / 100.0;
  const double v = static_cast<double>(sumY) * t.scaleY / 100.0;
  // The ×1000 and ×0.001 steps stay because every rounding step counts in a bit-for-bit
  // comparison; leaving them out would change the low bits.
  double p = ((u * 1000.0) * t.cos + (v * 1000.0) * t.sin) * 0.001;
  double q = ((v * 1000.0) * t.cos - (u * 1000.0) * t.sin) * 0.001;
  // Half a unit is added away from zero on each axis, to match the single-point arithmetic.
  p += p < 0.0 ? -0.5 : 0.5;
  q += q < 0.0 ? -0.5 : 0.5;
  // The swap is applied first and the signs after it, so signX always goes with the output x.
  const double cx = (t.swapped ? q : p) * t.signX, cy = (t.swapped ? p : q) * t.signY;
  const double unitsX = t.originX + cx, unitsY = t.originY + cy;
  // When divided is set, the product with multiply is divided by divide before the offset is
  // added.
  x = t.divided ? t.offsetX + unitsX * t.multiply / t.divide : t.offsetX + unitsX * t.multiply;
  y = t.divided ? t.offsetY + unitsY * t.multiply / t.divide : t.offsetY + unitsY * t.multiply;
}

// Only Dx is checked. A record outside ±MaxMove is a code, not a move, and leaves the sums
// unchanged.
bool moves(StitchRecord record) {
  return record.Dx() >= -StitchRecord::MaxMove && record.Dx() <= StitchRecord::MaxMove;
}

// Random moves over the whole byte range: every code that is no move (0x7A..0x86) comes up too.
std::vector<StitchRecord> randomRecords(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<StitchRecord> records;
  for (std::size_t i = 0; i < count; ++i)
    records.push_back({static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random))});
  return records;
}

// conversionSwapSigns packs three switches: bit 0 swaps the axes, bit 1 negates x and bit 2
// negates y. atan2(0, -1) is π, so the angle is the given degrees in radians with the sign turned.
TurnedPlacement turnOf(double scaleX, double scaleY, double degrees, int conversionSwapSigns, bool divided) {
  TurnedPlacement t;
  t.scaleX = scaleX;
  t.scaleY = scaleY;
  const double angle = -degrees * std::atan2(0.0, -1.0) / 180.0;
  t.sin = std::sin(angle);
  t.cos = std::cos(angle);
  t.swapped = (conversionSwapSigns & 1) != 0;
  t.signX = (conversionSwapSigns & 2) != 0 ? -1.0 : 1.0;
  t.signY = (conversionSwapSigns & 4) != 0 ? -1.0 : 1.0;
  // The origins and offsets are not zero, so that they take part in every result.
  t.originX = 1234.0;
  t.originY = -567.0;
  t.offsetX = 792.0;
  t.offsetY = 609.0;
  t.multiply = 0.2937;
  t.divided = divided;
  t.divide = divided ? 7.0 : 1.0;
  return t;
}

// memcmp compares the bits themselves, so even -0.0 against 0.0 counts as a difference. The result
// names the first mismatch, with i / 2 as the record index, and is empty when all values agree.
std::string same(const std::vector<double>& got, const std::vector<double>& expected) {
  for (std::size_t i = 0; i < got.size(); ++i)
    if (std::memcmp(&got[i], &expected[i], sizeof(double)) != 0)
      return "record " + std::to_string(i / 2) + (i % 2 ? " y " : " x ") + std::to_string(got[i]) + " instead of " +
             std::to_string(expected[i]);
  return "";
}

TEST(TurnedPlacement, EveryWidthGivesTheSinglePointArithmeticBitForBit) {
  struct Case {
    TurnedPlacement turn;
    std::int64_t startX, startY;
  };
  // The swap and sign codes 0 to 7 each appear once; the 2^44 start takes the scaled products near
  // the 2^52 edge.
  const std::vector<Case> cases = {
      {turnOf(120, 80, 30, 0, false), 0, 0},
      {turnOf(100, 100, 0, 1, false), 5, -3},
      {turnOf(93, 131, -47, 2, false), -400, 250},
      {turnOf(110, 90, 75, 3, false), 0, 0},
      {turnOf(100, 100, 90, 4, false), 1, 1},
      {turnOf(50, 200, 180, 5, false), -7, 7},
      {turnOf(1, 250, 359, 6, false), 0, 0},
      {turnOf(137, 61, 271, 7, false), 100, 100},
      {turnOf(120, 80, 30, 0, true), 30, -30},  // a reduced picture
      {turnOf(250, 250, 13, 3, false), std::int64_t{1} << 44, -(std::int64_t{1} << 44)},  // products near 2^52
      {turnOf(123, 77, -5, 0, false), 987654321, -123456789},
  };
  const std::vector<StitchRecord> records = randomRecords(1003, 5);  // odd: every width has a tail
  int widthsRun = 0;
  for (const TurnedPlacementWidth width :
       {TurnedPlacementWidth::One, TurnedPlacementWidth::Two, TurnedPlacementWidth::Four}) {
    for (std::size_t c = 0; c < cases.size(); ++c) {
      const Case& k = cases[c];
      // got starts at -1.0, so an output that is never written shows up as a mismatch.
      std::vector<double> expected(2 * records.size()), got(2 * records.size(), -1.0);
      std::int64_t sumX = k.startX, sumY = k.startY;
      for (std::size_t i = 0; i < records.size(); ++i) {
        // The y sum subtracts Dy. A record that is no move still gets a position, the one of the
        // sums so far.
        if (moves(records[i])) sumX += records[i].Dx(), sumY -= records[i].Dy();
        expectedPixel(k.turn, sumX, sumY, expected[2 * i], expected[2 * i + 1]);
      }
      // A false return means this width did not place the run, so the case is skipped rather than
      // failed.
      if (!PlaceTurnedRunAs(width, k.turn, records, k.startX, k.startY, got.data())) continue;
      ++widthsRun;
      EXPECT_EQ(same(got, expected), "") << "width " << static_cast<int>(width) << " case " << c;
      std::vector<double> automatic(2 * records.size());
      // PlaceTurnedRun chooses a width itself and must give the same bits as the reference.
      PlaceTurnedRun(k.turn, records, k.startX, k.startY, automatic.data());
      EXPECT_EQ(same(automatic, expected), "") << "case " << c;
    }
  }
  EXPECT_GE(widthsRun, static_cast<int>(cases.size()));  // at least every case at width one
}

TEST(TurnedPlacement, QuotientsByAHundredRoundAsTheDivision) {
  // Short runs from starts spread over every magnitude up to 2^44, with scales that take the
  // products to 2^52: u = sum x scale / 100 is where a wider form leaves the divider. Eight
  // records, so that every width goes through its own arithmetic.
  std::mt19937_64 random(9);
  std::vector<StitchRecord> run;
  // Eight records in all: one −2,+1 pair repeated four times.
  for (int i = 0; i < 4; ++i) run.insert(run.end(), {StitchRecord::Move(1, -1), StitchRecord::Move(-3, 2)});
  for (const double scale : {1.0, 3.0, 7.0, 99.0, 100.0, 101.0, 250.0}) {
    // Using scale and 251 − scale gives x and y different products.
    TurnedPlacement turn = turnOf(scale, 251.0 - scale, 0, 0, false);
    for (int i = 0; i < 20000; ++i) {
      const int bits = static_cast<int>(random() % 44);
      // With bits = 43 the shift is 20, which leaves a value below 2^44; with bits = 0 the shift
      // is 63, which leaves 0 or 1. Only x gets a random sign.
      const std::int64_t startX = static_cast<std::int64_t>(random() >> (64 - bits - 1)) * (random() % 2 ? 1 : -1);
      const std::int64_t startY = static_cast<std::int64_t>(random() >> (64 - bits - 1));
      std::vector<double> expected(2 * run.size()), got(2 * run.size());
      std::int64_t sumX = startX, sumY = startY;
      for (std::size_t k = 0; k < run.size(); ++k) {
        sumX += run[k].Dx(), sumY -= run[k].Dy();
        expectedPixel(turn, sumX, sumY, expected[2 * k], expected[2 * k + 1]);
      }
      // Only the wider forms are checked here, against the single-point reference.
      for (const TurnedPlacementWidth width : {TurnedPlacementWidth::Two, TurnedPlacementWidth::Four}) {
        if (!PlaceTurnedRunAs(width, turn, run, startX, startY, got.data())) continue;
        ASSERT_EQ(same(got, expected), "") << "scale " << scale << " start " << startX << ", " << startY;
      }
    }
  }
}

TEST(TurnedPlacement, SumsBeyondWholeDoublesAreLeftToTheSingleForm) {
  const TurnedPlacement turn = turnOf(120, 80, 30, 0, false);
  const std::vector<StitchRecord> records = randomRecords(10, 3);
  // 2^60 lies beyond 2^53, where a double stops holding every whole number.
  const std::int64_t far = std::int64_t{1} << 60;
  std::vector<double> got(2 * records.size());
  // Both wider forms refuse a run that starts this far out, on either axis.
  EXPECT_FALSE(PlaceTurnedRunAs(TurnedPlacementWidth::Two, turn, records, far, 0, got.data()));
  EXPECT_FALSE(PlaceTurnedRunAs(TurnedPlacementWidth::Four, turn, records, 0, -far, got.data()));
  std::vector<double> expected(2 * records.size());
  std::int64_t sumX = far, sumY = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (moves(records[i])) sumX += records[i].Dx(), sumY -= records[i].Dy();
    expectedPixel(turn, sumX, sumY, expected[2 * i], expected[2 * i + 1]);
  }
  // PlaceTurnedRun still gives the reference result when the start is this far out.
  PlaceTurnedRun(turn, records, far, 0, got.data());
  EXPECT_EQ(same(got, expected), "");
}

}  // namespace
