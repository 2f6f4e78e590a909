// The order feed reaching simulated machines over loopback TCP: the ready wait on the machine's
// own link, the sidecar first with the order in it, and the next order after the progress report.

#include <QTimer>

#include <filesystem>
#include <string>

#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/production/ProductionControl.h"
#include "lan/wiring/ProductionControlParts.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/lan/link/transfer/TransferLoopback.h"

namespace fs = std::filesystem;

namespace {

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

bool isDesignBlock(const QByteArray& frame) { return frame.size() > 8 && frame[3] == 'M' && frame.mid(6, 3) == "PPS"; }
bool isStateRequest(const QByteArray& frame) { return frame.size() > 8 && frame[3] == 'R' && frame.mid(6, 2) == "RJ"; }

class OrderFeedLoopback : public TransferLoopback {
 protected:
  LanOrderMachines machinesFor(Machine& machine) {
    QPointer<MachineLink> link = machine.link;
    return LanOrderMachines([link](const QString& name) -> MachineLink* {
      return link && link->displayName() == name ? link.data() : nullptr;
    }, {}, timers.factory());
  }

  // Runs `wait` while the test plays the clock: once the machine has the state request and the
  // link has taken the machine's answer (`answered`; none: the machine gives none), the wait's
  // timer fires unless the wait has ended by itself.
  bool runWithClock(Machine& machine, const std::function<bool()>& wait, bool& firedTimer,
                    const std::function<void()>& onAsked = {}, const std::function<bool()>& answered = {}) {
    const auto before = machine.simulator->received().size();
    firedTimer = false;
    QTimer::singleShot(0, [&] {
      waitUntil([&] {
        const auto& received = machine.simulator->received();
        for (auto i = before; i < received.size(); ++i)
          if (isStateRequest(received[i])) return true;
        return false;
      });
      if (onAsked) onAsked();
      if (answered) {
        EXPECT_TRUE(waitUntil(answered)) << "the machine's answer never reached its link";
      }
      if (timers.armed()) {
        firedTimer = true;
        timers.fire();
      }
    });
    const bool result = wait();
    // The ended wait goes now: its timer must not disarm the next wait's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
  }

  FakeTimers timers;
};

TEST_F(OrderFeedLoopback, ReadyWaitsEndAsEachFeedAsks) {
  struct Case {
    const char* what;
    OrderFeedKind feed;
    const char* reply;  // state frame answering "RJ"; "" none
    bool ready;
    bool endedByItsTimer;
    int limit;
    int stateSet = -1;  // a state the link takes once the machine was asked (no frame gives 64)
  };
  const std::vector<Case> cases = {
      {"main: ready", OrderFeedKind::Main, "DSN", true, false, 5000},
      {"main: no answer, 5 s", OrderFeedKind::Main, "", false, true, 5000},
      {"main: menu is not ready, waits on", OrderFeedKind::Main, "DSM", false, true, 5000},
      {"window: ready", OrderFeedKind::Window, "DSN", true, false, 4000},
      {"window: menu ends the wait at once", OrderFeedKind::Window, "DSM", false, false, 4000},
      {"window: no answer, 4 s", OrderFeedKind::Window, "", false, true, 4000},
      {"window: 64 ends the wait at once", OrderFeedKind::Window, "", false, false, 4000, 64},
      {"main: 64 is not ready, waits on", OrderFeedKind::Main, "", false, true, 5000, 64},
  };
  Machine& machine = connectMachine();
  LanOrderMachines machines = machinesFor(machine);
  const std::string name = machine.link->displayName().toStdString();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    timers.state->starts.clear();
    machine.simulator->setStateReply(c.reply, *c.reply ? 0 : -1);
    bool fired = false;
    const auto setState = [&] {
      if (c.stateSet >= 0) machine.link->setMachineState(c.stateSet);
    };
    // The wait set the state to busy (68); the machine's answer changes it.
    const auto answered = [&] { return machine.link->machineState() != 68; };
    const bool ready = runWithClock(machine, [&] { return machines.MakeReady(name, c.feed); }, fired, setState,
                                    *c.reply ? std::function<bool()>(answered) : std::function<bool()>());
    EXPECT_EQ(ready, c.ready);
    EXPECT_EQ(fired, c.endedByItsTimer);
    ASSERT_FALSE(timers.state->starts.empty());
    EXPECT_EQ(timers.state->starts.front(), c.limit);
  }
  // Another machine's name, or none connected: not ready, nothing asked.
  const auto before = machine.simulator->received().size();
  EXPECT_FALSE(machines.MakeReady("OTHER", OrderFeedKind::Main));
  EXPECT_EQ(machine.simulator->received().size(), before);
}

TEST_F(OrderFeedLoopback, OrdersFollowOneAnotherWithTheirSidecarFirst) {
  Machine& machine = connectMachine();
  machine.simulator->setStateReply("DSN", 0);
  LanOrderMachines machines = machinesFor(machine);
  const QString caption = machine.link->displayName();
  const std::string name = caption.toStdString();

  const fs::path root = folder / "Production";
  fs::create_directories(root / "Orders");
  fs::create_directories(root / "DesignData");
  fs::create_directories(folder / "designs");
  const std::string design = patterned(2 * 3072 + 10);
  writeBytes(folder / "designs" / "rose.tap", design);
  DesignDataRecord record;
  record.designNo = "ROSE";
  record.designPath = (folder / "designs" / "rose.tap").string();
  record.colorCount = 2;
  record.threadNo[0] = 11;
  record.threadNo[1] = 12;
  writeBytes(root / "DesignData" / "ROSE.dat", text(record.write()));
  for (std::uint32_t seq : {1u, 2u}) {
    OrderInformation order;
    order.machineName = name;
    order.sequenceNo = seq;
    order.orderNo = "A" + std::to_string(seq);
    order.designNo = "ROSE";
    order.quantity = 3;
    char file[64];
    std::snprintf(file, sizeof file, "%s_%06u.dat", name.c_str(), seq);
    writeBytes(root / "Orders" / file, text(order.write()));
  }
  const fs::path first = root / "Orders" / (name + "_000001.dat");
  const fs::path second = root / "Orders" / (name + "_000002.dat");

  ProductionControl::Host host;
  host.isOn = [] { return true; };
  host.folder = [&] { return QString::fromStdString(root.string()); };
  host.machines = &machines;
  ProductionControl control(host);
  ProductionControl::setInstance(&control);
  FakeTimers orderTimer;
  control.AttachWindow(caption, std::make_unique<FakeTimers::Timer>(orderTimer.state));

  control.StartOrderTimer(caption);
  orderTimer.fire();
  ASSERT_TRUE(waitUntil([&] { return machine.receiver->designsCompleted() == 1; }));
  // The machine's answer to the last block reaches the program after the machine has the
  // block: the send has ended once the program has taken it.
  ASSERT_TRUE(waitUntil([&] { return !DesignTransfer::of(machine.link)->isRunning(); }));
  // "RJ" went before the sidecar block, which carries the order and the design's threads.
  const QByteArray& sidecar = machine.receiver->sidecar();
  ASSERT_EQ(sidecar.size(), 3072);
  EXPECT_EQ(sidecar.mid(240, 8), QByteArray("@PRODUCT"));
  EXPECT_EQ(sidecar.mid(640, 16).left(name.size()), QByteArray::fromStdString(name));
  EXPECT_EQ(static_cast<std::uint8_t>(sidecar[640 + 16]), 1);  // sequenceNo 1
  EXPECT_EQ(static_cast<std::uint8_t>(sidecar[2048]), 11);
  EXPECT_EQ(static_cast<std::uint8_t>(sidecar[2050]), 12);
  EXPECT_TRUE(fs::exists(folder / "designs" / "rose.zv1"));
  {
    const auto& received = machine.simulator->received();
    int request = -1;
    int firstBlock = -1;
    for (int i = 0; i < received.size(); ++i) {
      if (isStateRequest(received[i])) request = i;
      if (firstBlock < 0 && isDesignBlock(received[i])) firstBlock = i;
    }
    EXPECT_GE(request, 0);
    EXPECT_LT(request, firstBlock);
  }
  const std::string marked = readBytes(first);
  EXPECT_EQ(OrderInformation::read(Bytes(marked.begin(), marked.end())).dispatched, 1);
  EXPECT_FALSE(orderTimer.armed());

  // The machine reports the order done: the next order follows on the next tick.
  OrderInformation report = OrderInformation::read(Bytes(marked.begin(), marked.end()));
  report.doneCount = 3;
  control.StoreOrderProgress(caption, report.write());
  control.StartOrderTimer(caption);
  orderTimer.fire();
  ASSERT_TRUE(waitUntil([&] { return machine.receiver->designsCompleted() == 2; }));
  ASSERT_TRUE(waitUntil([&] { return !DesignTransfer::of(machine.link)->isRunning(); }));
  EXPECT_FALSE(fs::exists(first));
  const std::string next = readBytes(second);
  EXPECT_EQ(OrderInformation::read(Bytes(next.begin(), next.end())).dispatched, 1);
  EXPECT_EQ(static_cast<std::uint8_t>(machine.receiver->sidecar()[640 + 16]), 2);

  // A send the machine breaks off gives the order back.
  report = OrderInformation::read(Bytes(next.begin(), next.end()));
  writeBytes(first, text([&] {
               OrderInformation third = report;
               third.sequenceNo = 1;
               third.orderNo = "A3";
               third.dispatched = 0;
               return third.write();
             }()));
  report.doneCount = 3;
  control.StoreOrderProgress(caption, report.write());
  machine.receiver->setRefuseAtBlock(1);
  control.StartOrderTimer(caption);
  orderTimer.fire();
  ASSERT_TRUE(waitUntil([&] {
    const std::string now = readBytes(first);
    return !DesignTransfer::of(machine.link)->isRunning() &&
           OrderInformation::read(Bytes(now.begin(), now.end())).dispatched == 0 && machine.receiver->blocksReceived() > 0;
  }));
  ProductionControl::setInstance(nullptr);
}

}  // namespace
