// A pattern of a million stitches in zorvolink's pattern window, sized for a 1280 x 800 main
// window client area and fitted as an open fits it: the window's whole repaint (fill, walk,
// copy of the middle, cross and pointer mark), and one wheel notch's stretched preview.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWheelEvent>

#include <memory>

#include "bench/BenchPatternHost.h"
#include "bench/pictures_designs.h"
#include "common/widgets/DesignView.h"
#include "serial/patterns/TViewForm.h"

namespace {

constexpr int ClientWidth = 1280;
constexpr int ClientHeight = 800;

std::unique_ptr<PatternDocument> millionStitchPattern() {
  auto document = std::make_unique<PatternDocument>();
  document->Data().designPath = "million.tap";
  document->Data().stitches = benchmarkDesign(1'000'000, 7);
  document->Data().designOpen = true;
  document->SetUpAfterOpen();
  return document;
}

struct Window {
  Window() : form(host, millionStitchPattern()) {
    form.FitWindowToPattern(QSize(ClientWidth, ClientHeight));
    form.FitZoomAndCenter();
    form.View()->SetWheelGateScheduler([](std::function<void()>) {});
  }
  BenchPatternHost host;
  zorvolink::TViewForm form;
};

void PatternWindowRedraw(benchmark::State& state) {
  Window window;
  DesignView& view = *window.form.View();
  QImage target(view.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    view.Redraw();
    QPainter painter(&target);
    view.render(&painter);
  }
  state.counters["records"] = static_cast<double>(window.form.Data().stitches.Count());
  state.counters["viewWidth"] = view.width();
  state.counters["viewHeight"] = view.height();
  state.counters["backBufferMiB"] = static_cast<double>(view.BackBufferBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(PatternWindowRedraw)->Unit(benchmark::kMillisecond);

// One notch (in and out by turns, so the zoom stays near the fit) and the preview shown.
void WheelPreview(benchmark::State& state) {
  Window window;
  DesignView& view = *window.form.View();
  QImage target(view.size(), QImage::Format_RGB32);
  {
    QPainter painter(&target);
    view.render(&painter);  // the drawing the previews stretch
  }
  int notch = 120;
  for (auto _ : state) {
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
    QPainter painter(&target);
    view.render(&painter);
    notch = -notch;
  }
  state.counters["walks"] = view.WalkCount();
}
BENCHMARK(WheelPreview)->Unit(benchmark::kMillisecond);

}  // namespace
