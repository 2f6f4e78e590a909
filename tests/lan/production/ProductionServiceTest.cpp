// The machine window's production service in the running program's shape: a real main window
// with the production parts installed, and a simulated machine that sends its 'p' frames over
// loopback TCP. The thread list lies in the default production folder of the data folder.
#include "lan/wiring/ProductionServiceParts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <map>

#include "lan/link/forms/TMDIChild.h"
#include "lan/production/ProductionControl.h"
#include "lan/production/ProductionService.h"
#include "lan/wiring/DesignTransferParts.h"
#include "lan/wiring/ProductionControlParts.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/lan/production/SteppingTime.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SimulatedDesignReceiver.h"
#include "tools/simulator/SimulatedMachine.h"
#include "tools/simulator/SimulatedProduction.h"

namespace fs = std::filesystem;

namespace {

// Record r of the fixture list: its number in bytes 0-1, 0x5A in byte 31.
std::string threadListBytes(std::size_t records) {
  std::string bytes(records * 32, '\0');
  for (std::size_t r = 0; r < records; ++r) {
    bytes[r * 32] = static_cast<char>((r + 1) & 0xFF);
    bytes[r * 32 + 1] = static_cast<char>((r + 1) >> 8);
    bytes[r * 32 + 31] = 0x5A;
  }
  return bytes;
}

QByteArray expectedPage(const std::string& list, std::size_t page) {
  QByteArray records(3200, '\0');
  for (std::size_t i = 0; i < 3200; ++i)
    if (page * 3200 + i < list.size()) records[static_cast<qsizetype>(i)] = list[page * 3200 + i];
  return records;
}

class ProductionServiceTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    static bool installed = false;
    if (!installed) {
      installDesignTransferParts();
      installProductionControlParts();
      installProductionServiceParts();
    }
    installed = true;
    productionServiceSettings().refreshProductionMain = [this] { ++refreshes; };
    productionServiceSettings().clock = [this] { return time.now; };
    productionServiceSettings().timers = [this] { return std::make_unique<SteppingTime::Timer>(time); };
    production = fs::path(data.filePath(QStringLiteral("data/Production")).toStdString());
    fs::create_directories(production / "CommonList");
    form = makeForm();
    form->SetProductionControl(true);
    simulated = std::make_unique<SimulatedMachine>();
    peer = new SimulatedProduction(simulated.get());
    simulated->setAnswerStatusRequests(false);
    simulated->connectToServer(QHostAddress::LocalHost, form->server()->port(),
                               QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(formtest::waitFor([this] { return !form->MachineWindows().isEmpty(); }));
    window = qobject_cast<TMDIChild*>(form->MachineWindows().front()->widget());
    ASSERT_TRUE(window);
    window->setPauseTimer([this](int, std::function<void()> then) { pauses.push_back(std::move(then)); });
    service = window->findChild<ProductionService*>();
    ASSERT_TRUE(service);
  }

  void TearDown() override {
    productionServiceSettings() = {};
    simulated.reset();
    form.reset();
  }

  // Everything the machine sent before has been handled once the window has taken a status
  // frame sent after it (one connection keeps the order): it arms the pause of its text request
  // (the pause before ends first: one runs at a time).
  void handled() {
    for (auto& then : std::exchange(pauses, {})) then();
    // A request those pauses sent has reached the machine (and been counted) before a marker
    // sent after it.
    ASSERT_TRUE(drain(window->link(), *simulated));
    simulated->sendNamed(QStringLiteral("status"));
    ASSERT_TRUE(formtest::waitFor([this] { return !pauses.empty(); }));
  }

  // Fires the pause after a status frame; true when a "CESPD" request then reaches the machine.
  bool textRequestFollows() {
    const int before = peer->productionInfoRequests();
    for (auto& then : std::exchange(pauses, {})) then();
    simulated->sendNamed(QStringLiteral("status"));  // its pause is armed after the request went out
    EXPECT_TRUE(formtest::waitFor([this] { return !pauses.empty(); }));
    return peer->productionInfoRequests() > before;
  }

  SteppingTime time;
  fs::path production;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<SimulatedMachine> simulated;
  SimulatedProduction* peer = nullptr;
  TMDIChild* window = nullptr;
  ProductionService* service = nullptr;
  std::vector<std::function<void()>> pauses;
  int refreshes = 0;
};

}  // namespace

TEST_F(ProductionServiceTest, EachPageRequestGetsItsHundredRecordsAndAShortListEndsInFreeSlots) {
  const std::string list = threadListBytes(250);  // 8000 bytes: pages 0 and 1 full, 2 half
  writeBytes(production / "CommonList" / "UserThreadList.dat", list);
  for (int page = 0; page <= 10; ++page) peer->requestThreadListPage(static_cast<std::uint8_t>(page));
  ASSERT_TRUE(formtest::waitFor([this] { return peer->pagesReceived().size() >= 10; }));
  handled();
  ASSERT_EQ(peer->pagesReceived().size(), 10);  // page 10 gets nothing
  for (int page = 0; page < 10; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(peer->pagesReceived()[page].number, page);
    EXPECT_EQ(peer->pagesReceived()[page].records, expectedPage(list, static_cast<std::size_t>(page)));
  }
  EXPECT_NE(peer->pagesReceived()[2].records.mid(49 * 32, 32), QByteArray(32, '\0'));
  EXPECT_EQ(peer->pagesReceived()[2].records.mid(50 * 32, 32), QByteArray(32, '\0'));
}

TEST_F(ProductionServiceTest, AListThatCannotBeReadIsTriedForTwoSecondsAndGoesOutAsFreeSlots) {
  peer->requestThreadListPage(4);
  ASSERT_TRUE(formtest::waitFor([this] { return peer->pagesReceived().size() == 1; }));
  EXPECT_EQ(peer->pagesReceived()[0].number, 4);
  EXPECT_EQ(peer->pagesReceived()[0].records, QByteArray(3200, '\0'));
  EXPECT_EQ(time.now - std::chrono::steady_clock::time_point{}, std::chrono::seconds(2));
  EXPECT_GT(time.pauses, 1);
  EXPECT_FALSE(fs::exists(production / "CommonList" / "UserThreadList.dat"));
}

TEST_F(ProductionServiceTest, TheProductionTextsEndTheTextRequests) {
  handled();
  EXPECT_TRUE(textRequestFollows());
  QByteArray text1(128, 'a'), text2(128, 'b');
  text1[0] = 0;  // text 1 empty, text 2 not: no request either
  peer->sendProductionTexts(text1, text2);
  handled();
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(window->productionText1().data()), 128), text1);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(window->productionText2().data()), 128), text2);
  EXPECT_FALSE(textRequestFollows());
}

TEST_F(ProductionServiceTest, AMachineThatAnswersTheRequestWithItsTextsIsAskedOnce) {
  peer->setAnswerTexts("ORDER", "");
  handled();
  EXPECT_TRUE(textRequestFollows());
  ASSERT_TRUE(formtest::waitFor([this] { return window->productionText1()[0] == 'O'; }));
  handled();
  EXPECT_FALSE(textRequestFollows());
  EXPECT_EQ(peer->productionInfoRequests(), 1);
}

// An order record as the order file and the machine's report hold it: machine name at 0,
// sequence number at 16, design number at 36, quantity 52, done 54, delivery date 56, job
// minutes 60, dispatched 96; byte 511 marks the reserved bytes.
QByteArray orderRecord(const char* machine, std::uint32_t sequence, std::uint16_t done, std::uint32_t date,
                       std::uint32_t minutes, char reserved) {
  QByteArray order(512, '\0');
  order.replace(0, static_cast<qsizetype>(std::strlen(machine)), machine);
  for (int i = 0; i < 4; ++i) order[16 + i] = static_cast<char>((sequence >> (8 * i)) & 0xFF);
  order.replace(36, 2, "D1");
  order[52] = 5;
  order[54] = static_cast<char>(done);
  for (int i = 0; i < 4; ++i) order[56 + i] = static_cast<char>((date >> (8 * i)) & 0xFF);
  for (int i = 0; i < 4; ++i) order[60 + i] = static_cast<char>((minutes >> (8 * i)) & 0xFF);
  order[96] = 1;
  order[511] = reserved;
  return order;
}

TEST_F(ProductionServiceTest, TheBlockIsKeptAndProgressIsStoredInTheOrderFileAndStartsTheOrderFeed) {
  peer->sendOrderBusy(0x1234);
  handled();
  EXPECT_EQ(service->orderBusyWord(), 0x1234);
  EXPECT_EQ(refreshes, 1);
  EXPECT_FALSE(window->tmPRD_ORDER->isActive());

  const fs::path orderFile = production / "Orders" / "MACHINE-A_000007.dat";
  fs::create_directories(production / "Orders");
  writeBytes(orderFile, orderRecord("MACHINE-A", 7, 0, 0, 0, 0x11).toStdString());
  const QByteArray report = orderRecord("MACHINE-A", 7, 3, 46000, 95, 0x77);
  peer->sendOrderProgress(report);
  handled();
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(service->orderRecord().data()), 512), report);
  // Done, delivery date and job minutes from the report; the rest as the file had it.
  EXPECT_EQ(QByteArray::fromStdString(readBytes(orderFile)), orderRecord("MACHINE-A", 7, 3, 46000, 95, 0x11));
  EXPECT_TRUE(window->tmPRD_ORDER->isActive());
  EXPECT_EQ(window->tmPRD_ORDER->interval(), 5000);
  EXPECT_EQ(refreshes, 2);
}

TEST_F(ProductionServiceTest, AReportNamingAnotherPlaceWritesNothing) {
  fs::create_directories(production / "Orders");
  writeBytes(production / "MACHINE-A_000007.dat", orderRecord("MACHINE-A", 7, 0, 0, 0, 0).toStdString());
  writeBytes(production / "Orders" / "MACHINE-B_000007.dat", orderRecord("MACHINE-B", 7, 0, 0, 0, 0).toStdString());
  const auto listing = [this] {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(data.path().toStdString())))
      if (entry.is_regular_file() && entry.path().extension() == ".dat") files[entry.path()] = readBytes(entry.path());
    return files;
  };
  const auto before = listing();
  for (const char* name : {"../MACHINE-A", "MACHINE-B", "..", "", "a/b", "MACHINE-A\x01"}) {
    SCOPED_TRACE(name);
    peer->sendOrderProgress(orderRecord(name, 7, 4, 1, 1, 0));
    handled();
  }
  EXPECT_EQ(listing(), before);
}

TEST_F(ProductionServiceTest, FramesTooShortForWhatTheyCarryAreDropped) {
  // Each frame is one byte shorter than what it must carry: the block from byte 9, the second
  // text from byte 139, the order record from byte 9 (a machine frame has no end marker).
  struct Case {
    const char* letters;
    int values;
  };
  for (const Case& c : {Case{"CC", 127}, Case{"CM", 2 + 128 + 127}, Case{"P", 511}}) {
    SCOPED_TRACE(c.letters);
    peer->sendProductionFrame(c.letters, QByteArray(c.values, 'x'));
    handled();
  }
  EXPECT_EQ(service->orderBusyWord(), 0);
  EXPECT_EQ(window->productionText1()[0], 0);
  EXPECT_EQ(window->productionText2()[0], 0);
  EXPECT_EQ(service->orderRecord()[0], 0);
  EXPECT_FALSE(window->tmPRD_ORDER->isActive());
  EXPECT_EQ(refreshes, 0);
}

// Closed by 0x0D 0x00, a frame one byte short of what it carries is still short: the closing
// bytes are no part of the block, the texts or the order record; a whole one closed so is taken.
TEST_F(ProductionServiceTest, ClosingBytesAreNoPartOfWhatAFrameCarries) {
  const QByteArray mark("\x0D\x00", 2);
  struct Case {
    const char* letters;
    int values;
  };
  for (const Case& c : {Case{"CC", 127}, Case{"CM", 2 + 128 + 127}, Case{"P", 511}}) {
    SCOPED_TRACE(c.letters);
    peer->sendProductionFrame(c.letters, QByteArray(c.values, 'x') + mark);
    handled();
  }
  EXPECT_EQ(service->productionBlock()[0], 0);
  EXPECT_EQ(window->productionText2()[0], 0);
  EXPECT_EQ(service->orderRecord()[0], 0);
  EXPECT_EQ(refreshes, 0);

  QByteArray block(128, 'b');
  block[62] = 0x34;
  block[63] = 0x12;
  peer->sendProductionFrame("CC", block + mark);
  handled();
  EXPECT_EQ(service->orderBusyWord(), 0x1234);
  EXPECT_EQ(service->productionBlock()[127], 'b');
}

TEST_F(ProductionServiceTest, WhileProductionControlIsOffTheProductionFramesAreIgnored) {
  writeBytes(production / "CommonList" / "UserThreadList.dat", threadListBytes(1000));
  form->SetProductionControl(false);
  peer->requestThreadListPage(0);
  peer->sendOrderBusy(1);
  peer->sendProductionTexts(QByteArray(128, 'a'), QByteArray(128, 'b'));
  QByteArray order(512, '\0');
  order.replace(0, 9, "127.0.0.2");
  peer->sendOrderProgress(order);
  handled();
  EXPECT_TRUE(peer->pagesReceived().isEmpty());
  EXPECT_EQ(service->orderBusyWord(), 0);
  EXPECT_EQ(window->productionText1()[0], 0);
  EXPECT_FALSE(window->tmPRD_ORDER->isActive());
  EXPECT_EQ(refreshes, 0);
  // The text request does not depend on the switch.
  EXPECT_TRUE(textRequestFollows());
}

// The whole round with the simulated machine: a progress report starts the window's feed, the
// feed sends the order with the lowest number, the machine reports it done once its design has
// arrived, and at the next tick of the window's timer (fired here) the finished order goes and
// the next one follows.
TEST_F(ProductionServiceTest, OrdersFollowOneAnotherAsTheMachineReportsThemDone) {
  const fs::path designs = fs::path(data.filePath(QStringLiteral("designs")).toStdString());
  fs::create_directories(designs);
  std::string design(4000, '\0');
  for (std::size_t i = 0; i < design.size(); ++i) design[i] = static_cast<char>(i % 199);
  writeBytes(designs / "rose.tap", design);
  std::string sidecar(3072, '\x21');
  sidecar.replace(0, 4, "\x55\xAA\x55\xAA");
  writeBytes(designs / "rose.zv1", sidecar);
  std::string designRecord(1536, '\0');
  designRecord.replace(0, 2, "D1");
  designRecord.replace(256, (designs / "rose.tap").string().size(), (designs / "rose.tap").string());
  fs::create_directories(production / "DesignData");
  writeBytes(production / "DesignData" / "D1.dat", designRecord);
  fs::create_directories(production / "Orders");
  for (std::uint32_t sequence : {12u, 7u}) {
    QByteArray order = orderRecord("MACHINE-A", sequence, 0, 0, 0, 0);
    order[52] = 2;   // quantity
    order[96] = 0;   // waiting
    const std::string number = sequence < 10 ? "00000" + std::to_string(sequence) : "0000" + std::to_string(sequence);
    writeBytes(production / "Orders" / ("MACHINE-A_" + number + ".dat"), order.toStdString());
  }
  simulated->setStateReply("DSN", 0);
  auto* receiver = new SimulatedDesignReceiver(simulated.get());
  peer->reportOrdersDone(receiver);
  const QString caption = window->Caption();
  ASSERT_EQ(caption, "MACHINE-A");

  peer->sendOrderProgress(orderRecord("MACHINE-A", 1, 0, 0, 0, 0));  // no such order: only starts the feed
  handled();
  ASSERT_TRUE(window->tmPRD_ORDER->isActive());
  ProductionControl::instance()->WindowOrderTimer(caption);
  ASSERT_TRUE(formtest::waitFor([&] { return peer->ordersReceived().size() == 1 && window->tmPRD_ORDER->isActive(); }));
  const QByteArray first = peer->ordersReceived()[0];
  EXPECT_EQ(first.left(10), QByteArray("MACHINE-A\0", 10));
  EXPECT_EQ(static_cast<unsigned char>(first[16]), 7);
  EXPECT_EQ(receiver->design().left(4000), QByteArray::fromStdString(design));
  // The report is in the order's file: done 2 of 2, sent.
  const std::string seven = readBytes(production / "Orders" / "MACHINE-A_000007.dat");
  ASSERT_EQ(seven.size(), 512u);
  EXPECT_EQ(seven[54], 2);
  EXPECT_EQ(seven[96], 1);

  ProductionControl::instance()->WindowOrderTimer(caption);
  ASSERT_TRUE(formtest::waitFor([&] { return peer->ordersReceived().size() == 2; }));
  EXPECT_EQ(static_cast<unsigned char>(peer->ordersReceived()[1][16]), 12);
  EXPECT_FALSE(fs::exists(production / "Orders" / "MACHINE-A_000007.dat"));
  EXPECT_EQ(receiver->designsCompleted(), 2);
}
