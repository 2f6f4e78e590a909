// Production control's order feed:
//   MainFeedPass         one pass of the main feed over 20 machines with 50 order files each:
//                        every file read, the next order marked, its design record read, the
//                        machine asked (it answers at once, so no wait is measured) and the
//                        order sent or, when the machine is not ready, given back (target 20 ms
//                        or less); also the pass that finds every machine's order out already;
//   TwoHundredMachines   200 simulated machines over loopback, 3 orders each, every machine's
//                        own feed on a 1 ms timer, the machine reporting each order done when
//                        its design has arrived: every order received exactly once, by its own
//                        machine, in sequence order (reports the seconds).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/EventLoopWait.h"
#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/link/LanServer.h"
#include "lan/link/MachineLink.h"
#include "lan/link/MachineList.h"
#include "lan/link/transfer/DesignTransfer.h"
#include "lan/production/ProductionControl.h"
#include "lan/production/model/OrderFeed.h"
#include "lan/wiring/ProductionControlParts.h"
#include "tools/simulator/SimulatedDesignReceiver.h"
#include "tools/simulator/SimulatedMachine.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string orderFileName(const std::string& machine, std::uint32_t seq) {
  char name[64];
  std::snprintf(name, sizeof name, "%s_%06u.dat", machine.c_str(), seq);
  return name;
}

// A production folder with one design and its record.
fs::path makeProductionFolder(const fs::path& top) {
  const fs::path root = top / "Production";
  fs::create_directories(root / "Orders");
  fs::create_directories(root / "DesignData");
  fs::create_directories(root / "MachineInfo");
  Bytes design(4000);
  for (std::size_t i = 0; i < design.size(); ++i) design[i] = static_cast<std::uint8_t>(i * 7 + 1);
  writeFile(top / "rose.tap", design);
  DesignDataRecord record;
  record.designNo = "ROSE";
  record.designPath = (top / "rose.tap").string();
  record.colorCount = 1;
  writeFile(root / "DesignData" / "ROSE.dat", record.write());
  return root;
}

void writeOrder(const fs::path& root, const std::string& machine, std::uint32_t seq, std::uint16_t quantity,
                bool dispatched = false) {
  OrderInformation order;
  order.machineName = machine;
  order.sequenceNo = seq;
  order.orderNo = machine + "-" + std::to_string(seq);
  order.designNo = "ROSE";
  order.quantity = quantity;
  order.dispatched = dispatched ? 1 : 0;
  writeFile(root / "Orders" / orderFileName(machine, seq), order.write());
}

// Machines that answer at once: not ready, or ready and taking the design.
class AnsweringMachines : public OrderMachines {
 public:
  bool ready = false;
  bool MakeReady(const std::string&, OrderFeedKind) override { return ready; }
  bool SendProductionDesign(const std::string&, const fs::path&, const OrderInformation&,
                            const DesignDataRecord&) override {
    return ready;
  }
};

void MainFeedPass(benchmark::State& state) {
  const bool blocked = state.range(0) == 1;
  const fs::path top = makeBenchFolder();
  if (top.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path root = makeProductionFolder(top);
  std::vector<std::string> table;
  for (int m = 0; m < 20; ++m) {
    const std::string name = "EMB" + std::to_string(m);
    table.push_back(name);
    MachineInfoRecord machine;
    machine.machineName = name;
    writeFile(root / "MachineInfo" / ("MacInfo_" + name + ".dat"), machine.write());
    for (std::uint32_t seq = 1; seq <= 50; ++seq) writeOrder(root, name, seq, 10, blocked && seq == 1);
  }
  AnsweringMachines machines;
  machines.ready = state.range(0) == 2;
  OrderFeed feed(machines, OrderFeedTiming{});
  const ProductionFolder folder(root);
  int asked = 0;
  int sent = 0;
  for (auto _ : state) {
    feed.setMachineTable(table);
    const auto outcomes = feed.DispatchProductionOrders(folder);
    for (const auto& outcome : outcomes) {
      asked += outcome.second == FeedOutcome::NotReady || outcome.second == FeedOutcome::Sent;
      sent += outcome.second == FeedOutcome::Sent;
    }
    if (machines.ready) {
      // The sent orders wait again for the next pass (not timed).
      state.PauseTiming();
      for (const std::string& name : table) writeOrder(root, name, 1, 10);
      state.ResumeTiming();
    }
  }
  state.counters["machines_asked_per_pass"] = static_cast<double>(asked) / static_cast<double>(state.iterations());
  state.counters["sent_per_pass"] = static_cast<double>(sent) / static_cast<double>(state.iterations());
  std::error_code ignored;
  fs::remove_all(top, ignored);
}
// 0: every machine's next order is waiting and the machine is not ready (marked, asked, given
// back); 1: every machine's next order is out already (read only); 2: every machine takes its
// next order (marked, asked, sent).
BENCHMARK(MainFeedPass)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A window feed's timer, shortened to 1 ms for the run.
class ShortTimer : public WaitTimer {
 public:
  ShortTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (fired_) fired_();
    });
  }
  void start(std::chrono::milliseconds, std::function<void()> fired) override {
    fired_ = std::move(fired);
    timer_.start(1);
  }
  void stop() override { timer_.stop(); }

 private:
  QTimer timer_;
  std::function<void()> fired_;
};

struct Fed {
  SimulatedMachine* machine = nullptr;
  SimulatedDesignReceiver* receiver = nullptr;
  MachineLink* link = nullptr;
  QString caption;
  std::vector<int> sequence;  // order numbers received, in order
  bool wrongMachine = false;
};

void TwoHundredMachines(benchmark::State& state) {
  constexpr int Machines = 200;
  constexpr int Orders = 3;
  for (auto _ : state) {
    const fs::path top = makeBenchFolder();
    if (top.empty()) {
      state.SkipWithError("no temporary folder");
      return;
    }
    const fs::path root = makeProductionFolder(top);
    writeFile(top / "machines.hosts", {});
    MachineList names(QString::fromStdString((top / "machines.hosts").string()),
                      QString::fromStdString((top / "no-hosts").string()));
    LanServer server(&names);
    if (!server.open(0)) {
      state.SkipWithError("no server");
      return;
    }
    std::deque<Fed> fed;
    std::map<QString, Fed*> byCaption;
    for (int i = 0; i < Machines; ++i) {
      Fed f;
      f.machine = new SimulatedMachine;
      f.machine->setStateReply("DSN", 0);
      f.receiver = new SimulatedDesignReceiver(f.machine);
      const QHostAddress address(QStringLiteral("127.0.%1.%2").arg(2 + i / 200).arg(i % 200 + 2));
      f.machine->connectToServer(QHostAddress(QHostAddress::LocalHost), server.port(), address);
      runUntil([&] { return server.linkFor(address) != nullptr; }, 10000);
      f.link = server.linkFor(address);
      if (!f.link) {
        state.SkipWithError("a machine did not connect");
        return;
      }
      MachineLink* link = f.link;
      QObject::connect(link, &MachineLink::frameReceived, link, [link](const QByteArray& frame) {
        if (frameViewOf(frame).is('M', "PPR")) DesignTransfer::of(link)->onAcknowledge(frame);
      });
      f.caption = link->displayName();
      for (int seq = Orders; seq >= 1; --seq) writeOrder(root, f.caption.toStdString(), static_cast<std::uint32_t>(seq), 1);
      fed.push_back(f);
      byCaption[fed.back().caption] = &fed.back();
    }

    LanOrderMachines machines([&](const QString& name) -> MachineLink* {
      const auto found = byCaption.find(name);
      return found == byCaption.end() ? nullptr : found->second->link;
    });
    ProductionControl::Host host;
    host.isOn = [] { return true; };
    host.folder = [&] { return QString::fromStdString(root.string()); };
    host.machines = &machines;
    ProductionControl control(host);
    ProductionControl::setInstance(&control);
    int received = 0;
    for (Fed& f : fed) {
      control.AttachWindow(f.caption, std::make_unique<ShortTimer>());
      Fed* self = &f;
      // The machine reports each order done once its design is in.
      QObject::connect(f.receiver, &SimulatedDesignReceiver::designReceived, f.receiver, [&, self] {
        const QByteArray& sidecar = self->receiver->sidecar();
        const OrderInformation order = OrderInformation::read(
            ByteView(reinterpret_cast<const std::uint8_t*>(sidecar.constData()) + 640, 128));
        self->sequence.push_back(static_cast<int>(order.sequenceNo));
        if (QString::fromStdString(order.machineName) != self->caption) self->wrongMachine = true;
        ++received;
        OrderInformation report = order;
        report.quantity = 1;
        report.doneCount = 1;
        // The report carries the whole record; only its progress fields are taken.
        QTimer::singleShot(0, &control, [&control, self, report] {
          control.StoreOrderProgress(self->caption, report.write());
          control.StartOrderTimer(self->caption);
        });
      });
    }

    QElapsedTimer clock;
    clock.start();
    for (Fed& f : fed) control.StartOrderTimer(f.caption);
    const bool done = runUntil([&] { return received >= Machines * Orders; }, 600000, 5);
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    // A little longer: nothing more may arrive.
    runUntil([] { return false; }, 500, 5);

    bool inOrder = done && received == Machines * Orders;
    for (const Fed& f : fed) inOrder = inOrder && !f.wrongMachine && f.sequence == std::vector<int>{1, 2, 3};
    state.counters["seconds"] = seconds;
    state.counters["designs_received"] = received;
    state.counters["each_once_in_order"] = inOrder ? 1 : 0;
    ProductionControl::setInstance(nullptr);
    for (Fed& f : fed) delete f.machine;
    server.close();
    runUntil([&] { return server.connectionCount() == 0; }, 5000);
    std::error_code ignored;
    fs::remove_all(top, ignored);
  }
}
BENCHMARK(TwoHundredMachines)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
