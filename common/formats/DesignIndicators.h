#pragma once
// Which of its machine settings a design's sidecar record holds: the indicator column of the
// design windows. One rule for both programs; each window decides how it shows the answer
// (the LAN viewer never hides the needle indicator once shown).

#include "common/formats/SidecarHeader.h"

struct DesignIndicators {
  bool needle = false;    // some entry of blocks 1..n names a needle (or has flag bits)
  bool adjust = false;    // scale other than 100/100, or an angle, width or conversion
  bool repeat = false;    // pieces total other than 1, or a spacing
  bool frameOut = false;  // some entry of blocks 1..n has its frame-out bit
  bool offset = false;    // an X or Y offset

  friend bool operator==(const DesignIndicators&, const DesignIndicators&) = default;
};

// Where the programs' rules part: the serial program also shows the repeat indicator for a
// priority (u16 at 160) other than 0.
struct IndicatorPolicy {
  bool priorityShowsRepeat = false;
};
inline constexpr IndicatorPolicy SerialIndicatorPolicy{.priorityShowsRepeat = true};

// `colorChanges` is the design's colour-change count n: entries 1..n are looked at, and no
// entry past the 250 the record has, whatever n says.
DesignIndicators UpdateIndicators(const SidecarHeader& header, int colorChanges, const IndicatorPolicy& policy = {});

// The serial program's indicators (its pattern window and its parameter commands).
inline DesignIndicators SerialIndicators(const SidecarHeader& header, int colorChanges) {
  return UpdateIndicators(header, colorChanges, SerialIndicatorPolicy);
}
