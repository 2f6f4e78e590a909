// The layout window's view, shown offscreen with 10 lines of 20 objects of 1,500 stitches each
// (a satin-like zig-zag over each object's 10 x 10 mm box), all on the view at zoom 4:
//   DrawLayout      the full drawing into the back bitmap and onto the view (target 16 ms)
//   DragStep        the outline of a 20-object line erased and drawn one step on (target 1 ms)
//   RulerRedraw     both rulers drawn again, as after the layout's top-left moved (target 1 ms)
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdint>
#include <memory>

#include "lan/lettering/ImageLayoutCanvas.h"
#include "lan/lettering/LayoutImageBox.h"
#include "lan/lettering/TfrmArranger.h"
#include "lan/lettering/model/LayoutStitchList.h"
#include "tests/lan/lettering/ArrangerProbe.h"
#include "tests/lan/lettering/model/LineTestSupport.h"

namespace {

constexpr int Lines = 10;
constexpr int ObjectsPerLine = 20;
constexpr int StitchesPerObject = 1500;

// A 100 x 100 object whose stitches zig-zag across its box in 15 passes of 100 stitches.
class SatinObject final : public StubObject {
 public:
  SatinObject() : StubObject(StubSizes{}) {
    StitchList& list = stitches();
    list.Append({StitchRecord::ColourChangeByte, 0x20});
    list.Append({0x80, 0x40});
    for (int pass = 0; pass < StitchesPerObject / 100; ++pass) {
      for (int pair = 0; pair < 50; ++pair) {
        LayoutStitches::AppendStitchSplit(list, 90, 2);
        LayoutStitches::AppendStitchSplit(list, -90, 0);
      }
      LayoutStitches::AppendJumpSplit(list, 0, -100);
    }
  }
  LayoutPoint Place(std::int32_t x, std::int32_t y, int mode) override {
    const LayoutPoint pen = StubObject::Place(x, y, mode);
    setStart({GetBox().left + 5, GetBox().top});
    return pen;
  }
  void UpdateBox(int mode) override {
    StubObject::UpdateBox(mode);
    setStart({GetBox().left + 5, GetBox().top});
  }
};

struct ShownLayout {
  ShownLayout() {
    window.resize(783, 596);
    window.show();
    QCoreApplication::processEvents();
    auto& lines = ArrangerProbe::lineList(window);
    lines = std::make_unique<LayoutLines>();
    for (int i = 0; i < Lines; ++i) {
      auto line = std::make_unique<TEmbLines>(window.Plugins(), 0, 0, 1100, 100 + 120 * i, 0, TDrawParameter{});
      for (int j = 0; j < ObjectsPerLine; ++j) line->InsertLoaded(std::make_unique<SatinObject>());
      lines->push_back(std::move(line));
    }
    LayoutViewState& view = ArrangerProbe::view(window);
    view.zoomFactor = 4.0;
    view.viewWindow = {0, 0, view.viewClientRect.right * 4, view.viewClientRect.bottom * 4};
  }
  TfrmArranger window;
};

void DrawLayout(benchmark::State& state) {
  ShownLayout layout;
  for (auto _ : state) {
    layout.window.DrawLayout();
    benchmark::DoNotOptimize(ArrangerProbe::backBitmap(layout.window).constBits());
  }
  state.counters["stitches"] = double(Lines) * ObjectsPerLine * StitchesPerObject;
}
BENCHMARK(DrawLayout)->Unit(benchmark::kMillisecond);

void DragStep(benchmark::State& state) {
  ShownLayout layout;
  TfrmArranger& window = layout.window;
  TEmbLines& line = *ArrangerProbe::lineList(window)->front();
  ArrangerProbe::currentLine(window) = &line;
  window.Redraw();
  ImageLayoutCanvas& canvas = *ArrangerProbe::viewCanvas(window);
  const LayoutViewState& view = ArrangerProbe::view(window);
  const LayoutPoint start{200, 40};
  LayoutPoint at = start;
  line.DrawDragOutline(canvas, view.zoomFactor, 1, 1, view.viewWindow, at, start, DragMove);
  for (auto _ : state) {
    line.DrawDragOutline(canvas, view.zoomFactor, 1, 1, view.viewWindow, at, start, DragMove);
    at = {start.x + (at.x - start.x + 1) % 100, start.y + (at.y - start.y + 1) % 100};
    line.DrawDragOutline(canvas, view.zoomFactor, 1, 1, view.viewWindow, at, start, DragMove);
    ArrangerProbe::pbxView(window)->update();
  }
}
BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);

void RulerRedraw(benchmark::State& state) {
  ShownLayout layout;
  for (auto _ : state) {
    layout.window.DrawXRuler();
    layout.window.DrawYRuler();
  }
}
BENCHMARK(RulerRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
