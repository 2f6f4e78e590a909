#include "lan/lettering/model/LayoutRuler.h"

#include <cmath>
#include <cstdint>

#include "common/core/NumberText.h"

namespace {

// More ticks than any ruler can show: a guard against a zoom that makes the spacing vanish.
constexpr std::int64_t MostTicks = 100000;

}  // namespace

RulerScale RulerScaleFor(double zoomFactor, int unit) {
  RulerScale scale;
  if (unit == RulerInches) {
    scale.value = 1.0;
    double pix = 25.4 / zoomFactor;
    pix = pix * 10.0;
    pix = pix * 0.125;
    if (pix < 4.0) {
      pix = pix * 2.0;
      scale.value = 2.0;
    } else if (pix >= 100.0) {
      pix = pix * 0.125;
      scale.value = 0.125;
    }
    scale.pix = pix;
    return scale;
  }
  double step = zoomFactor * 40.0;
  step = step * 0.1;
  step = step + 9.9;
  step = step * 0.1;
  step = std::trunc(step) * 10.0;
  scale.div = 5;
  if (std::fmod(100.0, step) != 0.0) {
    if (step > 20.0 && step < 50.0) {
      step = 50.0;
      scale.div = 2;
    } else if (step > 50.0 && step < 100.0) {
      step = 100.0;
    }
  } else if (step == 50.0) {
    scale.div = 2;
  }
  scale.value = step;
  double pix = step / zoomFactor;
  pix = pix * 10.0;
  pix = pix * 0.1;
  if (pix >= 100.0) {
    pix = pix * 0.1;
    scale.value = scale.value * 0.1;
  }
  scale.pix = pix;
  return scale;
}

std::vector<RulerTick> RulerTicks(double zoomFactor, int unit, int bound) {
  std::vector<RulerTick> ticks;
  if (bound <= 0 || !std::isfinite(zoomFactor) || !(zoomFactor > 0.0)) return ticks;
  const RulerScale scale = RulerScaleFor(zoomFactor, unit);
  if (!std::isfinite(scale.pix) || !(scale.pix > 0.0)) return ticks;
  for (std::int64_t i = 0; i < MostTicks; ++i) {
    const double pos = static_cast<double>(i) * scale.pix;
    RulerTick tick;
    tick.pos = static_cast<int>(std::trunc(pos));
    if (unit == RulerInches) {
      const double eighths = std::trunc(static_cast<double>(i) * scale.value * 0.125 * 1000.0) * 0.001;
      if (i % 8 == 0) {
        tick.length = 8;
        tick.label = generalNumberText(scale.value * static_cast<double>(i / 8));
      } else if (i % 2 == 0) {
        tick.length = 6;
        if (scale.pix >= 20.0) tick.label = generalNumberText(eighths);
      } else {
        tick.length = 4;
        if (scale.pix >= 35.0) tick.label = generalNumberText(eighths);
      }
    } else {
      const double part = static_cast<double>(i) * scale.value * 0.1;
      if (i % 10 == 0) {
        tick.length = 8;
        tick.label = generalNumberText(scale.value * static_cast<double>(i / 10));
      } else if (i % scale.div == 0) {
        tick.length = 6;
        if (scale.pix >= 10.0) tick.label = generalNumberText(part);
      } else {
        tick.length = 4;
        if (scale.pix >= 30.0) tick.label = generalNumberText(part);
      }
    }
    ticks.push_back(std::move(tick));
    if (ticks.back().pos >= bound) break;
  }
  return ticks;
}
