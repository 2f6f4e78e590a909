// The order feed over real files in a temporary production folder, with the machines faked.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/protocol/transfer/ProductionRecords.h"
#include "lan/production/model/OrderFeed.h"
#include "lan/production/model/ProductionFolder.h"
#include "lan/production/model/ProductionReset.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Records come out of write() as Bytes while writeBytes and readBytes work on std::string, so
// every record written or read by these tests passes through this pair of byte-for-byte copies.
std::string bytesText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The machines: who was asked to get ready and what was sent, in order.
class FakeMachines : public OrderMachines {
 public:
  // The log that most assertions compare, one entry per call and in call order: "ready <name>
  // main|window" for MakeReady and "send <name> <design file> #<sequence>" for
  // SendProductionDesign.
  std::vector<std::string> calls;
  // Names for which MakeReady answers false; left empty, every machine is ready.
  std::set<std::string> notReady;
  // What SendProductionDesign returns, standing for whether the send began.
  bool sendStarts = true;
  // Runs inside the wait for the machine (the event loop would run other handlers there).
  std::function<void()> duringWait;
  // Called with the design path before the send is logged, so a test can look at the disk (the
  // sidecar, the order's dispatched mark) as it stood at the moment of the send.
  std::function<void(const fs::path&)> atSend;

  // Logs the call first, then runs the hook, then answers ready unless the name is in notReady.
  bool MakeReady(const std::string& name, OrderFeedKind feed) override {
    calls.push_back("ready " + name + (feed == OrderFeedKind::Main ? " main" : " window"));
    // The hook is moved out before it runs, so it fires for one wait only: a feed called from
    // inside it that waits again finds no hook, and later waits run nothing until a test sets one
    // again.
    if (duringWait) {
      auto run = std::move(duringWait);
      run();
    }
    return notReady.count(name) == 0;
  }
  bool SendProductionDesign(const std::string& name, const fs::path& design, const OrderInformation& order,
                            const DesignDataRecord&) override {
    if (atSend) atSend(design);
    calls.push_back("send " + name + " " + design.filename().string() + " #" + std::to_string(order.sequenceNo));
    return sendStarts;
  }
  // Counts only the "send" entries (rfind at position 0 is a prefix test), so ready entries never
  // count; the tests use it to tell whether any send happened at all.
  int sends() const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("send", 0) == 0; }));
  }
};

// A steady clock the test moves: each wait between tries moves it by the pause.
struct FakeTime {
  // Starts at the clock's epoch, so elapsed() is the sum of every wait made since this FakeTime
  // was built.
  std::chrono::steady_clock::time_point now{};
  std::vector<std::chrono::steady_clock::duration> waits;
  std::function<void(int)> onWait;  // gets the number of the wait (1, 2, ...)
  // Hands the feed a clock that reads `now` and a wait that never sleeps, so the retry limits are
  // checked in fake time and the tests run at once.
  OrderFeedTiming timing() {
    OrderFeedTiming t;
    t.now = [this] { return now; };
    // Records the pause, moves the clock by it, then calls onWait with the 1-based count, so a
    // test can change files between tries at a known point (onWait with count 3 runs after the
    // third pause).
    t.wait = [this](std::chrono::steady_clock::duration d) {
      waits.push_back(d);
      now += d;
      if (onWait) onWait(static_cast<int>(waits.size()));
    };
    return t;
  }
  // The total fake time, e.g. one hundred pauses of 50 ms give 5000 ms.
  std::chrono::milliseconds elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - std::chrono::steady_clock::time_point{});
  }
};

// A waiting order of design D1, ten pieces.
Bytes orderBytes(const std::string& machine, std::uint32_t seq) {
  // Only machine, number, design D1 and quantity 10 are set; done and dispatched keep their
  // defaults, so the order reads as waiting.
  OrderInformation order;
  order.machineName = machine;
  order.sequenceNo = seq;
  order.designNo = "D1";
  order.quantity = 10;
  return order.write();
}

// Compact order for the case tables, filled in field order: {"M", 5, 10, 0, 1} is machine M,
// number 5, quantity 10, none done, dispatched; an omitted tail keeps ten pieces, none done, not
// dispatched, design D1.
struct Order {
  std::string machine;
  std::uint32_t seq = 0;
  std::uint16_t quantity = 10;
  std::uint16_t done = 0;
  std::uint16_t dispatched = 0;
  std::string design = "D1";
};

class OrderFeedTest : public ::testing::Test {
 protected:
  // Makes the four folders the feeds and the reset read, then builds the ProductionFolder the
  // feeds are given; the tests themselves reach the files directly through root.
  void SetUp() override {
    root = temp.path() / "Production";
    fs::create_directories(root / "Orders");
    fs::create_directories(root / "DesignData");
    fs::create_directories(root / "MachineInfo");
    fs::create_directories(temp.path() / "designs");
    folder = ProductionFolder(root);
  }

  // Writes a full record: orderNo is "O<seq>" and jobMinutes is 12, so a test can see whether a
  // feed clears the minutes or keeps them. The file is "<machine>_<seq>.dat" unless fileName is
  // given, which the letter-case cases use.
  fs::path writeOrder(const Order& o, const std::string& fileName = {}) {
    OrderInformation order;
    order.machineName = o.machine;
    order.sequenceNo = o.seq;
    order.orderNo = "O" + std::to_string(o.seq);
    order.designNo = o.design;
    order.quantity = o.quantity;
    order.doneCount = o.done;
    order.jobMinutes = 12;
    order.dispatched = o.dispatched;
    char number[16];
    // %06u pads but never cuts: 7 gives "000007" and 1234567 keeps all seven digits; sixteen bytes
    // hold the ten digits of the largest uint32 with room to spare.
    std::snprintf(number, sizeof number, "%06u", o.seq);
    const fs::path file = root / "Orders" / (fileName.empty() ? o.machine + "_" + number + ".dat" : fileName);
    writeBytes(file, bytesText(order.write()));
    return file;
  }
  OrderInformation readOrder(const fs::path& file) { return OrderInformation::read(textBytes(readBytes(file))); }

  // A design record naming a design file (made, with no sidecar, unless `make` is false).
  fs::path writeDesign(const std::string& number, const fs::path& designFile, bool make = true) {
    // One color with thread 3; tests that look at threads use the loopback record, not this one.
    DesignDataRecord design;
    design.designNo = number;
    design.designPath = designFile.string();
    design.colorCount = 1;
    design.threadNo[0] = 3;
    writeBytes(root / "DesignData" / (number + ".dat"), bytesText(design.write()));
    // With make false the record still names the file, but no file exists, for the design-gone
    // case.
    if (make) {
      fs::create_directories(designFile.parent_path());
      // The length 3 is passed explicitly because the literal begins with NUL bytes, which would
      // otherwise end the string at once.
      writeBytes(designFile, std::string("\x00\x00\xF3", 3));
    }
    return designFile;
  }
  // A nonzero status holds the main feed back from that machine, as the MachineBusy case and
  // EMB_2's status of 1 show.
  void writeMachine(const std::string& file, const std::string& name, std::int16_t status = 0) {
    MachineInfoRecord machine;
    machine.machineName = name;
    machine.status = status;
    writeBytes(root / "MachineInfo" / file, bytesText(machine.write()));
  }

  TempFolder temp;
  fs::path root;
  ProductionFolder folder;
  FakeMachines machines;
  FakeTime time;
};

// Every file below the temporary folder, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& top) {
  // Maps each path below top, relative to it, to "<dir>" or to its size and std::hash of its
  // bytes; two equal snapshots mean no entry was added or removed and, up to a hash collision,
  // none changed.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    const std::string key = fs::relative(entry.path(), top).string();
    if (!entry.is_regular_file()) {
      files[key] = "<dir>";
      continue;
    }
    const std::string bytes = readBytes(entry.path());
    files[key] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

// candidate is an index into listed, nullopt when nothing is to be picked; blocked is compared
// only when there is a candidate.
struct PickCase {
  const char* what;
  std::vector<Order> listed;  // in listing order
  std::optional<std::size_t> candidate;
  bool blocked;
};

// As the cases state it: the candidate is the lowest sequence number among unfinished orders, the
// first listed on a tie, and a dispatched candidate blocks the pick. An order counts as finished
// only with done at least quantity and dispatched set, and 0xFFFFFFFF is never picked.
TEST(OrderPickRule, TakesTheLowestUnfinishedNumberUnlessItWasDispatched) {
  const std::vector<PickCase> cases = {
      {"3 waiting, 5 dispatched: 3", {{"M", 3}, {"M", 5, 10, 0, 1}}, 0, false},
      {"3 dispatched, 5 waiting: blocked", {{"M", 3, 10, 0, 1}, {"M", 5}}, 0, true},
      {"the same number twice: the first listed", {{"M", 4, 10, 1}, {"M", 4, 10, 2}}, 0, false},
      {"done reached quantity but not dispatched: still picked", {{"M", 2, 10, 10, 0}}, 0, false},
      {"finished orders are passed over", {{"M", 1, 10, 10, 1}, {"M", 2}}, 1, false},
      {"7 and 12 listed 12 first: 7", {{"M", 12}, {"M", 7}}, 1, false},
      {"a dispatched 12 listed before a waiting 7 stays the candidate", {{"M", 12, 10, 1, 1}, {"M", 7}}, 0, true},
      {"number 0xFFFFFFFF is never lower than the start", {{"M", 0xFFFFFFFFu}}, std::nullopt, false},
      {"nothing but finished orders", {{"M", 1, 5, 6, 1}}, std::nullopt, false},
  };
  // Only the four fields these cases vary are set; machine name and design stay empty, as the pick
  // looks only at these.
  for (const PickCase& c : cases) {
    std::vector<OrderInformation> orders;
    for (const Order& o : c.listed) {
      OrderInformation order;
      order.sequenceNo = o.seq;
      order.quantity = o.quantity;
      order.doneCount = o.done;
      order.dispatched = o.dispatched;
      orders.push_back(order);
    }
    // pickOrder is given the orders in listing order, which decides ties, as the "same number
    // twice" case shows.
    const OrderPick pick = pickOrder(orders);
    EXPECT_EQ(pick.candidate, c.candidate) << c.what;
    if (c.candidate) {
      EXPECT_EQ(pick.blocked, c.blocked) << c.what;
    }
  }
}

TEST(ProductionFolderNames, OrderFileNamesAndRefusedNames) {
  // Numbers are padded to six digits and longer ones keep every digit, up to the ten of
  // 0xFFFFFFFF.
  EXPECT_EQ(ProductionFolder::orderFileName("EMB", 7), "EMB_000007.dat");
  EXPECT_EQ(ProductionFolder::orderFileName("EMB", 1234567), "EMB_1234567.dat");
  EXPECT_EQ(ProductionFolder::orderFileName("EMB", 0xFFFFFFFFu), "EMB_4294967295.dat");
  // Each refused name must give neither a file name nor a pattern: separators, "..", empty, a
  // control byte, a backslash, seventeen characters, and an embedded NUL, kept by giving the
  // string length explicitly.
  for (const std::string& bad : std::vector<std::string>{"../x", "a/b", "..", "", std::string("a\x01", 2), "a\\b", std::string(17, 'n'),
                                std::string("n\0m", 3)}) {
    EXPECT_FALSE(ProductionFolder::orderFileName(bad, 1)) << bad;
    EXPECT_FALSE(ProductionFolder::orderFilesPattern(bad)) << bad;
  }
  // Digits alone between "<machine>_" and ".dat", the name in any letter case.
  const std::vector<std::pair<std::string, bool>> ofEmb = {{"EMB_000007.dat", true},   {"emb_1234567.DAT", true},
                                                           {"EMB_2_000001.dat", false}, {"EMB_.dat", false},
                                                           {"EMB_00007a.dat", false},   {"EMBX_000007.dat", false}};
  // The machine part matches in any letter case, but "EMB_2_000001.dat" does not count as EMB's
  // order, as only digits may stand between the underscore and ".dat".
  for (const auto& [file, expected] : ofEmb) EXPECT_EQ(ProductionFolder::isOrderFileOf(file, "EMB"), expected) << file;
  // '*' in a name is taken literally: it cannot take in other machines' files.
  EXPECT_EQ(ProductionFolder::orderFilesPattern("A*"), "A\\*_*.dat");
  // Runs of slashes in the root collapse to one.
  EXPECT_EQ(ProductionFolder("/a//b///c").root(), fs::path("/a/b/c"));
  // Without the folder there are no paths into it.
  const ProductionFolder missing("/nonexistent/zv/production");
  // A folder that does not exist gives no order, design data or thread list paths and makes no
  // subfolder; a default-built one gives none either.
  EXPECT_FALSE(missing.orderFile("EMB", 1));
  EXPECT_FALSE(missing.designDataFile("D1"));
  EXPECT_FALSE(missing.userThreadListFile());
  EXPECT_FALSE(missing.ensureFolder("Orders"));
  EXPECT_FALSE(ProductionFolder().userThreadListFile());
}

// Each case sets up the folder from scratch, runs one main pass over the one-machine table and
// checks the outcome, the send made and every order's dispatched mark afterwards.
TEST_F(OrderFeedTest, MainFeedPassesAsTheTableOfCasesSays) {
  struct Case {
    const char* what;
    std::vector<Order> orders;
    std::int16_t status;
    bool ready;
    bool designRecord;
    std::string designName;
    // expected
    std::string sent;  // "" nothing
    std::map<std::uint32_t, std::uint16_t> dispatchedAfter;
    FeedOutcome outcome;
  };
  const std::vector<Case> cases = {
      {"3 waiting + 5 dispatched: 3 goes", {{"EMB", 3}, {"EMB", 5, 10, 2, 1}}, 0, true, true, "rose.tap",
       "send EMB rose.tap #3", {{3, 1}, {5, 1}}, FeedOutcome::Sent},
      {"3 dispatched + 5 waiting: nothing", {{"EMB", 3, 10, 2, 1}, {"EMB", 5}}, 0, true, true, "rose.tap", "",
       {{3, 1}, {5, 0}}, FeedOutcome::Blocked},
      {"status not 0: nothing", {{"EMB", 3}}, 1, true, true, "rose.tap", "", {{3, 0}}, FeedOutcome::MachineBusy},
      {"not ready: given back", {{"EMB", 3}}, 0, false, true, "rose.tap", "", {{3, 0}}, FeedOutcome::NotReady},
      {"no design record: given back", {{"EMB", 3}}, 0, true, false, "rose.tap", "", {{3, 0}},
       FeedOutcome::NoDesignRecord},
      {"seven-digit number", {{"EMB", 1234567}}, 0, true, true, "rose.tap", "send EMB rose.tap #1234567",
       {{1234567, 1}}, FeedOutcome::Sent},
      {"upper-case extension is a design too", {{"EMB", 3}}, 0, true, true, "ROSE.TAP", "send EMB ROSE.TAP #3",
       {{3, 1}}, FeedOutcome::Sent},
      {"no design kind: given back", {{"EMB", 3}}, 0, true, true, "rose.txt", "", {{3, 0}}, FeedOutcome::BadDesign},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Orders and DesignData are wiped so files from an earlier case cannot take part; the machine
    // file is simply overwritten under the same name.
    fs::remove_all(root / "Orders");
    fs::create_directories(root / "Orders");
    fs::remove_all(root / "DesignData");
    fs::create_directories(root / "DesignData");
    std::map<std::uint32_t, fs::path> files;
    // Files are keyed by sequence number so the dispatched marks can be read back afterwards.
    for (const Order& o : c.orders) files[o.seq] = writeOrder(o);
    if (c.designRecord) writeDesign("D1", temp.path() / "designs" / c.designName);
    writeMachine("MacInfo_EMB.dat", "EMB", c.status);
    machines.calls.clear();
    machines.notReady = c.ready ? std::set<std::string>{} : std::set<std::string>{"EMB"};

    // A fresh feed per case carries no state over, and setMachineTable skips the first pass, which
    // would only fill the table.
    OrderFeed feed(machines, time.timing());
    feed.setMachineTable({"EMB"});
    const auto outcomes = feed.DispatchProductionOrders(folder);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].second, c.outcome);
    // When anything was sent, the send is the last call, as each send follows its ready call;
    // otherwise lastSend stays empty.
    const std::string lastSend = machines.sends() ? machines.calls.back() : std::string();
    EXPECT_EQ(lastSend, c.sent);
    for (const auto& [seq, dispatched] : c.dispatchedAfter) EXPECT_EQ(readOrder(files[seq]).dispatched, dispatched) << seq;
    // In both sending cases the sent order is the first listed; the main feed clears its done
    // count and minutes (written as 0 and 12) when it marks it.
    if (!c.sent.empty()) {
      const OrderInformation sentOrder = readOrder(files[c.orders[0].seq]);
      EXPECT_EQ(sentOrder.doneCount, 0);
      EXPECT_EQ(sentOrder.jobMinutes, 0);
    }
  }
}

// With no table set, the first pass reads the machine files and sends nothing; only the second
// pass sends.
TEST_F(OrderFeedTest, FirstPassOnlyFillsTheMachineTableFromTheMachineFiles) {
  writeOrder({"EMB", 1});
  writeDesign("D1", temp.path() / "designs" / "rose.tap");
  writeMachine("MacInfo_EMB.dat", "EMB");
  // "Other.dat.bak" is expected to add EMB2 to the table while "ignored.txt" adds nothing.
  writeMachine("Other.dat.bak", "EMB2");
  writeMachine("ignored.txt", "EMB3");
  OrderFeed feed(machines, time.timing());
  // The first pass gives no outcomes at all, not even one per machine.
  EXPECT_TRUE(feed.DispatchProductionOrders(folder).empty());
  EXPECT_EQ(feed.machineTable(), (std::vector<std::string>{"EMB", "EMB2"}));
  EXPECT_EQ(machines.sends(), 0);
  feed.DispatchProductionOrders(folder);
  EXPECT_EQ(machines.sends(), 1);
}

// Checks the order of work for one order: the machine is asked to get ready before the sidecar
// exists, and the sidecar is on disk when the design is sent.
TEST_F(OrderFeedTest, ReadyWaitThenSidecarThenDesign) {
  writeOrder({"EMB", 1});
  const fs::path design = writeDesign("D1", temp.path() / "designs" / "rose.tap");
  writeMachine("MacInfo_EMB.dat", "EMB");
  // Each flag starts at the value that would fail, so a hook that never runs cannot pass the test.
  bool sidecarAtWait = true;
  bool sidecarAtSend = false;
  machines.duringWait = [&] { sidecarAtWait = fs::exists(temp.path() / "designs" / "rose.zv1"); };
  machines.atSend = [&](const fs::path&) { sidecarAtSend = fs::exists(temp.path() / "designs" / "rose.zv1"); };
  OrderFeed feed(machines, time.timing());
  feed.setMachineTable({"EMB"});
  feed.DispatchProductionOrders(folder);
  EXPECT_EQ(machines.calls, (std::vector<std::string>{"ready EMB main", "send EMB rose.tap #1"}));
  EXPECT_FALSE(sidecarAtWait);
  EXPECT_TRUE(sidecarAtSend);
  // The default sidecar: 3072 bytes, magic 55 AA 55 AA.
  const std::string sidecar = readBytes(temp.path() / "designs" / "rose.zv1");
  ASSERT_EQ(sidecar.size(), 3072u);
  EXPECT_EQ(sidecar.substr(0, 4), std::string("\x55\xAA\x55\xAA"));
  (void)design;
}

TEST_F(OrderFeedTest, SidecarNameChangesOnlyTheExtensionAndAnExistingOneStays) {
  writeMachine("MacInfo_EMB.dat", "EMB");
  // A folder whose name holds ".tap" keeps its name.
  const fs::path dotted = temp.path() / "designs" / "old.TAP.d" / "rose.Tap";
  // Both the folder name and the design's extension hold ".TAP" in mixed case; only the file's own
  // extension may be replaced, rose.Tap giving rose.zv1 in the same folder.
  writeDesign("D1", dotted);
  writeOrder({"EMB", 1});
  OrderFeed feed(machines, time.timing());
  feed.setMachineTable({"EMB"});
  feed.DispatchProductionOrders(folder);
  EXPECT_TRUE(fs::exists(dotted.parent_path() / "rose.zv1"));
  // No sidecar may come from replacing the ".TAP" inside the folder name.
  EXPECT_FALSE(fs::exists(temp.path() / "designs" / "old.zv1.d"));

  // An existing sidecar, in any letter case, is not replaced.
  const fs::path other = temp.path() / "designs" / "lily.dst";
  writeDesign("D2", other);
  // A sidecar written beforehand under an upper-case name must count as existing for lily.dst.
  writeBytes(temp.path() / "designs" / "LILY.ZV1", "own sidecar");
  // Order 2 names design D2, so the second pass sends lily.dst.
  writeOrder({"EMB", 2, 10, 0, 0, "D2"});
  machines.calls.clear();
  // Order 1 was marked dispatched by the first pass; setting done to quantity makes it finished,
  // so order 2 becomes the candidate instead of order 1 blocking it.
  writeBytes(root / "Orders" / "EMB_000001.dat", bytesText([&] {
               OrderInformation done = readOrder(root / "Orders" / "EMB_000001.dat");
               done.doneCount = done.quantity;
               return done.write();
             }()));
  feed.DispatchProductionOrders(folder);
  EXPECT_EQ(machines.sends(), 1);
  EXPECT_EQ(readBytes(temp.path() / "designs" / "LILY.ZV1"), "own sidecar");
  EXPECT_FALSE(fs::exists(temp.path() / "designs" / "lily.zv1"));
}

TEST_F(OrderFeedTest, ADesignThatIsNotThereGetsNoSidecarAndTheOrderGoesBack) {
  writeMachine("MacInfo_EMB.dat", "EMB");
  // The record names gone.tap but make is false, so the file is never written.
  writeDesign("D1", temp.path() / "designs" / "gone.tap", false);
  const fs::path file = writeOrder({"EMB", 1});
  OrderFeed feed(machines, time.timing());
  feed.setMachineTable({"EMB"});
  // A missing design is BadDesign; no sidecar is made for it and the order keeps dispatched 0.
  EXPECT_EQ(feed.DispatchProductionOrders(folder)[0].second, FeedOutcome::BadDesign);
  EXPECT_FALSE(fs::exists(temp.path() / "designs" / "gone.zv1"));
  EXPECT_EQ(readOrder(file).dispatched, 0);
  EXPECT_EQ(machines.sends(), 0);
}

TEST_F(OrderFeedTest, WindowFeedDeletesFinishedOrdersAndMarksAfterTheSend) {
  // Finished (done 5 of 5, dispatched); the window feed is expected to delete it even on a pass
  // that sends nothing.
  const fs::path finished = writeOrder({"EMB", 1, 5, 5, 1});
  const fs::path twelve = writeOrder({"EMB", 12});
  const fs::path seven = writeOrder({"EMB", 7});
  const fs::path otherMachine = writeOrder({"EMB2", 3});
  writeDesign("D1", temp.path() / "designs" / "rose.dsz");
  bool markedAtSend = true;
  // Records whether order 7 was already marked when the send began; the test expects it unmarked,
  // so the mark is written after the send.
  machines.atSend = [&](const fs::path&) { markedAtSend = readOrder(seven).dispatched != 0; };
  OrderFeed feed(machines, time.timing());

  // The machine's order-busy word holds it back.
  EXPECT_FALSE(feed.PickNextOrder(folder, "EMB", 1));
  // The busy word of 1 sends nothing, yet the finished order is already gone.
  EXPECT_FALSE(fs::exists(finished));
  EXPECT_EQ(machines.sends(), 0);

  FeedOutcome outcome{};
  // With the busy word 0, order 7 goes before 12 although 12 was written first, and no machine
  // table is needed for this feed.
  EXPECT_TRUE(feed.PickNextOrder(folder, "EMB", 0, &outcome));
  EXPECT_EQ(outcome, FeedOutcome::Sent);
  EXPECT_EQ(machines.calls, (std::vector<std::string>{"ready EMB window", "send EMB rose.dsz #7"}));
  EXPECT_FALSE(markedAtSend);
  const OrderInformation sent = readOrder(seven);
  EXPECT_EQ(sent.dispatched, 1);
  EXPECT_EQ(sent.doneCount, 0);
  EXPECT_EQ(sent.jobMinutes, 12);  // this feed keeps the minutes
  EXPECT_EQ(readOrder(twelve).dispatched, 0);
  // Another machine's order file is neither sent nor deleted.
  EXPECT_TRUE(fs::exists(otherMachine));

  // 7 is out and unfinished: 12 waits; not ready leaves an order as it was.
  EXPECT_FALSE(feed.PickNextOrder(folder, "EMB", 0, &outcome));
  // Order 7 is dispatched and unfinished, so it is the candidate and blocks order 12.
  EXPECT_EQ(outcome, FeedOutcome::Blocked);
}

TEST_F(OrderFeedTest, WindowFeedEndsWithoutOrdersAndWithoutTheFolder) {
  OrderFeed feed(machines, time.timing());
  FeedOutcome outcome{};
  // An empty Orders folder gives NoOrders with true; a missing folder gives Off with true, and the
  // main feed gives no outcomes.
  EXPECT_TRUE(feed.PickNextOrder(folder, "EMB", 0, &outcome));
  EXPECT_EQ(outcome, FeedOutcome::NoOrders);

  // The snapshot proves that the passes over the missing folder create nothing anywhere under the
  // temporary folder.
  const auto before = snapshot(temp.path());
  const ProductionFolder missing(temp.path() / "NoSuchFolder");
  EXPECT_TRUE(feed.PickNextOrder(missing, "EMB", 0, &outcome));
  EXPECT_EQ(outcome, FeedOutcome::Off);
  EXPECT_TRUE(feed.DispatchProductionOrders(missing).empty());
  EXPECT_EQ(snapshot(temp.path()), before);
}

// One feed object serves both feeds; a pass entered while the other waits for the machine must
// report InProgress and send nothing, so each order goes once.
TEST_F(OrderFeedTest, BothFeedsWithinOneWaitSendOnce) {
  writeOrder({"EMB", 1});
  writeOrder({"EMB", 2});
  writeDesign("D1", temp.path() / "designs" / "rose.tap");
  writeMachine("MacInfo_EMB.dat", "EMB");
  OrderFeed feed(machines, time.timing());
  feed.setMachineTable({"EMB"});

  // The window's feed fires while the main feed waits for the machine ...
  FeedOutcome inner{};
  // Runs inside the main feed's MakeReady, that is while it waits for EMB.
  machines.duringWait = [&] { EXPECT_FALSE(feed.PickNextOrder(folder, "EMB", 0, &inner)); };
  feed.DispatchProductionOrders(folder);
  EXPECT_EQ(inner, FeedOutcome::InProgress);
  EXPECT_EQ(machines.sends(), 1);

  // ... and the main feed while the window's feed waits.
  fs::remove(root / "Orders" / "EMB_000001.dat");
  machines.calls.clear();
  std::vector<std::pair<std::string, FeedOutcome>> innerPass;
  // The main pass run inside the window feed's wait must report InProgress for EMB.
  machines.duringWait = [&] { innerPass = feed.DispatchProductionOrders(folder); };
  EXPECT_TRUE(feed.PickNextOrder(folder, "EMB", 0));
  ASSERT_EQ(innerPass.size(), 1u);
  EXPECT_EQ(innerPass[0].second, FeedOutcome::InProgress);
  EXPECT_EQ(machines.sends(), 1);
}

TEST_F(OrderFeedTest, AMachineWhoseNameBeginsAnotherMachinesNameGetsOnlyItsOwnOrders) {
  // "EMB_2_000001.dat" matches "EMB_*.dat", yet it is machine EMB_2's order.
  const fs::path waiting = writeOrder({"EMB_2", 1});
  const fs::path finished = writeOrder({"EMB_2", 2, 5, 5, 1});
  const fs::path own = writeOrder({"EMB", 3, 10, 0, 0});
  writeDesign("D1", temp.path() / "designs" / "rose.tap");
  writeMachine("MacInfo_EMB.dat", "EMB");
  // Status 1 holds EMB_2 back, so it gets an outcome but no ready call or send.
  writeMachine("MacInfo_EMB_2.dat", "EMB_2", 1);  // not waiting: nothing goes to it
  OrderFeed feed(machines, time.timing());
  feed.setMachineTable({"EMB", "EMB_2"});
  const auto outcomes = feed.DispatchProductionOrders(folder);
  // One outcome per name in the table, sending only EMB's order 3.
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(machines.calls, (std::vector<std::string>{"ready EMB main", "send EMB rose.tap #3"}));
  EXPECT_EQ(readOrder(waiting).dispatched, 0);

  // The window feed of EMB neither sends EMB_2's order nor deletes its finished one.
  fs::remove(own);
  machines.calls.clear();
  FeedOutcome outcome{};
  // EMB_2's files do not count as EMB's, so there are no orders: nothing asked, EMB_2's finished
  // order kept and its waiting one unmarked.
  EXPECT_TRUE(feed.PickNextOrder(folder, "EMB", 0, &outcome));
  EXPECT_EQ(outcome, FeedOutcome::NoOrders);
  EXPECT_TRUE(machines.calls.empty());
  EXPECT_TRUE(fs::exists(finished));
  EXPECT_EQ(readOrder(waiting).dispatched, 0);
}

TEST_F(OrderFeedTest, HostileNamesReachNothingOutsideTheFolder) {
  // A record in the production root naming machine "../x"; the snapshot comparison proves no pass
  // touches it.
  writeBytes(root / "x_000001.dat", bytesText([] {
               OrderInformation victim;
               victim.machineName = "../x";
               victim.sequenceNo = 1;
               victim.quantity = 3;
               return victim.write();
             }()));
  // The file a design number of "../../evil" would reach if it were joined onto the folder
  // unchecked.
  writeBytes(temp.path() / "evil.dat", "not a design record");
  const std::vector<std::string> names = {"../x", "a/b", "..", "", std::string("c\x07", 2), "a\\b"};
  int file = 0;
  // The machine files get numbered names so that only the record inside carries the hostile name.
  for (const std::string& name : names) writeMachine("MacInfo_" + std::to_string(++file) + ".dat", name);
  // A plain machine whose order names a design outside the folder.
  writeMachine("MacInfo_ok.dat", "OK");
  writeOrder({"OK", 1, 10, 0, 0, "../../evil"});
  const auto before = snapshot(temp.path());

  OrderFeed feed(machines, time.timing());
  feed.DispatchProductionOrders(folder);
  // The first pass keeps only OK in the table and lists the skipped names in listing order.
  EXPECT_EQ(feed.machineTable(), (std::vector<std::string>{"OK"}));
  EXPECT_EQ(feed.skippedMachineNames(), names);  // told in the trace, in listing order
  // Forced into the table, every hostile name gives Off.
  feed.setMachineTable(names);
  for (const auto& [name, outcome] : feed.DispatchProductionOrders(folder)) EXPECT_EQ(outcome, FeedOutcome::Off) << name;
  feed.setMachineTable({"OK"});
  // OK's design number cannot name a record inside the folder: NoDesignRecord.
  EXPECT_EQ(feed.DispatchProductionOrders(folder)[0].second, FeedOutcome::NoDesignRecord);
  for (const std::string& name : names) {
    // For each hostile name the window feed returns true without asking any machine, and a
    // progress report is refused.
    EXPECT_TRUE(feed.PickNextOrder(folder, name, 0)) << name;
    OrderInformation report;
    report.machineName = name;
    report.sequenceNo = 1;
    report.doneCount = 3;
    EXPECT_FALSE(feed.StoreOrderProgress(folder, name, report.write())) << name;
  }
  EXPECT_EQ(machines.sends(), 0);
  EXPECT_TRUE(machines.calls.empty());
  // Only the plain machine's order changed (marked, then given back without its minutes).
  auto after = snapshot(temp.path());
  after.erase("Production/Orders/OK_000001.dat");
  auto expected = before;
  expected.erase("Production/Orders/OK_000001.dat");
  EXPECT_EQ(after, expected);
  // Given back: the order ends with dispatched 0.
  EXPECT_EQ(readOrder(root / "Orders" / "OK_000001.dat").dispatched, 0);
}

TEST_F(OrderFeedTest, ProgressIsMergedOnlyFromTheSendingMachineIntoAnExistingFile) {
  const fs::path file = writeOrder({"EMB", 4, 10, 0, 1});
  Bytes stored = textBytes(readBytes(file));
  // A byte the report does not carry, so the merge can be shown to keep the stored bytes outside
  // the fields it takes.
  stored[200] = 0x5A;  // a reserved byte
  writeBytes(file, bytesText(stored));
  OrderInformation report = OrderInformation::read(stored);
  report.doneCount = 6;
  report.deliveryDate = 47000;
  report.jobMinutes = 20;
  report.quantity = 1;     // not taken
  report.dispatched = 0;   // not taken
  OrderFeed feed(machines, time.timing());

  // Refused: a report from a machine other than the order's, and a 511-byte record, one short of
  // 512.
  EXPECT_FALSE(feed.StoreOrderProgress(folder, "EMB2", report.write()));  // sent by another machine
  EXPECT_FALSE(feed.StoreOrderProgress(folder, "EMB", Bytes(511, 0)));   // short
  // A refused report leaves the file byte for byte as it was.
  EXPECT_EQ(textBytes(readBytes(file)), stored);

  OrderInformation merged;
  ASSERT_TRUE(feed.StoreOrderProgress(folder, "EMB", report.write(), &merged));
  // Only three fields change: done at byte 54, the delivery date at bytes 56 to 59 little-endian
  // (0x98 + 0xB7 × 256 = 152 + 46848 = 47000) and the minutes at byte 60; byte 200, quantity and
  // dispatched keep their stored values.
  Bytes expected = stored;
  expected[54] = 6;
  expected[56] = 0x98; expected[57] = 0xB7; expected[58] = 0; expected[59] = 0;  // 47000
  expected[60] = 20;
  EXPECT_EQ(textBytes(readBytes(file)), expected);
  // The merged record handed back equals what was stored.
  EXPECT_EQ(merged.write(), expected);

  // A report for an order file that is not there creates none.
  report.sequenceNo = 5;
  // No order file numbered 5 exists, so the report is refused and no file is created for it.
  EXPECT_FALSE(feed.StoreOrderProgress(folder, "EMB", report.write()));
  EXPECT_FALSE(fs::exists(root / "Orders" / "EMB_000005.dat"));
}

// Order files are a machine's in any letter case (the feeds list them so): the progress of an
// order sent from "emb_000004.dat" or "Emb_000004.dat" to the window "EMB" reaches that file.
TEST_F(OrderFeedTest, ProgressReachesAnOrderFileNamedInAnotherCase) {
  // The record's machine name and the file name differ in letter case from the window "EMB" and
  // from each other.
  const struct {
    std::string recordName;
    std::string fileName;
  } cases[] = {{"emb", "emb_000004.dat"}, {"emb", "Emb_000004.dat"}, {"EMB", "eMb_000004.dat"}};
  for (const auto& c : cases) {
    const fs::path file = writeOrder({c.recordName, 4, 10, 0, 1}, c.fileName);
    OrderInformation report = OrderInformation::read(textBytes(readBytes(file)));
    report.doneCount = 6;
    OrderFeed feed(machines, time.timing());
    OrderInformation merged;
    ASSERT_TRUE(feed.StoreOrderProgress(folder, "EMB", report.write(), &merged)) << c.fileName;
    // Byte 54 holds the done count, now 6.
    EXPECT_EQ(textBytes(readBytes(file))[54], 6) << c.fileName;
    EXPECT_FALSE(feed.StoreOrderProgress(folder, "EMX", report.write())) << c.fileName;
    // Removed so the next case's file is the only order numbered 4.
    fs::remove(file);
  }
}

TEST_F(OrderFeedTest, FileRetriesStopAtFiveSecondsOnTheInjectedClock) {
  // An order file another program is still writing: empty at first.
  const fs::path file = root / "Orders" / "EMB_000001.dat";
  // An empty file stands for an order still being written.
  writeBytes(file, "");
  writeDesign("D1", temp.path() / "designs" / "rose.tap");
  writeMachine("MacInfo_EMB.dat", "EMB");
  OrderFeed feed(machines, time.timing());
  feed.setMachineTable({"EMB"});
  // The main feed retries the empty file until 5000 ms of fake time pass, in pauses of at most 50
  // ms, then gives NoOrders.
  EXPECT_EQ(feed.DispatchProductionOrders(folder)[0].second, FeedOutcome::NoOrders);
  EXPECT_EQ(time.elapsed(), std::chrono::milliseconds(5000));
  EXPECT_GT(time.waits.size(), 1u);
  for (const auto& wait : time.waits) EXPECT_LE(wait, std::chrono::milliseconds(50));

  // Written while the feed waits: read on the next try.
  time = FakeTime{};
  // After the third pause the full record appears, so the feed reads it on its next try and sends
  // it after exactly three pauses.
  time.onWait = [&](int count) {
    if (count == 3) writeBytes(file, bytesText(OrderInformation::read(orderBytes("EMB", 1)).write()));
  };
  OrderFeed second(machines, time.timing());
  second.setMachineTable({"EMB"});
  EXPECT_EQ(second.DispatchProductionOrders(folder)[0].second, FeedOutcome::Sent);
  EXPECT_EQ(time.waits.size(), 3u);

  // The progress store gives up at 5 s too, leaving the file as it was.
  time = FakeTime{};
  // Emptied again for the progress store, which gives up at 5000 ms and leaves the file empty.
  writeBytes(file, "");
  OrderFeed third(machines, time.timing());
  OrderInformation report = OrderInformation::read(orderBytes("EMB", 1));
  EXPECT_FALSE(third.StoreOrderProgress(folder, "EMB", report.write()));
  EXPECT_EQ(time.elapsed(), std::chrono::milliseconds(5000));
  EXPECT_EQ(readBytes(file), "");

  // The window feed reads each file once.
  time = FakeTime{};
  // The window feed does not wait: one read of the empty file, no pause, and false.
  OrderFeed fourth(machines, time.timing());
  EXPECT_FALSE(fourth.PickNextOrder(folder, "EMB", 0));
  EXPECT_TRUE(time.waits.empty());
}

// Reset copies the factory data into place and deletes the order files, but not other files in
// Orders.
TEST_F(OrderFeedTest, ResetRestoresFactoryCopiesAndDropsTheOrders) {
  fs::create_directories(root / "InitializeData");
  fs::create_directories(root / "DB_INIT");
  fs::create_directories(root / "CommonList");
  fs::create_directories(root / "DB");
  // A record shorter than the full one still yields its name; an empty file yields an empty name.
  // The table is expected in file-name order A, B, C, not in write order.
  writeBytes(root / "InitializeData" / "MacInfo_B.dat", std::string("BETA\0", 5));  // short: its name all the same
  writeBytes(root / "InitializeData" / "MacInfo_A.dat", std::string("ALPHA", 5) + std::string(123, '\0'));
  writeBytes(root / "InitializeData" / "MacInfo_C.dat", "");                        // empty: an empty name
  // The old machine file is replaced by the factory copy.
  writeBytes(root / "MachineInfo" / "MacInfo_A.dat", "old");
  // The thread list is copied from InitializeData to CommonList, and DB_INIT's files go to DB.
  writeBytes(root / "InitializeData" / "UserThreadList.dat", std::string(32000, '\x01'));
  writeBytes(root / "DB_INIT" / "Setup.xml", "<setup/>");
  writeOrder({"A", 1});
  writeOrder({"B", 2});
  // A file in Orders that is not an order file survives the reset.
  writeBytes(root / "Orders" / "PRD_Master.db", "master");

  const ProductionResetResult result = ResetProductionData(folder);
  EXPECT_EQ(result.machineTable, (std::vector<std::string>{"ALPHA", "BETA", ""}));
  EXPECT_EQ(readBytes(root / "MachineInfo" / "MacInfo_A.dat").substr(0, 5), "ALPHA");
  EXPECT_EQ(readBytes(root / "CommonList" / "UserThreadList.dat").size(), 32000u);
  EXPECT_EQ(readBytes(root / "DB" / "Setup.xml"), "<setup/>");
  EXPECT_FALSE(fs::exists(root / "Orders" / "A_000001.dat"));
  EXPECT_FALSE(fs::exists(root / "Orders" / "B_000002.dat"));
  EXPECT_EQ(readBytes(root / "Orders" / "PRD_Master.db"), "master");

  // No production folder: nothing at all.
  const auto before = snapshot(temp.path());
  // Without the folder the reset returns an empty table and writes nothing.
  const ProductionResetResult none = ResetProductionData(ProductionFolder(temp.path() / "Missing"));
  EXPECT_TRUE(none.machineTable.empty());
  EXPECT_EQ(snapshot(temp.path()), before);
}

}  // namespace

// A machine's first order cannot be used (a short file of zeros; a whole record whose design
// number is garbage; the first 300 bytes of a finished order, which read as finished): it is
// passed over and left exactly as it is, named once per state of its file (the short finished
// one never, as nothing would be picked), and the good orders behind it go out one after the
// other.
TEST_F(OrderFeedTest, ADamagedFirstOrderIsPassedOverLeftAsItIsAndNamedOnce) {
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;  // null: not named
    FeedOutcome outcome;  // of a pass once the good orders are done
  } cases[] = {
      {"40 bytes of zeros", std::string(40, '\0'), "the record is 40 bytes, not 512", FeedOutcome::Unusable},
      {"a garbage design number",
       [] {
         OrderInformation order;
         order.machineName = "EMB";
         order.sequenceNo = 1;
         order.orderNo = "O1";
         // A whole record whose design number holds bytes that cannot form a design record name.
         order.designNo = std::string("\x01\xFE/..", 5);
         order.quantity = 3;
         return bytesText(order.write());
       }(),
       "design number \"\\x01\\xFE/..\" cannot name a design record", FeedOutcome::NoDesignRecord},
      {"the first 300 bytes of a finished order",
       [] {
         OrderInformation order;
         order.machineName = "EMB";
         order.sequenceNo = 1;
         order.orderNo = "O1";
         order.designNo = "D1";
         order.quantity = 3;
         order.doneCount = 3;
         order.dispatched = 1;
         // Cut to 300 bytes, it still reads as finished, so it is never the candidate and never
         // named.
         return bytesText(order.write()).substr(0, 300);
       }(),
       nullptr, FeedOutcome::NoOrders},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root / "Orders");
    fs::create_directories(root / "Orders");
    const fs::path damaged = root / "Orders" / "EMB_000001.dat";
    writeBytes(damaged, c.bytes);
    const fs::path second = writeOrder({"EMB", 2});
    const fs::path third = writeOrder({"EMB", 3});
    writeDesign("D1", temp.path() / "designs" / "rose.tap");
    writeMachine("MacInfo_EMB.dat", "EMB");
    machines.calls.clear();
    std::vector<std::string> told;
    OrderFeed feed(machines, time.timing());
    feed.setUnusableOrderReport([&](const std::string& machine, const fs::path& file, const std::string& reason) {
      told.push_back(machine + " " + file.filename().string() + ": " + reason);
    });
    feed.setMachineTable({"EMB"});

    // The damaged order 1 is passed over, so order 2 goes.
    EXPECT_EQ(feed.DispatchProductionOrders(folder)[0].second, FeedOutcome::Sent);
    ASSERT_FALSE(machines.calls.empty());
    EXPECT_EQ(machines.calls.back(), "send EMB rose.tap #2");
    EXPECT_EQ(readOrder(second).dispatched, 1);
    // The machine finishes order 2: order 3 is next.
    writeOrder({"EMB", 2, 10, 10, 1});
    EXPECT_EQ(feed.DispatchProductionOrders(folder)[0].second, FeedOutcome::Sent);
    EXPECT_EQ(machines.calls.back(), "send EMB rose.tap #3");
    EXPECT_EQ(readOrder(third).dispatched, 1);
    // The window's own feed passes it over too, and nothing more is told.
    writeOrder({"EMB", 3, 10, 10, 1});
    FeedOutcome outcome{};
    // With order 3 finished too, the window feed gives each case's outcome and names nothing more.
    EXPECT_FALSE(feed.PickNextOrder(folder, "EMB", 0, &outcome));
    EXPECT_EQ(outcome, c.outcome);
    // The damaged file keeps its exact bytes.
    ASSERT_EQ(readBytes(damaged), c.bytes);
    const std::vector<std::string> once =
        c.reason ? std::vector<std::string>{std::string("EMB EMB_000001.dat: ") + c.reason} : std::vector<std::string>{};
    EXPECT_EQ(told, once);

    // Written again, as damaged as before (a second later): named once more, in either feed.
    const auto written = fs::last_write_time(damaged);
    writeBytes(damaged, c.bytes);
    fs::last_write_time(damaged, written + std::chrono::seconds(1));
    EXPECT_EQ(feed.DispatchProductionOrders(folder)[0].second, c.outcome);
    EXPECT_FALSE(feed.PickNextOrder(folder, "EMB", 0, &outcome));
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(readBytes(damaged), c.bytes);
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(told, twice);
  }
}

// Another computer on the same production folder marks the order dispatched while this pass
// waits for another order file: the file as it is then decides, and the order is not sent again.
TEST_F(OrderFeedTest, AnOrderMarkedDispatchedOnDiskDuringThePassIsNotSentAgain) {
  const fs::path first = writeOrder({"EMB", 1});
  const fs::path later = root / "Orders" / "EMB_000002.dat";
  // Still empty, so the feed pauses on it while listing EMB's orders.
  writeBytes(later, "");  // still being written by the other computer
  writeDesign("D1", temp.path() / "designs" / "rose.tap");
  writeMachine("MacInfo_EMB.dat", "EMB");
  // At the second pause the other computer marks order 1 dispatched and finishes writing order 2.
  time.onWait = [&](int count) {
    if (count != 2) return;
    writeOrder({"EMB", 1, 10, 0, 1});
    writeOrder({"EMB", 2});
  };
  OrderFeed feed(machines, time.timing());
  feed.setMachineTable({"EMB"});
  // The re-read order 1, dispatched and unfinished, is the candidate, so the pass is Blocked;
  // nothing is sent and order 2 stays unmarked.
  EXPECT_EQ(feed.DispatchProductionOrders(folder)[0].second, FeedOutcome::Blocked);
  EXPECT_EQ(machines.sends(), 0);
  EXPECT_EQ(readOrder(first).dispatched, 1);
  EXPECT_EQ(readOrder(later).dispatched, 0);
}
