#include "common/formats/TurnedPlacement.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

// Each product and sum rounds on its own, as in the single-point arithmetic: clang would fuse
// a x b + c into one rounding inside the FMA functions (g++ is told by common/formats/CMakeLists.txt).
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace {

using TwoDoubles = double __attribute__((vector_size(16)));
using FourDoubles = double __attribute__((vector_size(32)));
using EightDoubles = double __attribute__((vector_size(64)));

// The placement's constants, each repeated for the lanes: x and y of one record, or of two.
template <typename Lanes>
struct LaneConstants {
  Lanes scales, sin, cos, acrossSign, signs, origins, offsets, multiply, divide;
};

template <typename Lanes>
LaneConstants<Lanes> laneConstants(const TurnedPlacement& t) {
  constexpr int Count = sizeof(Lanes) / sizeof(double);
  LaneConstants<Lanes> c;
  for (int i = 0; i < Count; i += 2) {
    c.scales[i] = t.scaleX, c.scales[i + 1] = t.scaleY;
    c.sin[i] = c.sin[i + 1] = t.sin;
    c.cos[i] = c.cos[i + 1] = t.cos;
    // q takes the other term negated: a subtraction is the addition of the negated term.
    c.acrossSign[i] = 1.0, c.acrossSign[i + 1] = -1.0;
    c.signs[i] = t.signX, c.signs[i + 1] = t.signY;
    c.origins[i] = t.originX, c.origins[i + 1] = t.originY;
    c.offsets[i] = t.offsetX, c.offsets[i + 1] = t.offsetY;
    c.multiply[i] = c.multiply[i + 1] = t.multiply;
    c.divide[i] = c.divide[i + 1] = t.divide;
  }
  return c;
}

// x and y of each lane pair exchanged. The lane numbers are constants, as
// __builtin_shufflevector takes them: both g++ and clang know it (the fuzz targets build with
// clang).
template <typename Lanes>
[[gnu::always_inline]] inline void swapPairs(const Lanes& lanes, Lanes& swapped) {
  constexpr int Count = sizeof(Lanes) / sizeof(double);
  static_assert(Count == 2 || Count == 4 || Count == 8);
  if constexpr (Count == 2)
    swapped = __builtin_shufflevector(lanes, lanes, 1, 0);
  else if constexpr (Count == 4)
    swapped = __builtin_shufflevector(lanes, lanes, 1, 0, 3, 2);
  else
    swapped = __builtin_shufflevector(lanes, lanes, 1, 0, 3, 2, 5, 4, 7, 6);
}

// The arithmetic of the header on (sumX, sumY) lane pairs, from u and v on.
template <typename Lanes>
[[gnu::always_inline]] inline void placeFromUV(const Lanes& uv, const LaneConstants<Lanes>& c, bool swapped,
                                               bool divided, Lanes& pixel) {
  const Lanes t = uv * 1000.0;
  Lanes across;
  swapPairs(t, across);
  across *= c.sin;
  Lanes pq = (t * c.cos + across * c.acrossSign) * 0.001;
  pq += pq < 0.0 ? -0.5 : 0.5;
  Lanes converted = pq;
  if (swapped) swapPairs(pq, converted);
  converted *= c.signs;
  const Lanes units = c.origins + converted;
  pixel = divided ? c.offsets + units * c.multiply / c.divide : c.offsets + units * c.multiply;
}

// Byte 0 read as a signed byte within the move range, as the walk reads it.
[[gnu::always_inline]] inline void addMove(StitchRecord record, std::int64_t& sumX, std::int64_t& sumY) {
  const int dx = record.Dx();
  const bool move = dx >= -StitchRecord::MaxMove && dx <= StitchRecord::MaxMove;
  sumX += move ? dx : 0;
  sumY -= move ? record.Dy() : 0;
}

[[gnu::always_inline]] inline void placeOne(std::int64_t sumX, std::int64_t sumY, const LaneConstants<TwoDoubles>& c,
                                            const TurnedPlacement& turn, double* xy) {
  const TwoDoubles sums = {static_cast<double>(sumX), static_cast<double>(sumY)};
  const TwoDoubles uv = sums * c.scales / 100.0;
  TwoDoubles pixel;
  placeFromUV(uv, c, turn.swapped, turn.divided, pixel);
  xy[0] = pixel[0];
  xy[1] = pixel[1];
}

void placeSingly(const TurnedPlacement& turn, std::span<const StitchRecord> records, std::int64_t sumX,
                 std::int64_t sumY, double* xy) {
  const LaneConstants<TwoDoubles> c = laneConstants<TwoDoubles>(turn);
  for (const StitchRecord record : records) {
    addMove(record, sumX, sumY);
    placeOne(sumX, sumY, c, turn, xy);
    xy += 2;
  }
}

// u = product / 100 without the divider, which takes longer than everything else here. For a
// product x below 2^52: q = x RN(1/100) is within two units in the last place of x / 100, the
// remainder x - 100 q is then exact, and q + remainder RN(1/100), rounded once by the fused
// multiply and add, lies within 2^-51 units in the last place of x / 100. A quotient by 100 is
// never a midpoint between two doubles, nor nearer to one than a two-hundredth of a unit, so
// that this rounds to the double the division gives.
[[gnu::target("avx2,fma"), gnu::always_inline]] inline void hundredthOf(const FourDoubles& product, FourDoubles& u) {
  const __m256d hundredth = _mm256_set1_pd(0.01), hundred = _mm256_set1_pd(100.0);
  const __m256d q = _mm256_mul_pd(product, hundredth);
  const __m256d remainder = _mm256_fnmadd_pd(q, hundred, product);
  u = _mm256_fmadd_pd(remainder, hundredth, q);
}

[[gnu::target("avx512f,avx512dq,fma"), gnu::always_inline]] inline void hundredthOf(const EightDoubles& product,
                                                                                     EightDoubles& u) {
  const __m512d hundredth = _mm512_set1_pd(0.01), hundred = _mm512_set1_pd(100.0);
  const __m512d q = _mm512_mul_pd(product, hundredth);
  const __m512d remainder = _mm512_fnmadd_pd(q, hundred, product);
  u = _mm512_fmadd_pd(remainder, hundredth, q);
}

// Two records at a time: the running sums in whole numbers first, then both records' pixels in
// one pass of the arithmetic.
[[gnu::target("avx2,fma")]] void placeInTwos(const TurnedPlacement& turn, std::span<const StitchRecord> records,
                                             std::int64_t sumX, std::int64_t sumY, double* xy) {
  const LaneConstants<FourDoubles> c = laneConstants<FourDoubles>(turn);
  const std::size_t pairs = records.size() / 2;
  for (std::size_t i = 0; i < pairs; ++i) {
    addMove(records[2 * i], sumX, sumY);
    const std::int64_t firstX = sumX, firstY = sumY;
    addMove(records[2 * i + 1], sumX, sumY);
    const FourDoubles sums = {static_cast<double>(firstX), static_cast<double>(firstY), static_cast<double>(sumX),
                              static_cast<double>(sumY)};
    FourDoubles uv, pixel;
    hundredthOf(sums * c.scales, uv);
    placeFromUV(uv, c, turn.swapped, turn.divided, pixel);
    __builtin_memcpy(xy + 4 * i, &pixel, sizeof pixel);
  }
  placeSingly(turn, records.subspan(2 * pairs), sumX, sumY, xy + 4 * pairs);
}

// Four records at a time, the running sums included: the records' eight bytes widened to eight
// lanes (dx, dy of each record in turn), what is no move cleared, dy negated, the sums built
// across the lanes and carried on from the last record. Sums and products below 2^52 are whole
// numbers in doubles, so that the sums are exact.
[[gnu::target("avx512f,avx512dq,fma")]] void placeInFours(const TurnedPlacement& turn,
                                                           std::span<const StitchRecord> records, std::int64_t sumX,
                                                           std::int64_t sumY, double* xy) {
  const LaneConstants<EightDoubles> c = laneConstants<EightDoubles>(turn);
  const EightDoubles ySign = {1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0};
  const EightDoubles zero = {};
  const double startX = static_cast<double>(sumX), startY = static_cast<double>(sumY);
  EightDoubles carry = {startX, startY, startX, startY, startX, startY, startX, startY};
  const std::size_t fours = records.size() / 4;
  for (std::size_t i = 0; i < fours; ++i) {
    long long bytes;
    __builtin_memcpy(&bytes, records.data() + 4 * i, sizeof bytes);
    const __m512d widened = _mm512_cvtepi64_pd(_mm512_maskz_cvtepi8_epi64(0xFF, _mm_cvtsi64_si128(bytes)));
    const EightDoubles lanes = widened;
    const EightDoubles dx = __builtin_shufflevector(lanes, lanes, 0, 0, 2, 2, 4, 4, 6, 6);  // each record's dx
    const __mmask8 isMove = _mm512_cmp_pd_mask(dx, _mm512_set1_pd(-StitchRecord::MaxMove), _CMP_GE_OQ) &
                            _mm512_cmp_pd_mask(dx, _mm512_set1_pd(StitchRecord::MaxMove), _CMP_LE_OQ);
    EightDoubles moves = _mm512_maskz_mul_pd(isMove, widened, ySign);
    moves += __builtin_shufflevector(zero, moves, 0, 1, 8, 9, 10, 11, 12, 13);  // zero, then lanes 0..5
    moves += __builtin_shufflevector(zero, moves, 0, 1, 2, 3, 8, 9, 10, 11);    // zeros, then lanes 0..3
    const EightDoubles sums = moves + carry;
    carry = __builtin_shufflevector(sums, sums, 6, 7, 6, 7, 6, 7, 6, 7);  // the last record's sums
    EightDoubles uv, pixel;
    hundredthOf(sums * c.scales, uv);
    placeFromUV(uv, c, turn.swapped, turn.divided, pixel);
    __builtin_memcpy(xy + 8 * i, &pixel, sizeof pixel);
  }
  placeSingly(turn, records.subspan(4 * fours), static_cast<std::int64_t>(carry[0]),
              static_cast<std::int64_t>(carry[1]), xy + 8 * fours);
}

// The sums and products of the run stay below 2^52 (each record moves at most MaxMove).
bool wholeInDoubles(const TurnedPlacement& turn, std::size_t records, std::int64_t sumX, std::int64_t sumY) {
  constexpr double Limit = 4503599627370496.0;  // 2^52
  const double reach = static_cast<double>(std::max(std::llabs(sumX), std::llabs(sumY))) +
                       static_cast<double>(records) * StitchRecord::MaxMove;
  return reach < Limit && reach * std::max({std::abs(turn.scaleX), std::abs(turn.scaleY), 1.0}) < Limit;
}

}  // namespace

bool PlaceTurnedRunAs(TurnedPlacementWidth width, const TurnedPlacement& turn, std::span<const StitchRecord> records,
                      std::int64_t sumX, std::int64_t sumY, double* xy) {
  static const bool twos = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  static const bool fours = twos && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
  switch (width) {
    case TurnedPlacementWidth::One: placeSingly(turn, records, sumX, sumY, xy); return true;
    case TurnedPlacementWidth::Two:
      if (!twos || !wholeInDoubles(turn, records.size(), sumX, sumY)) return false;
      placeInTwos(turn, records, sumX, sumY, xy);
      return true;
    case TurnedPlacementWidth::Four:
      if (!fours || !wholeInDoubles(turn, records.size(), sumX, sumY)) return false;
      placeInFours(turn, records, sumX, sumY, xy);
      return true;
  }
  return false;
}

void PlaceTurnedRun(const TurnedPlacement& turn, std::span<const StitchRecord> records, std::int64_t sumX,
                    std::int64_t sumY, double* xy) {
  if (PlaceTurnedRunAs(TurnedPlacementWidth::Four, turn, records, sumX, sumY, xy)) return;
  if (PlaceTurnedRunAs(TurnedPlacementWidth::Two, turn, records, sumX, sumY, xy)) return;
  placeSingly(turn, records, sumX, sumY, xy);
}
