// The transfer plugged into the real machine window: the window's dispatcher hands it the
// block answers, error stops and design confirmations of its machine.
#include "lan/link/forms/TMDIChild.h"
#include "lan/link/transfer/DesignTransferRoutes.h"
#include "tests/lan/link/transfer/TransferLoopback.h"

namespace {

class MachineWindowTransferTest : public TransferLoopback {
 protected:
  // The window is built for the link, and the transfer is wired to its dispatcher. The fixture
  // owns the window until teardown.
  TMDIChild* openWindow(Machine& machine) {
    auto* window = new TMDIChild(machine.link);
    installDesignTransfer(*window, machine.link);
    windows.emplace_back(window);
    return window;
  }
  std::vector<std::unique_ptr<TMDIChild>> windows;

  void TearDown() override {
    // The windows are destroyed before the base teardown, so none outlives the link it was opened
    // for.
    windows.clear();
    TransferLoopback::TearDown();
  }
};

TEST_F(MachineWindowTransferTest, TheWindowDrivesTheTransferToCompletion) {
  Machine& machine = connectMachine(1, false);
  openWindow(machine);
  // After the 512-byte header, 3 × 3072 + 1 bytes remain, which make four blocks.
  const std::string content = patterned(512 + 3 * 3072 + 1);
  const auto path = write("win.dst", content);
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  Ending ending;
  ending.watch(transfer);
  transfer->SendDesign(qpath(path));
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  EXPECT_EQ(ending.outcome, DesignTransfer::Outcome::Completed);
  EXPECT_EQ(ending.count, 1);
  EXPECT_EQ(machine.receiver->blocksReceived(), 4);
  // Only the content part is compared; what follows it in the received design is zero padding.
  EXPECT_TRUE(machine.receiver->design().left(static_cast<qsizetype>(content.size() - 512)) ==
              qbytes(content.substr(512)));
}

TEST_F(MachineWindowTransferTest, AnErrorStopEndsTheTransferWithTheErrorText) {
  Machine& machine = connectMachine(1, false);
  openWindow(machine);
  machine.receiver->setSilentAtBlock(1);
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  Ending ending;
  ending.watch(transfer);
  transfer->SendDesign(qpath(write("err.tap", patterned(3 * 3072))));
  ASSERT_TRUE(waitUntil([&] { return machine.receiver->blocksReceived() == 1; }));
  // The machine's error frame goes through the window's dispatcher and must end the transfer as
  // MachineError, with text starting "E-12".
  machine.simulator->sendNamed(QStringLiteral("frame:M:DSE:0c00"));
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  EXPECT_EQ(ending.outcome, DesignTransfer::Outcome::MachineError);
  EXPECT_TRUE(ending.message.startsWith(QStringLiteral("E-12"))) << ending.message.toStdString();
  EXPECT_TRUE(machine.link->isReady());
}

TEST_F(MachineWindowTransferTest, AConfirmedDesignIsFoundAtTheNextStatus) {
  Machine& machine = connectMachine(1, false);
  TMDIChild* window = openWindow(machine);
  const auto path = write("ROSE.tap", patterned(200));
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  transfer->setSidecarFirst(true);
  Ending ending;
  ending.watch(transfer);
  transfer->SendDesign(qpath(path));
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));

  // The machine confirms design 7 under the sent file's name, which clears the record's pending
  // state and stores its number.
  machine.receiver->confirm8({7, "ROSE", 4321});
  ASSERT_TRUE(waitUntil([&] { return !cache->file().load().empty() && !cache->file().load()[0].pending(); }));
  EXPECT_EQ(cache->file().load()[0].designNumber, 7);

  MachineProfile& profile = machine.simulator->profile();
  profile.designNumber = 7;
  profile.designName = "ROSE";
  profile.stitches = 4321;
  // A status with the same number, name and stitch count lets the window find the sent file as the
  // machine's design.
  machine.simulator->sendNamed(QStringLiteral("status"));
  ASSERT_TRUE(waitUntil([&] { return window->thumbnailFlag(); }));
  EXPECT_EQ(window->machineDesignPath(), qpath(path));
}

TEST_F(MachineWindowTransferTest, TheMachinesListKeepsWhatItHoldsAndDropsTheRest) {
  Machine& machine = connectMachine(1, false);
  openWindow(machine);
  const auto kept = write("KEEP.tap", patterned(100));
  const auto lost = write("LOST.tap", patterned(100));
  write("KEEP.zv1", sidecarBytes());
  write("LOST.zv1", sidecarBytes());
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  // With the sidecar sent, the machine's name must match the file's for a confirmation.
  transfer->setSidecarFirst(true);
  for (const auto& path : {lost, kept}) {
    Ending ending;
    ending.watch(transfer);
    transfer->SendDesign(qpath(path));
    ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  }
  ASSERT_EQ(cache->file().load().size(), 2u);
  // The machine now lists only KEEP, as number 3. The record for LOST is dropped, and KEEP's
  // record takes number 3.
  machine.receiver->sendPatternNames(3, {{3, "KEEP", 100}});
  ASSERT_TRUE(waitUntil([&] { return cache->file().load().size() == 1; }));
  EXPECT_EQ(cache->file().load()[0].designPath, kept.string());
  EXPECT_EQ(cache->file().load()[0].designNumber, 3);
}

}  // namespace
