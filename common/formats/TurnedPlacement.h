#pragma once
// The pixel positions of a walk drawn with scale, angle and conversion, placed for a run of
// stitch records at once. A turned position is a long chain of multiplies and divides; the
// drawing places a run of them ahead of its lines, where the chains of many stitches overlap and
// both axes (and, with AVX2, two stitches) go through each operation together.
//
// Every lane takes the operations of the single-point arithmetic in the same order, so that each
// position rounds exactly as it does there:
//   u = sumX x scaleX / 100                     v = sumY x scaleY / 100   (y downwards)
//   p = ((u x 1000) cos + (v x 1000) sin) x 0.001
//   q = ((v x 1000) cos - (u x 1000) sin) x 0.001
//   p and q moved half a unit away from zero, then converted (swapped, signs turned)
//   pixel = mapping offset + (origin + converted) x multiply       (/ divide for a reduced one)

#include <cstdint>
#include <span>

#include "common/formats/StitchRecord.h"

struct TurnedPlacement {
  double scaleX = 100.0;
  double scaleY = 100.0;
  double sin = 0.0;
  double cos = 1.0;
  // The conversion: x takes q instead of p (and y takes p), then each sign is turned or kept.
  bool swapped = false;
  double signX = 1.0;
  double signY = 1.0;
  double originX = 0.0;
  double originY = 0.0;
  double offsetX = 0.0;
  double offsetY = 0.0;
  double multiply = 1.0;
  // A reduced picture divides the product by `divide`.
  bool divided = false;
  double divide = 1.0;
};

// The pixel after each record of `records` into xy (x and y, two doubles a record), the running
// sums before them given; a record that is no move leaves the sums as they are.
void PlaceTurnedRun(const TurnedPlacement& turn, std::span<const StitchRecord> records, std::int64_t sumX,
                    std::int64_t sumY, double* xy);

// How many records go through the arithmetic together: one (every processor), two (AVX2 with
// fused multiply and add) or four (AVX-512). PlaceTurnedRun takes the widest the processor has.
enum class TurnedPlacementWidth { One, Two, Four };

// PlaceTurnedRun at a given width, for the tests, which compare them; false (and nothing
// placed) where the processor lacks that width or the run's sums are beyond it (2^52).
bool PlaceTurnedRunAs(TurnedPlacementWidth width, const TurnedPlacement& turn, std::span<const StitchRecord> records,
                      std::int64_t sumX, std::int64_t sumY, double* xy);
