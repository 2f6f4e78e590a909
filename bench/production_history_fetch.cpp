// The detail window of a "VXA2" machine window fetching the machine's whole detailed history:
// 4096 records from a simulated machine over loopback TCP, one "%D" answer per request, then
// "END", the report text, schema and grid made and shown. The Detail button opens the window
// as the operator does; the benchmark presses "Detailed History" and measures the time until
// the grid shows the 4096 rows (target 3 s) and the longest time the event loop was held
// meanwhile (a zero-interval timer's longest gap; target 50 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "bench/BenchFolder.h"
#include "bench/EventLoopWait.h"
#include "common/protocol/Frames.h"
#include "common/services/DataFolder.h"
#include "common/widgets/ProductionTableModel.h"
#include "lan/link/LanServer.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineList.h"
#include "lan/link/forms/MachineWindowParts.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/production/Tdetail3.h"
#include "lan/ui/ProgramValues.h"
#include "lan/wiring/ListedDetailParts.h"
#include "tools/simulator/SimulatedHistories.h"
#include "tools/simulator/SimulatedMachine.h"
#include "tools/simulator/SimulatedProductionDetail.h"

namespace {

constexpr int Records = 4096;

void DetailedHistoryFetchedAndShown(benchmark::State& state) {
  const std::filesystem::path folder = makeBenchFolder();
  if (folder.empty()) return state.SkipWithError("no temporary folder");
  const QString base = QString::fromStdString(folder.string());
  if (!DataFolder::set(base + QStringLiteral("/data"))) return state.SkipWithError("no data folder");
  programValues().childMode = 1;
  QFile hosts(base + QStringLiteral("/machines.hosts"));
  if (!hosts.open(QIODevice::WriteOnly)) return state.SkipWithError("no machine list");
  hosts.write("127.0.0.2        EMB-01\n");
  hosts.close();
  MachineList names(hosts.fileName(), base + QStringLiteral("/no-hosts"));
  LanServer server(&names);
  if (!server.open(0)) return state.SkipWithError("no server port");

  SimulatedMachine machine;
  machine.profile().typeCode = 8;  // "VXA2"
  machine.setStateReply("DSN", 0);
  new SimulatedProductionDetail(&machine);
  auto* histories = new SimulatedHistories(&machine);
  histories->setGeneratedRecords(Records);
  MachineLink* link = nullptr;
  QObject::connect(&server, &LanServer::machineConnected, [&link](MachineLink* connected) { link = connected; });
  machine.connectToServer(QHostAddress::LocalHost, server.port(), QHostAddress(QStringLiteral("127.0.0.2")));
  if (!runUntil([&] { return link != nullptr; }, 5000)) return state.SkipWithError("the machine did not connect");
  TMDIChild window(link);
  link->send(ByteView(CommandTemplate::MachineStatusRequest));
  if (!runUntil([&] { return window.lblMacType->text() == QStringLiteral("VXA2"); }, 5000))
    return state.SkipWithError("no machine status");
  machineWindowParts().productionDetail = [](TMDIChild* owner, bool detailed) -> ProductionDetailReceiver* {
    return detailed ? openListedDetail(owner) : nullptr;
  };

  double worstGap = 0;
  double worstSeconds = 0;
  QString failure;
  for (auto _ : state) {
    // Acts once the modal window is up (the machine window's state wait runs first).
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* detail = qobject_cast<Tdetail3*>(QApplication::activeModalWidget());
      if (!detail || !detail->isVisible()) return;
      poll.stop();
      if (!runUntil([&] { return detail->grid().rowCount() > 0; }, 5000)) {
        failure = QStringLiteral("no simple history");
        detail->reject();
        return;
      }
      LoopGapMeter gap;
      QElapsedTimer clock;
      clock.start();
      gap.start();
      detail->findChild<QToolButton*>(QStringLiteral("spdDetailReport"))->click();
      const bool shown = runUntil([&] { return detail->grid().rowCount() == Records; }, 20000);
      gap.stop();
      worstSeconds = std::max(worstSeconds, clock.elapsed() / 1000.0);
      worstGap = std::max(worstGap, static_cast<double>(gap.longestMilliseconds()));
      if (!shown) failure = QStringLiteral("the history was not shown whole");
      detail->reject();
    });
    poll.start();
    window.sbDetailClick();
    if (!failure.isEmpty()) break;
  }
  machineWindowParts().productionDetail = nullptr;
  if (!failure.isEmpty()) return state.SkipWithError(failure.toStdString().c_str());
  state.counters["records"] = Records;
  state.counters["fetch_and_show_s"] = worstSeconds;
  state.counters["longest_gap_ms"] = worstGap;
}
BENCHMARK(DetailedHistoryFetchedAndShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
