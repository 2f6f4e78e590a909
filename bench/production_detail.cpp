// The production detail window of the other machine types:
//   HeadChartRedrawn  the window holding a reply of 32 heads, its "Graph" button pressed and both
//                     charts painted into an image, as the operator sees them (target 50 ms).
#include <benchmark/benchmark.h>

#include <QChartView>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

#include "common/protocol/FrameView.h"
#include "lan/production/Tdetail2.h"
#include "tools/simulator/MachineFrames.h"

namespace {

// Timers that never fire: the window stays as it is while it is measured.
class StillTimer final : public WaitTimer {
 public:
  void start(std::chrono::milliseconds, std::function<void()>) override {}
  void stop() override {}
};

void HeadChartRedrawn(benchmark::State& state) {
  QTemporaryDir dir;
  Tdetail2::Host host;
  host.folder = dir.path().toStdString();
  host.timers = [] { return std::make_unique<StillTimer>(); };
  Tdetail2 window(std::move(host));
  window.SetMachineName(QStringLiteral("HALL-1"));
  MachineFrames::ProductionData data;
  data.headCount = 32;
  for (int i = 0; i < 32; ++i) {
    data.production.push_back(static_cast<std::uint16_t>(480 + 7 * i));
    data.threadBreaks.push_back(static_cast<std::uint16_t>(i % 5));
  }
  data.stillMinutes = 30;
  data.totalMinutes = 600;
  const Bytes reply = MachineFrames::productionReply(data);
  window.StoreProductionReply(FrameView(ByteView(reply)));
  window.show();
  QImage image(window.Chart1->size().expandedTo(QSize(300, 300)), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    window.spdGraphClick();
    image.fill(Qt::white);
    QPainter painter(&image);
    window.Chart1->render(&painter);
    window.Chart2->render(&painter);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["heads"] = 32;
}
BENCHMARK(HeadChartRedrawn)->Unit(benchmark::kMillisecond);

}  // namespace
