// A design of a million stitches redrawn at the viewer's default size (792 x 609 paint box, a
// back buffer three times that each way), fitted as a read fits it: the plain drawing, the
// drawing with angle and scale, the needle-down points alone, and the whole widget repaint
// (fill, walk, copy of the middle, cross).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "bench/pictures_designs.h"
#include "common/formats/DesignDrawing.h"
#include "common/formats/DesignViewState.h"
#include "common/formats/ThumbnailGeometry.h"
#include "common/widgets/DesignView.h"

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

// Fill with the cloth colour and draw the lines: what a redraw does before the copy.
void RedrawPlain(benchmark::State& state) {
  BackBuffer buffer;
  const DesignWalk walk = fittedWalk();
  for (auto _ : state) {
    buffer.image.fill(0xFFFFFFFFu);
    SurfaceRasteriser rasteriser(buffer.surface);
    benchmark::DoNotOptimize(WalkDesignLines(millionStitches().Records(), walk, rasteriser));
  }
  report(state, buffer);
}
BENCHMARK(RedrawPlain)->Unit(benchmark::kMillisecond);

void RedrawAngleAndScale(benchmark::State& state) {
  BackBuffer buffer;
  DesignWalk walk = fittedWalk();
  walk.adjustment = DrawAdjustment{120, 80, 30, 0};
  for (auto _ : state) {
    buffer.image.fill(0xFFFFFFFFu);
    SurfaceRasteriser rasteriser(buffer.surface);
    benchmark::DoNotOptimize(WalkDesignLines(millionStitches().Records(), walk, rasteriser));
  }
  report(state, buffer);
}
BENCHMARK(RedrawAngleAndScale)->Unit(benchmark::kMillisecond);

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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
