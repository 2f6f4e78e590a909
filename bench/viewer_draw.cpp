// A design of a million stitches redrawn at the viewer's default size (792 x 609 paint box, a
// back buffer three times that each way), fitted as a read fits it: the plain drawing, the
// drawing with angle and scale, the needle-down points alone, and the whole widget repaint
// (fill, walk, copy of the middle, cross).
//
// The two redraws run in turns, within each iteration, with the plainest line drawer
// (tests/support/ReferenceLineDrawer.h: every pixel stepped and checked, lines handed over in
// batches) drawing the same walk into a second buffer:
//   ref ms   the plain drawer's time for the same redraw
//   x ref    how many times faster the viewer's drawer is
//   best ms  the fastest redraw of the run (on a loaded machine the mean mostly tells the load)
// Before the timings the two buffers are compared pixel for pixel, for these walks and a table
// of others (zoomed in and out, moved, turned, mirrored, partly outside); a difference is
// printed and the program ends with status 1.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/pictures_designs.h"
#include "common/formats/DesignDrawing.h"
#include "common/formats/DesignViewState.h"
#include "common/formats/ThumbnailGeometry.h"
#include "common/widgets/DesignView.h"
#include "tests/support/ReferenceLineDrawer.h"

namespace {

constexpr int ViewWidth = 792;
constexpr int ViewHeight = 609;

const StitchList& millionStitches() {
  static const StitchList list = benchmarkDesign(1'000'000, 7);
  return list;
}

DesignExtent extentOf(const StitchList& list) {
  ThumbnailGeometry geometry;
  MeasureDesign(list.Records(), geometry);
  return {geometry.width, geometry.height, geometry.maxX, geometry.maxY, geometry.minX, geometry.minY};
}

struct BackBuffer {
  BackBuffer() : image(3 * ViewWidth, 3 * ViewHeight, QImage::Format_RGB32) {
    surface.pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    surface.width = image.width();
    surface.height = image.height();
    surface.pixelsPerLine = image.bytesPerLine() / 4;
  }
  QImage image;
  PixelSurface surface;
};

DesignWalk fittedWalk() {
  DesignViewState state;
  state.Fit(ViewWidth, ViewHeight, extentOf(millionStitches()));
  DesignWalk walk;
  walk.originX = state.OriginX();
  walk.originY = state.OriginY();
  walk.mapping = {double(ViewWidth), double(ViewHeight), state.Zoom(), 1};
  return walk;
}

void report(benchmark::State& state, const BackBuffer& buffer) {
  state.counters["records"] = static_cast<double>(millionStitches().Count());
  state.counters["backBufferMiB"] = static_cast<double>(buffer.image.sizeInBytes()) / (1024.0 * 1024.0);
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Fill with the cloth colour and draw the lines: what a redraw does before the copy; in turns
// with the plain drawer.
void redraw(benchmark::State& state, const DesignWalk& walk) {
  BackBuffer buffer, reference;
  double ours = 0, plain = 0, best = 1e9;
  for (auto _ : state) {
    auto start = Clock::now();
    reference.image.fill(0xFFFFFFFFu);
    ReferenceLineDrawer drawer(reference.surface);
    benchmark::DoNotOptimize(WalkDesignLines(millionStitches().Records(), walk, drawer));
    plain += secondsSince(start);
    start = Clock::now();
    buffer.image.fill(0xFFFFFFFFu);
    SurfaceRasteriser rasteriser(buffer.surface);
    benchmark::DoNotOptimize(WalkDesignLines(millionStitches().Records(), walk, rasteriser));
    const double took = secondsSince(start);
    ours += took;
    best = std::min(best, took);
    state.SetIterationTime(took);
  }
  report(state, buffer);
  state.counters["ref ms"] = 1000.0 * plain / static_cast<double>(state.iterations());
  state.counters["x ref"] = plain / ours;
  state.counters["best ms"] = 1000.0 * best;
}

DesignWalk angleAndScale() {
  DesignWalk walk = fittedWalk();
  walk.adjustment = DrawAdjustment{120, 80, 30, 0};
  return walk;
}

void RedrawPlain(benchmark::State& state) { redraw(state, fittedWalk()); }
BENCHMARK(RedrawPlain)->Unit(benchmark::kMillisecond)->UseManualTime();

void RedrawAngleAndScale(benchmark::State& state) { redraw(state, angleAndScale()); }
BENCHMARK(RedrawAngleAndScale)->Unit(benchmark::kMillisecond)->UseManualTime();

// The needle-down pass alone, over a drawn picture, 1 pixel and 3 x 3.
void NeedlePoints(benchmark::State& state) {
  BackBuffer buffer;
  const DesignWalk walk = fittedWalk();
  buffer.image.fill(0xFFFFFFFFu);
  for (auto _ : state) {
    SurfaceRasteriser rasteriser(buffer.surface, state.range(0) != 0);
    WalkNeedlePoints(millionStitches().Records(), walk, rasteriser);
    benchmark::ClobberMemory();
  }
  report(state, buffer);
}
BENCHMARK(NeedlePoints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The widget's whole repaint: a new pass into its back buffer, the copy and the cross.
void ViewRepaint(benchmark::State& state) {
  DesignView view;
  view.resize(ViewWidth, ViewHeight);
  view.SetDesign(&millionStitches(), nullptr);
  view.FitToDesign(extentOf(millionStitches()));
  QImage target(ViewWidth, ViewHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    view.Redraw();
    QPainter painter(&target);
    view.render(&painter);
  }
  state.counters["records"] = static_cast<double>(millionStitches().Count());
  state.counters["backBufferMiB"] = static_cast<double>(view.BackBufferBytes()) / (1024.0 * 1024.0);
  state.counters["passes"] = view.WalkCount();
}
BENCHMARK(ViewRepaint)->Unit(benchmark::kMillisecond);

// The walks whose pictures are compared before the timings: the two timed ones, and the view
// zoomed in far and out far, moved, turned, mirrored, with needle-down points.
struct Compared {
  const char* name;
  DesignWalk walk;
  bool points;
  bool bigDots;
};

std::vector<Compared> comparedWalks() {
  std::vector<Compared> cases;
  cases.push_back({"plain", fittedWalk(), false, false});
  cases.push_back({"angle and scale", angleAndScale(), false, false});
  DesignWalk in = fittedWalk();
  in.mapping.multiply *= 7.3;
  cases.push_back({"zoomed in", in, false, false});
  DesignWalk far = fittedWalk();
  far.mapping.multiply *= 400.0;
  far.originX -= 900;
  cases.push_back({"zoomed in far, moved", far, false, false});
  DesignWalk out = fittedWalk();
  out.mapping.multiply *= 0.05;
  cases.push_back({"zoomed out", out, true, true});
  DesignWalk moved = fittedWalk();
  moved.originX += 1700;
  moved.originY -= 2300;
  cases.push_back({"partly outside", moved, true, false});
  for (int conversion = 1; conversion < 8; ++conversion) {
    DesignWalk turned = fittedWalk();
    turned.adjustment = DrawAdjustment{93 + conversion * 7, 131 - conversion * 5, 17 * conversion - 60, conversion};
    cases.push_back({"turned and mirrored", turned, conversion % 2 == 0, conversion == 4});
  }
  return cases;
}

// Draws every compared walk both ways; prints and counts the ones that differ.
int differingPictures() {
  int differing = 0;
  BackBuffer ours, plain;
  for (const Compared& c : comparedWalks()) {
    ours.image.fill(0xFFFFFFFFu);
    plain.image.fill(0xFFFFFFFFu);
    SurfaceRasteriser rasteriser(ours.surface, c.bigDots);
    ReferenceLineDrawer drawer(plain.surface, c.bigDots);
    WalkDesignLines(millionStitches().Records(), c.walk, rasteriser);
    WalkDesignLines(millionStitches().Records(), c.walk, drawer);
    if (c.points) {
      WalkNeedlePoints(millionStitches().Records(), c.walk, rasteriser);
      WalkNeedlePoints(millionStitches().Records(), c.walk, drawer);
    }
    if (ours.image == plain.image) {
      std::printf("pixels identical: %s\n", c.name);
      continue;
    }
    ++differing;
    long long count = 0;
    for (int y = 0; y < ours.image.height(); ++y)
      for (int x = 0; x < ours.image.width(); ++x) count += ours.image.pixel(x, y) != plain.image.pixel(x, y) ? 1 : 0;
    std::printf("*** PIXELS DIFFER: %s: %lld of %lld pixels ***\n", c.name, count,
                static_cast<long long>(ours.image.width()) * ours.image.height());
  }
  std::fflush(stdout);
  return differing;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (differingPictures() != 0) {
    std::printf("*** the viewer's drawing differs from the plain line drawer ***\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
