// The program's production control: the switch, the window feeds' timers, handlers that do not
// re-enter, and the retries running the event loop, on timers and a clock the test drives.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/services/EventLoopWait.h"
#include "lan/production/ProductionControl.h"
#include "tests/lan/production/SteppingTime.h"
#include "tests/common/services/SessionFakes.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string bytesText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ScriptedMachines : public OrderMachines {
 public:
  int readyAsks = 0;
  int sends = 0;
  bool ready = true;
  // The re-entry test clears this inside the callback itself, so it runs once and not again on the
  // nested calls it makes.
  std::function<void()> duringWait;
  bool MakeReady(const std::string&, OrderFeedKind) override {
    ++readyAsks;
    if (duringWait) duringWait();
    // This result chooses the feed's path: false makes the window feed re-arm its five-second
    // timer, and true lets it go on to send the design.
    return ready;
  }
  // Only counts and reports success, so a send count of 1 shows the feed got past the readiness
  // check exactly once.
  bool SendProductionDesign(const std::string&, const fs::path&, const OrderInformation&,
                            const DesignDataRecord&) override {
    ++sends;
    return true;
  }
};

class ProductionControlTest : public ::testing::Test {
 protected:
  // Builds the folder the control reads: Orders for order records, DesignData for design records,
  // and a designs folder whose rose.tap the D1 record names by its full path.
  void SetUp() override {
    root = temp.path() / "Production";
    fs::create_directories(root / "Orders");
    fs::create_directories(root / "DesignData");
    fs::create_directories(temp.path() / "designs");
    writeBytes(temp.path() / "designs" / "rose.tap", std::string("\x00\x00\xF3", 3));
    DesignDataRecord design;
    design.designNo = "D1";
    design.designPath = (temp.path() / "designs" / "rose.tap").string();
    writeBytes(root / "DesignData" / "D1.dat", bytesText(design.write()));
  }

  // Every Host hook reads fixture members through lambdas, so a test that flips `on` or steps the
  // clock changes what the control sees at once. The window "EMB" gets a fake timer whose shared
  // state orderTimer inspects and fires.
  std::unique_ptr<ProductionControl> make() {
    ProductionControl::Host host;
    host.isOn = [this] { return on; };
    host.folder = [this] { return QString::fromStdString(root.string()); };
    host.machines = &machines;
    // The clock and the timers share `stepping`, so each retry pause the control waits through
    // moves the same clock it reads back.
    host.clock = [this] { return stepping.now; };
    host.timers = [this]() -> std::unique_ptr<WaitTimer> { return std::make_unique<SteppingTime::Timer>(stepping); };
    auto control = std::make_unique<ProductionControl>(host);
    control->AttachWindow(QStringLiteral("EMB"), std::make_unique<FakeTimers::Timer>(orderTimer.state));
    return control;
  }

  // Writes one order for EMB named by its zero-padded sequence, e.g. seq 1 gives EMB_000001.dat,
  // the name the retry test writes by hand. Returns the path so a test can compare the file's
  // bytes before and after.
  fs::path writeOrder(std::uint32_t seq, std::uint16_t quantity = 5, std::uint16_t done = 0, std::uint16_t dispatched = 0) {
    OrderInformation order;
    order.machineName = "EMB";
    order.sequenceNo = seq;
    order.designNo = "D1";
    order.quantity = quantity;
    order.doneCount = done;
    order.dispatched = dispatched;
    char name[32];
    std::snprintf(name, sizeof name, "EMB_%06u.dat", seq);
    writeBytes(root / "Orders" / name, bytesText(order.write()));
    return root / "Orders" / name;
  }

  TempFolder temp;
  fs::path root;
  bool on = true;
  ScriptedMachines machines;
  SteppingTime stepping;
  FakeTimers orderTimer;
};

TEST_F(ProductionControlTest, WindowFeedPollsEveryFiveSecondsUntilItSendsOrFindsNothing) {
  auto control = make();
  writeOrder(1);
  machines.ready = false;
  control->StartOrderTimer(QStringLiteral("EMB"));
  ASSERT_TRUE(orderTimer.armed());
  EXPECT_EQ(orderTimer.state->interval, std::chrono::milliseconds(5000));

  orderTimer.fire();  // not ready: again in 5 s
  EXPECT_EQ(machines.readyAsks, 1);
  EXPECT_TRUE(orderTimer.armed());
  // The first start comes from StartOrderTimer and the second is the re-arm after the machine
  // answered not ready.
  EXPECT_EQ(orderTimer.state->starts, (std::vector<int>{5000, 5000}));

  machines.ready = true;
  orderTimer.fire();  // sent: the timer stays off until the next progress report
  EXPECT_EQ(machines.sends, 1);
  EXPECT_FALSE(orderTimer.armed());
  EXPECT_FALSE(control->OrderTimerRunning(QStringLiteral("EMB")));
}

// doneCount 5 on a report read from the file means a stored report would change the file's bytes,
// so unchanged bytes prove nothing was stored while off.
TEST_F(ProductionControlTest, SwitchedOffNothingIsStoredAndNoTimerRuns) {
  auto control = make();
  const fs::path file = writeOrder(1, 5, 0, 1);
  const std::string before = readBytes(file);
  on = false;
  OrderInformation report = OrderInformation::read(Bytes(before.begin(), before.end()));
  report.doneCount = 5;
  control->StoreOrderProgress(QStringLiteral("EMB"), report.write());
  control->StartOrderTimer(QStringLiteral("EMB"));
  control->DispatchProductionOrders();
  EXPECT_EQ(readBytes(file), before);
  EXPECT_FALSE(orderTimer.armed());
  EXPECT_EQ(machines.readyAsks, 0);

  // On again: the report is stored and told to the production window.
  on = true;
  // Keeps the record the control emits after storing, so it can be checked against what landed in
  // the file.
  QByteArray told;
  QObject::connect(control.get(), &ProductionControl::orderProgressStored,
                   [&](const QString&, const QByteArray& record) { told = record; });
  control->StoreOrderProgress(QStringLiteral("EMB"), report.write());
  EXPECT_EQ(OrderInformation::read(Bytes(told.begin(), told.end())).doneCount, 5);
  const std::string after = readBytes(file);
  EXPECT_EQ(OrderInformation::read(Bytes(after.begin(), after.end())).doneCount, 5);
}

// Order 2 gives the nested calls a second order they could act on. readyAsks staying 1 and sends
// staying 1 show that neither the window's timer handler nor the main dispatch ran again while the
// first handler waited.
TEST_F(ProductionControlTest, HandlersDoNotRunAgainWhileTheyWait) {
  auto control = make();
  writeOrder(1);
  writeOrder(2);
  // While the window's feed waits for the machine its timer fires again and the main feed ticks.
  machines.duringWait = [&] {
    machines.duringWait = nullptr;
    control->WindowOrderTimer(QStringLiteral("EMB"));
    control->DispatchProductionOrders();
  };
  // Puts EMB in the main feed's table so that DispatchProductionOrders has this machine to work on
  // during the nested call.
  control->feed().setMachineTable({"EMB"});
  control->StartOrderTimer(QStringLiteral("EMB"));
  orderTimer.fire();
  EXPECT_EQ(machines.readyAsks, 1);
  EXPECT_EQ(machines.sends, 1);
}

// The empty order file cannot be read as a record, so storing the report retries until five
// seconds pass on the stepping clock.
TEST_F(ProductionControlTest, OrderFileRetriesRunTheEventLoopAndStopAtFiveSeconds) {
  auto control = make();
  const fs::path file = root / "Orders" / "EMB_000001.dat";
  writeBytes(file, "");  // being written by another program
  bool served = false;
  // Posted before the store; it only runs if the retry pauses serve the event loop.
  QTimer::singleShot(0, [&] { served = true; });
  OrderInformation report;
  report.machineName = "EMB";
  report.sequenceNo = 1;
  report.doneCount = 2;
  control->StoreOrderProgress(QStringLiteral("EMB"), report.write());
  EXPECT_TRUE(served);
  // The stepping clock starts at steady_clock's epoch, so this difference is the total time spent
  // retrying.
  EXPECT_EQ(stepping.now - std::chrono::steady_clock::time_point{}, std::chrono::milliseconds(5000));
  // More than one pause shows the store retried several times rather than giving up after one
  // wait.
  EXPECT_GT(stepping.pauses, 1);
  EXPECT_EQ(readBytes(file), "");
}

// The wait returns only when its timer fires. The second posted callback checks the 50 ms interval
// and then fires the fake timer, so `served` equal to 1 proves the first posted callback ran
// during the wait.
TEST(EventLoopRetryWait, ThePauseServesTheEventLoopUntilItsTimerFires) {
  FakeTimers timers;
  const RetryWait wait = eventLoopRetryWait(timers.factory());
  int served = 0;
  // The fake timer fires once the loop has served what was posted before it.
  QTimer::singleShot(0, [&] { ++served; });
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(timers.state->interval, std::chrono::milliseconds(50));
    timers.fire();
  });
  wait(std::chrono::milliseconds(50));
  EXPECT_EQ(served, 1);
}

}  // namespace
