/*
 * Drives design sends over a loopback link to simulated machines and checks what arrives. Each
 * case gets the link's transfer with DesignTransfer::of, watches its one ending through Ending,
 * and then sends. Some cases change the simulated receiver first so that it refuses a block, stays
 * silent, drops the connection, or delays its answers. They then check the outcome, the ending
 * message, the blocks the receiver holds, and whether the link is ready again. TestTime swaps in a
 * clock and answer timer that move only when the test says, so the three-second silence can be
 * timed exactly. Other cases check the refusals made before anything is sent, the record written
 * to the design cache, and a send that keeps going while the windows' thread is blocked.
 */
#include <sys/stat.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "common/protocol/transfer/DesignBlockFrame.h"
#include "tests/lan/link/ManualReceiveCheckTimer.h"
#include "tests/lan/link/transfer/TransferLoopback.h"

namespace {

using Outcome = DesignTransfer::Outcome;
using namespace std::chrono_literals;

// Time that moves only when the test moves it, and the one-shot timer of the answer wait on it:
// the timer falls due its interval after it was started and fires as the test moves time past
// that moment. Read from the network thread too.
class TestTime {
 public:
  // The clock captures the shared state, not this object, so it stays valid inside the transfer.
  // It reads the atomic millisecond counter and adds it to a base of one hour past the
  // steady_clock epoch.
  DesignTransfer::Clock clock() const {
    return [state = state_] {
      return std::chrono::steady_clock::time_point(1h) + std::chrono::milliseconds(state->now.load());
    };
  }
  // Every timer made here shares one state, so starting any of them replaces the armed due time
  // and callback.
  std::unique_ptr<WaitTimer> timer() const { return std::make_unique<Timer>(state_); }

  // Moves time on by `step`; the timer fires each time it falls due on the way, at that moment.
  void advance(std::chrono::milliseconds step) {
    // Worked example: the timer is started at now 1000 with an interval of 3000, so it is due at
    // 4000. advance(2999) reaches 3999 and nothing fires. advance(1) reaches 4000, sets now to
    // 4000, disarms and fires. The loop fires again if the callback re-arms at or before the
    // target.
    const long long until = state_->now + step.count();
    while (state_->armed && state_->due <= until) {
      state_->now = state_->due;
      // The timer is disarmed before the callback runs, so a restart from inside the callback arms
      // it again instead of being wiped out.
      state_->armed = false;
      // The callback is copied first because a restart inside it moves a new function into
      // state_->fired, which would destroy the one that is running.
      const auto fired = state_->fired;
      fired();
    }
    state_->now = until;
  }

 private:
  struct State {
    std::atomic<long long> now{0};  // milliseconds
    bool armed = false;
    long long due = 0;
    std::function<void()> fired;
  };
  class Timer : public WaitTimer {
   public:
    explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void start(std::chrono::milliseconds interval, std::function<void()> fired) override {
      state_->armed = true;
      // The due time counts from the test time at the moment of the start, so restarting the timer
      // on each block pushes the deadline on.
      state_->due = state_->now + interval.count();
      state_->fired = std::move(fired);
    }
    void stop() override { state_->armed = false; }

   private:
    std::shared_ptr<State> state_;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

class DesignTransferTest : public TransferLoopback {
 protected:
  // Waits until the simulator has seen a state request sent after everything before it:
  // frames are ordered, so nothing sent earlier can still be on its way.
  void drain(Machine& machine) {
    // Only the growth of the received count matters, not its value, so frames from earlier steps
    // do no harm.
    const auto before = machine.simulator->received().size();
    machine.link->SendStateQuery();
    ASSERT_TRUE(waitUntil([&] { return machine.simulator->received().size() > before; }));
  }

  // The design part the machine received equals the file's bytes from `from`, padded with zeros.
  static void expectReceived(const SimulatedDesignReceiver& receiver, const std::string& file, std::size_t from) {
    const QByteArray expected = qbytes(file.substr(from));
    const QByteArray& got = receiver.design();
    // The receiver stores whole blocks, so its size is a multiple of 3072 and at least the size of
    // the expected bytes.
    ASSERT_EQ(got.size() % 3072, 0);
    ASSERT_GE(got.size(), expected.size());
    EXPECT_TRUE(got.left(expected.size()) == expected);
    // Every byte past the file's content must be a zero pad.
    EXPECT_EQ(got.mid(expected.size()).count('\0'), got.size() - expected.size());
  }
};

TEST_F(DesignTransferTest, TapIsReceivedByteIdentical) {
  Machine& machine = connectMachine();
  // 3 × 3072 + 100 bytes fill three blocks and part of a fourth, so four blocks are sent, reported
  // and received.
  const std::string content = patterned(3 * 3072 + 100);
  const auto path = write("rose.tap", content);
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  // The transfer belongs to the link: a second lookup returns the same object.
  ASSERT_EQ(DesignTransfer::of(machine.link), transfer);
  Ending ending;
  ending.watch(transfer);
  QSignalSpy blocks(transfer, &DesignTransfer::blockSent);

  ASSERT_TRUE(transfer->SendDesign(qpath(path)));
  // While the send runs, the link reports that it is busy; at the end it is ready again.
  EXPECT_FALSE(machine.link->isReady());
  EXPECT_TRUE(machine.link->transferRunning());
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  EXPECT_EQ(ending.outcome, Outcome::Completed);
  EXPECT_EQ(blocks.size(), 4);
  EXPECT_EQ(machine.receiver->blocksReceived(), 4);
  EXPECT_EQ(machine.receiver->blockCount(), 4);
  EXPECT_TRUE(machine.receiver->sidecar().isEmpty());
  expectReceived(*machine.receiver, content, 0);
  EXPECT_TRUE(machine.link->isReady());
  EXPECT_FALSE(machine.link->transferRunning());
}

TEST_F(DesignTransferTest, DstGoesWithoutItsHeaderAndItsSidecarFirst) {
  Machine& machine = connectMachine();
  // A .DST file loses its 512-byte header. The remaining 2 × 3072 + 7 bytes make three design
  // blocks, sent after the sidecar, hence the order true, false, false, false. The sidecar is
  // found even though its extension is written Zv1.
  const std::string content = patterned(512 + 2 * 3072 + 7, 3);
  const auto path = write("tulip.DST", content);
  const std::string sidecar = sidecarBytes();
  write("tulip.Zv1", sidecar);
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  transfer->setSidecarFirst(true);
  Ending ending;
  ending.watch(transfer);
  std::vector<bool> order;
  QObject::connect(machine.receiver, &SimulatedDesignReceiver::blockReceived, &ending.context,
                   [&](int, int, bool isSidecar) { order.push_back(isSidecar); });

  ASSERT_TRUE(transfer->SendDesign(qpath(path)));
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  EXPECT_EQ(ending.outcome, Outcome::Completed);
  EXPECT_TRUE(transfer->sidecarSent());
  EXPECT_EQ(order, (std::vector<bool>{true, false, false, false}));
  EXPECT_TRUE(machine.receiver->sidecar() == qbytes(sidecar));
  expectReceived(*machine.receiver, content, 512);
}

TEST_F(DesignTransferTest, NoSidecarBlockWhenNotWantedOrNotThere) {
  Machine& machine = connectMachine();
  const auto path = write("lily.tap", patterned(100));
  write("lily.zv1", sidecarBytes());
  const auto bare = write("bare.tap", patterned(100));
  DesignTransfer* transfer = DesignTransfer::of(machine.link);

  transfer->setSidecarFirst(false);
  Ending first;
  first.watch(transfer);
  transfer->SendDesign(qpath(path));
  ASSERT_TRUE(waitUntil([&] { return first.ended; }));
  EXPECT_FALSE(transfer->sidecarSent());
  // The frame count runs across both sends. With the sidecar turned off, the first send is one
  // block despite lily.zv1. The second send has no sidecar to find, so the total reaches 2.
  EXPECT_EQ(machine.receiver->framesReceived(), 1);

  transfer->setSidecarFirst(true);
  Ending second;
  second.watch(transfer);
  transfer->SendDesign(qpath(bare));
  ASSERT_TRUE(waitUntil([&] { return second.ended; }));
  EXPECT_EQ(second.outcome, Outcome::Completed);
  EXPECT_FALSE(transfer->sidecarSent());
  EXPECT_EQ(machine.receiver->framesReceived(), 2);
}

TEST_F(DesignTransferTest, AHeaderOnlyDesignCompletesAfterTheSidecar) {
  Machine& machine = connectMachine();
  const auto path = write("empty.dst", patterned(512));
  write("empty.zv1", sidecarBytes());
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  transfer->setSidecarFirst(true);
  Ending ending;
  ending.watch(transfer);
  transfer->SendDesign(qpath(path));
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  EXPECT_EQ(ending.outcome, Outcome::Completed);
  // A .dst of exactly 512 bytes has no design blocks left: only the sidecar frame goes, and the
  // send still completes.
  EXPECT_EQ(machine.receiver->framesReceived(), 1);
  EXPECT_EQ(transfer->blockCount(), 0);
}

TEST_F(DesignTransferTest, ARefusedBlockEndsTheTransferWithAMessageNotCompletion) {
  Machine& machine = connectMachine();
  const auto path = write("daisy.tap", patterned(5 * 3072));
  // The machine refuses block 2, so the transfer ends Refused. Its message names both the machine
  // and the file.
  machine.receiver->setRefuseAtBlock(2);
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  Ending ending;
  ending.watch(transfer);
  transfer->SendDesign(qpath(path));
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  EXPECT_EQ(ending.outcome, Outcome::Refused);
  EXPECT_TRUE(ending.message.contains(machine.link->displayName())) << ending.message.toStdString();
  EXPECT_TRUE(ending.message.contains(qpath(path))) << ending.message.toStdString();
  drain(machine);
  // After the drain, the receiver still holds only two blocks, so nothing was sent after the
  // refusal.
  EXPECT_EQ(machine.receiver->blocksReceived(), 2);
  EXPECT_TRUE(machine.link->isReady());
}

// The machine answers block 1 a second after it came and never answers block 2: the transfer
// ends 3 s after block 2 went, not before, and not 3 s after block 1. The time is the test's,
// so how late this thread hears of block 2 does not matter.
TEST_F(DesignTransferTest, SilenceEndsTheTransferAfterThreeSeconds) {
  Machine& machine = connectMachine();
  const auto path = write("quiet.tap", patterned(3 * 3072));
  machine.receiver->setSilentAtBlock(2);
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  TestTime time;
  transfer->setClock(time.clock(), time.timer());
  Ending ending;
  ending.watch(transfer);
  QObject::connect(machine.receiver, &SimulatedDesignReceiver::blockReceived, &ending.context,
                   [&](int number, int, bool) {
                     // This runs on this thread when block 1 arrives and moves time to 1000, which
                     // does not reach block 1's deadline at 3000. Block 2 then goes at 1000 and
                     // pushes the deadline to 4000.
                     if (number == 1) time.advance(1000ms);
                   });
  int reported = 0;
  QObject::connect(transfer, &DesignTransfer::blockSent, &ending.context, [&](int number, int) { reported = number; });
  ASSERT_TRUE(transfer->SendDesign(qpath(path)));
  // Block 2 has gone (at 1 s) and this thread has been told: its answer wait runs.
  ASSERT_TRUE(waitUntil([&] { return reported == 2 && machine.receiver->blocksReceived() == 2; }));

  // Time moves from 1000 to 3999, one millisecond short of the deadline at 4000.
  time.advance(2999ms);
  // Queued events are handled here, so a timeout that had fired would already show as ended.
  QCoreApplication::processEvents();
  EXPECT_FALSE(ending.ended) << "ended before 3 s of silence";
  EXPECT_TRUE(transfer->isRunning());
  time.advance(1ms);
  // The timer fires inside advance on this thread, so the end is seen at once, with no wait.
  ASSERT_TRUE(ending.ended) << "still waiting after 3 s of silence";
  EXPECT_EQ(ending.outcome, Outcome::TimedOut);
  // The transfer reports its ending once.
  EXPECT_EQ(ending.count, 1);
  EXPECT_TRUE(machine.link->isReady());
  EXPECT_FALSE(machine.link->transferRunning());
  EXPECT_EQ(machine.receiver->blocksReceived(), 2);
}

TEST_F(DesignTransferTest, AMachineThatDropsPartWayEndsItAndTakesItsTransferWithIt) {
  Machine& machine = connectMachine();
  const auto path = write("cut.tap", patterned(6 * 3072));
  machine.receiver->setDisconnectAtBlock(3);
  // A QPointer is used because the dropped link deletes the transfer; the pointer turns null when
  // that happens.
  QPointer<DesignTransfer> transfer = DesignTransfer::of(machine.link);
  Ending ending;
  ending.watch(transfer);
  const QString name = machine.link->displayName();
  transfer->SendDesign(qpath(path));
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  EXPECT_EQ(ending.outcome, Outcome::Disconnected);
  EXPECT_TRUE(ending.message.contains(name));
  EXPECT_TRUE(ending.message.contains(qpath(path)));
  // The link goes, and its transfer with its timer.
  ASSERT_TRUE(waitUntil([&] { return transfer.isNull(); }));
  EXPECT_EQ(ending.count, 1);
}

TEST_F(DesignTransferTest, AProductionSendMarksTheBlockButNeverTheSidecarFile) {
  Machine& machine = connectMachine();
  const auto path = write("order.tap", patterned(4000));
  const std::string sidecar = sidecarBytes();
  const auto sidecarPath = write("order.zv1", sidecar);
  // Each order byte differs from its neighbours (1, 2, 3 …), and each design byte is its index
  // halved. A copy taken from the wrong offset would fail the compares below.
  QByteArray order(512, '\0');
  for (int i = 0; i < order.size(); ++i) order[i] = static_cast<char>(i + 1);
  QByteArray design(1536, '\0');
  for (int i = 0; i < design.size(); ++i) design[i] = static_cast<char>(i / 2);
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  transfer->setSidecarFirst(true);
  Ending ending;
  ending.watch(transfer);
  ASSERT_TRUE(transfer->SendProductionDesign(qpath(path), order, design));
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  EXPECT_EQ(ending.outcome, Outcome::Completed);

  // The sidecar file on disk is unchanged; only the copy sent is marked.
  EXPECT_EQ(readBytes(sidecarPath), sidecar);
  const QByteArray& sent = machine.receiver->sidecar();
  ASSERT_EQ(sent.size(), 3072);
  // Expected layout of the sent sidecar: its first 191 bytes come from the file, byte 191 is 1,
  // "@PRODUCT" sits at 240, the first 128 order bytes sit at 640, and design bytes 512 to 1535 sit
  // at 2048.
  EXPECT_EQ(sent[191], 1);
  EXPECT_EQ(sent.mid(240, 8), QByteArray("@PRODUCT"));
  EXPECT_TRUE(sent.mid(640, 128) == order.left(128));
  EXPECT_TRUE(sent.mid(2048, 1024) == design.mid(512));
  EXPECT_TRUE(sent.left(191) == qbytes(sidecar).left(191));
}

TEST_F(DesignTransferTest, ADesignThatIsGoneOrNoFileIsRefusedBeforeAnythingIsSent) {
  Machine& machine = connectMachine();
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  const auto fifo = folder / "pipe.tap";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto huge = write("huge.tap", "");
  // The sparse file is 65536 whole blocks long; the transfer must refuse a file of that size.
  std::filesystem::resize_file(huge, std::uintmax_t{65536} * 3072);

  for (const auto& path : {folder / "gone.tap", fifo, huge}) {
    Ending ending;
    ending.watch(transfer);
    EXPECT_FALSE(transfer->SendDesign(qpath(path)));
    // A refusal ends the transfer inside SendDesign, so no wait is needed.
    ASSERT_TRUE(ending.ended);
    EXPECT_EQ(ending.outcome, Outcome::NotStarted);
    EXPECT_TRUE(ending.message.contains(qpath(path))) << ending.message.toStdString();
    EXPECT_TRUE(machine.link->isReady());
    EXPECT_FALSE(machine.link->transferRunning());
  }
  drain(machine);
  // Nothing reached the machine and nothing went into the design cache for any of the three paths.
  EXPECT_EQ(machine.receiver->framesReceived(), 0);
  EXPECT_TRUE(cache->file().load().empty());
}

// A design a machine asked for goes out only from inside the share: with no share at all, and
// for a link or a file outside it, nothing is sent and nothing is recorded.
TEST_F(DesignTransferTest, ASharedDesignOutsideTheShareIsRefusedBeforeAnythingIsSent) {
  Machine& machine = connectMachine();
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  transfer->setSidecarFirst(true);
  std::filesystem::create_directories(folder / "shared");
  // The share root is canonical, so the symlink inside it still leads to a file outside the share.
  const auto root = std::filesystem::canonical(folder / "shared");
  const auto outside = write("outside.tap", patterned(100));
  std::filesystem::create_symlink(outside, root / "link.tap");
  const auto inside = write("shared/inside.tap", patterned(100));

  const struct {
    const char* what;
    std::filesystem::path design;
    QString root;
  } cases[] = {
      {"no share", inside, QString()},
      {"a link out of the share", root / "link.tap", qpath(root)},
      {"a file outside the share", outside, qpath(root)},
  };
  for (const auto& c : cases) {
    Ending ending;
    ending.watch(transfer);
    EXPECT_FALSE(transfer->SendSharedDesign(qpath(c.design), c.root)) << c.what;
    ASSERT_TRUE(ending.ended) << c.what;
    EXPECT_EQ(ending.outcome, Outcome::NotStarted) << c.what;
    EXPECT_TRUE(machine.link->isReady()) << c.what;
  }
  drain(machine);
  EXPECT_EQ(machine.receiver->framesReceived(), 0);
  EXPECT_TRUE(cache->file().load().empty());
}

TEST_F(DesignTransferTest, AFileThatShrinksPartWayIsAReadErrorNotCompletion) {
  Machine& machine = connectMachine();
  const auto path = write("shrink.tap", patterned(4 * 3072));
  machine.receiver->setAnswerDelay(50);
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  Ending ending;
  ending.watch(transfer);
  QObject::connect(machine.receiver, &SimulatedDesignReceiver::blockReceived, &ending.context,
                   [&](int number, int, bool) {
                     if (number == 1) std::filesystem::resize_file(path, 3072 + 5);
                   });
  transfer->SendDesign(qpath(path));
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  EXPECT_EQ(ending.outcome, Outcome::ReadFailed);
  EXPECT_TRUE(ending.message.startsWith(QStringLiteral("Pattern is not open!"))) << ending.message.toStdString();
  EXPECT_TRUE(ending.message.contains(machine.link->displayName()));
  EXPECT_TRUE(machine.link->isReady());
}

TEST_F(DesignTransferTest, AnswersAndErrorsWithoutATransferAreIgnored) {
  Machine& machine = connectMachine();
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  Ending ending;
  ending.watch(transfer);
  // With no transfer running, an acknowledgement and a machine error are dropped: no ending and no
  // frames.
  transfer->onAcknowledge(toByteArray(MachineFrames::acknowledgement('Y')));
  transfer->onMachineError(QStringLiteral("E-12 thread break"));
  EXPECT_FALSE(ending.ended);
  drain(machine);
  EXPECT_EQ(machine.receiver->framesReceived(), 0);
}

TEST_F(DesignTransferTest, AMachineErrorEndsTheTransferWithItsText) {
  Machine& machine = connectMachine();
  const auto path = write("err.tap", patterned(3 * 3072));
  // The machine never answers block 1, so the transfer is still waiting when the error comes.
  machine.receiver->setSilentAtBlock(1);
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  Ending ending;
  ending.watch(transfer);
  transfer->SendDesign(qpath(path));
  ASSERT_TRUE(waitUntil([&] { return machine.receiver->blocksReceived() == 1; }));
  transfer->onMachineError(QStringLiteral("E-12 thread break"));
  // The machine error ends the transfer at once, and its text becomes the message unchanged.
  ASSERT_TRUE(ending.ended);
  EXPECT_EQ(ending.outcome, Outcome::MachineError);
  EXPECT_EQ(ending.message, QStringLiteral("E-12 thread break"));
  EXPECT_TRUE(machine.link->isReady());
}

TEST_F(DesignTransferTest, EverySendIsRecordedForItsMachine) {
  Machine& machine = connectMachine(3);
  const auto path = write("rec.dst", patterned(600));
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  Ending ending;
  ending.watch(transfer);
  transfer->SendDesign(qpath(path));
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  const DesignList list = cache->file().load();
  ASSERT_EQ(list.size(), 1u);
  // The design name is the file name without its extension. The record stays pending until the
  // machine confirms the design.
  EXPECT_EQ(list[0].designName, "rec");
  EXPECT_EQ(list[0].designPath, path.string());
  EXPECT_EQ(list[0].machineHost, machine.link->displayName().toStdString());
  EXPECT_EQ(list[0].machineAddress, "127.0.0.3");
  EXPECT_EQ(list[0].sendNumber, 2);
  EXPECT_TRUE(list[0].pending());
}

namespace {

// Warnings of one logging category, noted while it lives.
class CategoryWarnings {
 public:
  // The handler Qt takes is a plain function with no context, so the category and lines are
  // static. Only one instance may be alive at a time, and each one clears the previous lines.
  explicit CategoryWarnings(const char* category) {
    category_ = category;
    lines_.clear();
    previous_ = qInstallMessageHandler(&CategoryWarnings::note);
  }
  ~CategoryWarnings() { qInstallMessageHandler(previous_); }
  static const QStringList& lines() { return lines_; }

 private:
  static void note(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Only warnings whose category name matches exactly are kept; anything else is dropped.
    if (type == QtWarningMsg && context.category && QByteArray(context.category) == category_) lines_ << text;
  }
  static inline QByteArray category_;
  static inline QStringList lines_;
  QtMessageHandler previous_;
};

}  // namespace

TEST_F(DesignTransferTest, ASendTheCacheCannotHoldIsLoggedOnTheTransferCategory) {
  Machine& machine = connectMachine();
  std::filesystem::path deep = folder.path();
  while (deep.string().size() <= DesignListLimits::Path) deep /= std::string(60, 'd');
  std::filesystem::create_directories(deep);
  writeBytes(deep / "long.tap", patterned(100));
  const std::string path = (deep / "long.tap").string();
  ASSERT_GT(path.size(), DesignListLimits::Path);

  CategoryWarnings warnings("zorvo.transfer");
  DesignTransfer* transfer = DesignTransfer::of(machine.link);
  Ending ending;
  ending.watch(transfer);
  // The send itself still completes. Only the cache record is skipped, with one warning that names
  // the path.
  transfer->SendDesign(QString::fromStdString(path));
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  EXPECT_EQ(ending.outcome, Outcome::Completed);
  EXPECT_TRUE(cache->file().load().empty()) << "the cache cannot hold it";
  ASSERT_EQ(CategoryWarnings::lines().size(), 1) << CategoryWarnings::lines().join(u'|').toStdString();
  EXPECT_TRUE(CategoryWarnings::lines().first().contains(QString::fromStdString(path)));
  EXPECT_TRUE(CategoryWarnings::lines().first().contains(QStringLiteral("cannot be stored")));
}

TEST_F(DesignTransferTest, ErrorClearIsSentWhole) {
  Machine& machine = connectMachine();
  DesignTransfer::of(machine.link)->SendErrorClear();
  ASSERT_TRUE(waitUntil([&] { return !machine.simulator->received().isEmpty(); }));
  // The error-clear frame must be the last frame the simulator got, byte for byte.
  EXPECT_TRUE(machine.simulator->received().last() == toByteArray(buildErrorClearFrame()));
}

// The block exchange runs on the network thread: a machine on a thread of its own gets every
// block while this thread (the windows') runs no event loop at all.
TEST_F(DesignTransferTest, BlocksGoOnWhileTheWindowsThreadIsBusy) {
  QThread thread;
  thread.start();
  QObject owner;
  owner.moveToThread(&thread);
  SimulatedMachine* simulator = nullptr;
  SimulatedDesignReceiver* receiver = nullptr;
  std::atomic<int> blocks{0};
  const QHostAddress local(QStringLiteral("127.0.0.9"));
  const quint16 port = server->port();
  // The simulator and receiver are created on the other thread so that their sockets and slots run
  // there. BlockingQueuedConnection waits until they exist before the test goes on.
  QMetaObject::invokeMethod(
      &owner,
      [&] {
        simulator = new SimulatedMachine(&owner);
        receiver = new SimulatedDesignReceiver(simulator);
        // The counter is atomic because it grows on the simulator's thread while this thread reads
        // it.
        QObject::connect(simulator, &SimulatedMachine::frameReceived, [&blocks](const QByteArray& frame) {
          if (frameViewOf(frame).is('M', "PPS")) ++blocks;
        });
        simulator->connectToServer(QHostAddress(QHostAddress::LocalHost), port, local);
      },
      Qt::BlockingQueuedConnection);
  ASSERT_TRUE(waitUntil([&] { return server->linkFor(local) != nullptr; }));
  MachineLink* link = server->linkFor(local);
  // No window is open here, so this connection passes the machine's block answers to the transfer
  // itself, running in the link's thread.
  QObject::connect(link, &MachineLink::frameReceived, link, [link](const QByteArray& frame) {
    if (frameViewOf(frame).is('M', "PPR")) DesignTransfer::of(link)->onAcknowledge(frame);
  });

  constexpr int Blocks = 40;
  // (40 − 1) × 3072 + 100 bytes make exactly 40 blocks.
  const std::string content = patterned((Blocks - 1) * 3072 + 100, 5);
  const auto path = write("busy.tap", content);
  DesignTransfer* transfer = DesignTransfer::of(link);
  Ending ending;
  ending.watch(transfer);
  QList<int> reported;
  QObject::connect(transfer, &DesignTransfer::blockSent, transfer, [&](int sent, int count) {
    EXPECT_EQ(count, Blocks);
    reported << sent;
  });
  ASSERT_TRUE(transfer->SendDesign(qpath(path)));
  // This thread is held without running its event loop, with a limit of 20000, while all 40 blocks
  // reach the machine.
  EXPECT_TRUE(holdTheEventLoopUntil([&] { return blocks == Blocks; }, 20000)) << blocks;

  // The machine's answer to the last block ends the transfer here, and every block was
  // reported once, in order.
  ASSERT_TRUE(waitUntil([&] { return ending.ended; }));
  EXPECT_EQ(ending.outcome, Outcome::Completed);
  ASSERT_EQ(reported.size(), Blocks);
  for (int i = 0; i < Blocks; ++i) EXPECT_EQ(reported[i], i + 1);
  // The receiver lives on the other thread, so its contents are checked there.
  QMetaObject::invokeMethod(
      &owner, [&] { expectReceived(*receiver, content, 0); }, Qt::BlockingQueuedConnection);
  // The simulator is deleted on its own thread, taking its receiver child with it, before the
  // thread stops.
  QMetaObject::invokeMethod(&owner, [&] { delete simulator; }, Qt::BlockingQueuedConnection);
  thread.quit();
  thread.wait();
}

}  // namespace
