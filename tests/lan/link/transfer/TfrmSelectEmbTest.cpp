/*
 * Exercises the send-design dialog against the loopback server and simulated machines that
 * TransferLoopback provides. Each test writes a design into the temporary folder, opens the dialog
 * on it, picks a machine and clicks send, then runs the event loop until the green complete panel
 * shows or the transfer stops. Simulators are given the state they answer with, and receivers are
 * told where to refuse, stall, drop or slow down. Checks read the dialog's widgets and the frames
 * the simulator and receiver saw.
 */
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <string>

#include "common/protocol/FrameView.h"
#include "lan/link/transfer/TfrmSelectEmb.h"
#include "tests/lan/link/transfer/TransferLoopback.h"

namespace {

// Joins the values with single spaces for failure messages, so {1, 3} gives "1 3" and an empty
// list gives an empty string.
std::string listed(const QList<int>& values) {
  std::string text;
  for (int value : values) text += (text.empty() ? "" : " ") + std::to_string(value);
  return text;
}

class TfrmSelectEmbTest : public TransferLoopback {
 protected:
  // The dialog is returned owned so a test can destroy it while a transfer runs; the design's own
  // folder is passed as the second argument.
  std::unique_ptr<TfrmSelectEmb> openDialog(const std::filesystem::path& design) {
    auto dialog = std::make_unique<TfrmSelectEmb>(server.get());
    dialog->SetSendDesign(qpath(design), qpath(design.parent_path()));
    dialog->show();
    return dialog;
  }

  // The ASSERT only leaves this helper, not the test. setCurrentItem does not emit itemClicked, so
  // the click signal is emitted by hand for the dialog to react to the choice.
  static void pick(TfrmSelectEmb& dialog, const QString& machine) {
    const auto items = dialog.ListBox1->findItems(machine, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    dialog.ListBox1->setCurrentItem(items.first());
    emit dialog.ListBox1->itemClicked(items.first());
  }

  // Complete counts only when the label is enabled and the panel's window colour is pure green;
  // either one alone is not enough.
  static bool completeShown(const TfrmSelectEmb& dialog) {
    return dialog.lblComplete->isEnabled() &&
           dialog.pnlComplete->palette().color(QPalette::Window) == QColor(0x00, 0xFF, 0x00);
  }

  // Counts the frames of kind 'R' with code "RJ" that the simulator received; the tests take these
  // as the dialog's state requests.
  static int stateRequests(const Machine& machine) {
    int count = 0;
    for (const QByteArray& frame : machine.simulator->received())
      if (frameViewOf(frame).is('R', "RJ")) ++count;
    return count;
  }
};

// With no machine connected, the list holds a single red "No connection!" entry and send stays
// disabled.
TEST_F(TfrmSelectEmbTest, NoMachineShowsNoConnectionAndCannotSend) {
  const auto design = write("a.tap", patterned(10));
  auto dialog = openDialog(design);
  ASSERT_EQ(dialog->ListBox1->count(), 1);
  EXPECT_EQ(dialog->ListBox1->item(0)->text(), QStringLiteral("No connection!"));
  EXPECT_EQ(dialog->ListBox1->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_FALSE(dialog->bitbtnSend->isEnabled());
  EXPECT_TRUE(dialog->cbZv1Send->isChecked());
  EXPECT_FALSE(dialog->lblComplete->isEnabled());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select"));
}

// The machine is picked and then deselected, so the send must ask for a machine and never query
// its state.
TEST_F(TfrmSelectEmbTest, SendWithoutASelectedMachineAsksForOne) {
  Machine& machine = connectMachine();
  auto dialog = openDialog(write("a.tap", patterned(10)));
  pick(*dialog, machine.link->displayName());
  dialog->ListBox1->clearSelection();
  dialog->bitbtnSend->click();
  EXPECT_EQ(dialog->edSelectMessage->text(), QStringLiteral("Please select Machine."));
  EXPECT_EQ(stateRequests(machine), 0);
}

TEST_F(TfrmSelectEmbTest, AReadyMachineGetsTheDesignAndTheDialogSaysComplete) {
  Machine& machine = connectMachine();
  machine.simulator->setStateReply("DSN", 200);
  // A .dst has a 512-byte header before its blocks, so 512 + 3 × 3072 bytes gives three blocks:
  // the bar ends at 3 of 3, and the receiver's design is compared with the content after offset
  // 512.
  const std::string content = patterned(512 + 3 * 3072, 5);
  const auto design = write("star.dst", content);
  // The sidecar shares the design's stem with a .zv1 extension. cbZv1Send starts checked, so the
  // sidecar is expected at the receiver.
  write("star.zv1", sidecarBytes());
  auto dialog = openDialog(design);
  pick(*dialog, machine.link->displayName());
  ASSERT_TRUE(dialog->bitbtnSend->isEnabled());
  dialog->bitbtnSend->click();
  ASSERT_TRUE(waitUntil([&] { return completeShown(*dialog); }));
  EXPECT_EQ(stateRequests(machine), 1);
  EXPECT_EQ(dialog->progPatternSend->maximum(), 3);
  EXPECT_EQ(dialog->progPatternSend->value(), 3);
  EXPECT_TRUE(dialog->btnClose->isEnabled());
  EXPECT_TRUE(dialog->bitbtnSend->isEnabled());
  EXPECT_TRUE(dialog->ListBox1->isEnabled());
  EXPECT_EQ(dialog->currentMachineName(), QStringLiteral("0"));
  EXPECT_FALSE(machine.receiver->sidecar().isEmpty());
  EXPECT_TRUE(machine.receiver->design().left(3 * 3072) == qbytes(content.substr(512)));
}

TEST_F(TfrmSelectEmbTest, TheProgressBarShowsNoneOfOneUntilASendKnowsItsBlocks) {
  Machine& machine = connectMachine();
  machine.simulator->setStateReply("DSN", 200);
  auto dialog = openDialog(write("sun.tap", patterned(2 * 3072)));
  EXPECT_EQ(dialog->progPatternSend->minimum(), 0);
  EXPECT_EQ(dialog->progPatternSend->maximum(), 1);
  EXPECT_EQ(dialog->progPatternSend->value(), 0);
  pick(*dialog, machine.link->displayName());
  // Watched while the dialog waits for the machine's state (the event loop runs meanwhile).
  int samples = 0;
  bool everBusy = false;
  QTimer watch;
  watch.setInterval(1);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    ++samples;
    everBusy = everBusy || dialog->progPatternSend->maximum() == dialog->progPatternSend->minimum();
  });
  watch.start();
  dialog->bitbtnSend->click();
  ASSERT_TRUE(waitUntil([&] { return completeShown(*dialog); }));
  EXPECT_GT(samples, 0);
  EXPECT_FALSE(everBusy) << "an empty range draws the busy stripes";
  // 2 × 3072 bytes make two blocks, so the range becomes 0 to 2 once the send knows its blocks.
  EXPECT_EQ(dialog->progPatternSend->maximum(), 2);
}

TEST_F(TfrmSelectEmbTest, UncheckedFunctionSendSendsNoSidecar) {
  Machine& machine = connectMachine();
  machine.simulator->setStateReply("DSN", 0);
  const auto design = write("moon.tap", patterned(100));
  write("moon.zv1", sidecarBytes());
  auto dialog = openDialog(design);
  // With the box cleared, the 100-byte design fits in one frame and no sidecar arrives, even
  // though moon.zv1 exists.
  dialog->cbZv1Send->setChecked(false);
  pick(*dialog, machine.link->displayName());
  dialog->bitbtnSend->click();
  ASSERT_TRUE(waitUntil([&] { return completeShown(*dialog); }));
  EXPECT_TRUE(machine.receiver->sidecar().isEmpty());
  EXPECT_EQ(machine.receiver->framesReceived(), 1);
}

TEST_F(TfrmSelectEmbTest, ABusyOrMenuMachineIsBusy) {
  Machine& machine = connectMachine();
  const auto design = write("a.tap", patterned(100));
  auto dialog = openDialog(design);
  // Both states must give "Machine is busy" and leave send, the list and the sidecar box enabled
  // for another try; nothing reaches the receiver.
  for (const char* state : {"DDD", "DSM"}) {
    machine.simulator->setStateReply(state, 100);
    pick(*dialog, machine.link->displayName());
    dialog->bitbtnSend->click();
    EXPECT_EQ(dialog->edSelectMessage->text(), QStringLiteral("Machine is busy")) << state;
    EXPECT_TRUE(dialog->bitbtnSend->isEnabled());
    EXPECT_TRUE(dialog->ListBox1->isEnabled());
    EXPECT_TRUE(dialog->cbZv1Send->isEnabled());
  }
  EXPECT_EQ(machine.receiver->framesReceived(), 0);
}

TEST_F(TfrmSelectEmbTest, AMachineAlreadyReceivingIsBusyWithoutAStateRequest) {
  Machine& machine = connectMachine();
  // The receiver stops answering after block 1, so the first transfer of 5000 bytes stays running
  // on the link. The dialog must then call the machine busy without sending a state request.
  machine.receiver->setSilentAtBlock(1);
  DesignTransfer::of(machine.link)->SendDesign(qpath(write("first.tap", patterned(5000))));
  ASSERT_TRUE(waitUntil([&] { return machine.receiver->blocksReceived() == 1; }));
  auto dialog = openDialog(write("second.tap", patterned(100)));
  pick(*dialog, machine.link->displayName());
  dialog->bitbtnSend->click();
  EXPECT_EQ(dialog->edSelectMessage->text(), QStringLiteral("Machine is busy"));
  EXPECT_EQ(stateRequests(machine), 0);
}

// The other machine reports "ready" while the chosen one's wait runs; once its link has taken
// that, the test reaches the wait's 3 s limit at once instead of letting the seconds pass.
TEST_F(TfrmSelectEmbTest, AnotherMachinesReadyStateDoesNotReleaseTheWait) {
  Machine& chosen = connectMachine(1);
  Machine& other = connectMachine(2);
  chosen.simulator->setStateReply("DSN", -1);  // never answers
  auto dialog = openDialog(write("a.tap", patterned(100)));
  pick(*dialog, chosen.link->displayName());
  int interval = 0;
  bool waitedOnPastTheOtherState = false;
  bool limitReached = false;
  // The observer receives the chosen link's wait timer. It records the interval and notes when the
  // timer fires. Once the other link has reported state 0 while the limit is still active, it
  // restarts the timer at 0 so the timeout comes on the next pass of the loop.
  chosen.link->setStateWaitObserver([&](QTimer& limit) {
    interval = limit.interval();
    QObject::connect(&limit, &QTimer::timeout, [&] { limitReached = true; });
    // Using the timer as the context drops this connection when the wait's timer is destroyed.
    QObject::connect(other.link, &MachineLink::machineStateChanged, &limit, [&, timer = &limit](int state) {
      if (state != 0) return;
      waitedOnPastTheOtherState = timer->isActive();
      if (waitedOnPastTheOtherState) timer->start(0);
    });
    other.simulator->sendNamed(QStringLiteral("state:DSN"));
  });
  dialog->bitbtnSend->click();
  EXPECT_EQ(interval, MachineLink::StateWaitMilliseconds);
  EXPECT_TRUE(waitedOnPastTheOtherState);
  EXPECT_TRUE(limitReached);
  // The other machine did become ready, yet the chosen one's send still ends as busy with no
  // frames on either side.
  EXPECT_EQ(other.link->machineState(), 0);
  EXPECT_EQ(dialog->edSelectMessage->text(), QStringLiteral("Machine is busy"));
  EXPECT_EQ(chosen.receiver->framesReceived(), 0);
  EXPECT_EQ(other.receiver->framesReceived(), 0);
}

TEST_F(TfrmSelectEmbTest, ARefusalIsShownInRedAndNeverAsComplete) {
  Machine& machine = connectMachine();
  machine.simulator->setStateReply("DSN", 0);
  // Five blocks, with the refusal at block 2: the receiver keeps exactly two. The wait is on
  // transferRunning because complete never shows.
  machine.receiver->setRefuseAtBlock(2);
  const auto design = write("five.tap", patterned(5 * 3072));
  auto dialog = openDialog(design);
  pick(*dialog, machine.link->displayName());
  dialog->bitbtnSend->click();
  ASSERT_TRUE(waitUntil([&] { return !dialog->transferRunning(); }));
  EXPECT_FALSE(completeShown(*dialog));
  EXPECT_TRUE(dialog->edSelectMessage->text().contains(machine.link->displayName()));
  EXPECT_EQ(dialog->edSelectMessage->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_TRUE(dialog->btnClose->isEnabled());
  EXPECT_EQ(machine.receiver->blocksReceived(), 2);
}

TEST_F(TfrmSelectEmbTest, DuringTheTransferTheControlsAreHeld) {
  Machine& machine = connectMachine();
  machine.simulator->setStateReply("DSN", 0);
  // 100 ms per answer keeps the transfer running just after the click, so the held controls can be
  // checked.
  machine.receiver->setAnswerDelay(100);
  auto dialog = openDialog(write("slow.tap", patterned(4 * 3072)));
  pick(*dialog, machine.link->displayName());
  dialog->bitbtnSend->click();
  ASSERT_TRUE(dialog->transferRunning());
  EXPECT_FALSE(dialog->btnClose->isEnabled());
  EXPECT_FALSE(dialog->ListBox1->isEnabled());
  EXPECT_FALSE(dialog->bitbtnSend->isEnabled());
  emit dialog->ListBox1->itemClicked(dialog->ListBox1->item(0));  // changes nothing
  EXPECT_FALSE(dialog->bitbtnSend->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return completeShown(*dialog); }));
}

// The bar shows the blocks as they go, not only once the transfer has ended: the blocks the
// network thread sends on the machine's answers show before the answer to the last block
// reaches the machine's window. The machine answers each block a little after the network
// thread may tell the windows' thread again, so every block the express path sends is told
// before the next answer, and the bar passes through every count while the blocks go.
TEST_F(TfrmSelectEmbTest, TheProgressBarMovesWhileTheBlocksGo) {
  // Answers are not routed by the fixture here: the test routes them itself, so it can mark the
  // answer to the last block before passing it on.
  Machine& machine = connectMachine(1, false);
  machine.simulator->setStateReply("DSN", 0);
  // Each answer comes 30 ms after the express notice interval, so every block the network thread
  // sends is reported to the window thread before the next answer.
  const auto pace = LinkChannel::ExpressNoticeInterval + std::chrono::milliseconds(30);
  machine.receiver->setAnswerDelay(static_cast<int>(pace.count()));
  MachineLink* link = machine.link;
  ASSERT_TRUE(link);
  constexpr int Blocks = 6;
  auto dialog = openDialog(write("go.tap", patterned(Blocks * 3072)));
  bool lastAnswerHere = false;
  QObject::connect(link, &MachineLink::frameReceived, link, [&](const QByteArray& frame) {
    if (!frameViewOf(frame).is('M', "PPR")) return;
    DesignTransfer* transfer = DesignTransfer::of(link);
    // When the answer arrives and the transfer has already sent all six blocks, this is the answer
    // to the last block.
    if (transfer->blocksSent() == Blocks) lastAnswerHere = true;
    transfer->onAcknowledge(frame);
  });
  QList<int> shownBeforeTheLastAnswer;
  // Only values shown before that last answer are kept.
  QObject::connect(dialog->progPatternSend, &QProgressBar::valueChanged, dialog.get(), [&](int value) {
    if (!lastAnswerHere) shownBeforeTheLastAnswer << value;
  });
  pick(*dialog, link->displayName());
  dialog->bitbtnSend->click();
  ASSERT_TRUE(waitUntil([&] { return completeShown(*dialog); }));
  EXPECT_TRUE(lastAnswerHere);
  EXPECT_EQ(dialog->progPatternSend->value(), Blocks);
  // Block 1 goes from this thread and shows as it goes; so must every count after it but the
  // last.
  QList<int> missing;
  // Counts 1 to 5 must each have appeared before the last answer; count 6 may show only after it.
  for (int block = 1; block < Blocks; ++block)
    if (!shownBeforeTheLastAnswer.contains(block)) missing << block;
  EXPECT_TRUE(missing.isEmpty()) << "not shown before the last answer: " << listed(missing)
                                 << "; shown: " << listed(shownBeforeTheLastAnswer);
}

TEST_F(TfrmSelectEmbTest, ClosingTheDialogMidTransferLetsTheTransferFinish) {
  Machine& machine = connectMachine();
  machine.simulator->setStateReply("DSN", 0);
  machine.receiver->setAnswerDelay(50);
  auto dialog = openDialog(write("go.tap", patterned(4 * 3072)));
  pick(*dialog, machine.link->displayName());
  dialog->bitbtnSend->click();
  // Destroying the dialog right after the click must neither stop the transfer nor leave the link
  // busy.
  dialog.reset();
  ASSERT_TRUE(waitUntil([&] { return machine.receiver->designsCompleted() == 1; }));
  ASSERT_TRUE(waitUntil([&] { return machine.link->isReady(); }));
}

TEST_F(TfrmSelectEmbTest, AMachineGoneSinceTheListWasFilledGivesTheControlsBack) {
  Machine& machine = connectMachine();
  auto dialog = openDialog(write("a.tap", patterned(100)));
  const QString name = machine.link->displayName();
  // The machine drops after the list was filled, so the picked name is stale. The send must return
  // the controls and refill the list with the "No connection!" entry.
  machine.simulator->abort();
  ASSERT_TRUE(waitUntil([&] { return server->connectionCount() == 0; }));
  pick(*dialog, name);
  dialog->bitbtnSend->click();
  EXPECT_TRUE(dialog->ListBox1->isEnabled());
  EXPECT_TRUE(dialog->cbZv1Send->isEnabled());
  EXPECT_FALSE(dialog->transferRunning());
  EXPECT_EQ(dialog->ListBox1->findItems(QStringLiteral("No connection!"), Qt::MatchExactly).size(), 1);
}

TEST_F(TfrmSelectEmbTest, TheMachineDroppingMidTransferIsReported) {
  Machine& machine = connectMachine();
  machine.simulator->setStateReply("DSN", 0);
  // The receiver disconnects at block 2 of 4; the failure message must name the machine, and close
  // must be enabled again.
  machine.receiver->setDisconnectAtBlock(2);
  auto dialog = openDialog(write("drop.tap", patterned(4 * 3072)));
  const QString name = machine.link->displayName();
  pick(*dialog, name);
  dialog->bitbtnSend->click();
  ASSERT_TRUE(waitUntil([&] { return !dialog->transferRunning(); }));
  EXPECT_FALSE(completeShown(*dialog));
  EXPECT_TRUE(dialog->edSelectMessage->text().contains(name));
  EXPECT_TRUE(dialog->btnClose->isEnabled());
}

}  // namespace
