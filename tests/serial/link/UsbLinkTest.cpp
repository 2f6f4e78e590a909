// The USB link over real FIFOs in a device folder: the simulated machine (UsbMachine) or the
// test's own ends of the pipes at the other side.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <sys/prctl.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <future>
#include <mutex>
#include <vector>

#include "common/core/SerialSettings.h"
#include "common/protocol/Frames.h"
#include "common/services/QtSettingsStore.h"
#include "serial/link/SerialLink.h"
#include "serial/link/UsbLink.h"
#include "serial/link/UsbTransport.h"
#include "serial/link/UsbWorker.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/serial/link/UsbFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/UsbMachine.h"

namespace {

using linktest::waitFor;
using usbtest::qpath;

QByteArray qbytes(const Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A command frame of the program with a running number in its values, so the order shows.
Bytes numberedCommand(int number) {
  Bytes frame = toBytes(CommandTemplate::StateRequest);
  frame[12] = static_cast<std::uint8_t>('A' + number % 26);
  frame[13] = static_cast<std::uint8_t>(number & 0xFF);
  return frame;
}

class UsbLinkTest : public ::testing::Test {
 protected:
  std::unique_ptr<UsbLink> makeLink() {
    auto link = std::make_unique<UsbLink>(std::make_unique<FolderUsbTransport>(qpath(root.path())));
    link->setFrameHandler([this](ByteView frame) { frames.emplace_back(frame.begin(), frame.end()); });
    link->setLinkEventHandler([this](MachineConnection::LinkEvent event) { events.push_back(event); });
    return link;
  }
  bool plugMachine() { return !device.plug(qpath(root / "machine1")).has_value(); }

  TempFolder root;
  UsbMachine device;
  std::vector<Bytes> frames;
  std::vector<MachineConnection::LinkEvent> events;
};

TEST_F(UsbLinkTest, WithoutADeviceTheLinkStaysDownAndCommandsAnswerNotReady) {
  auto link = makeLink();
  EXPECT_FALSE(link->start());
  EXPECT_FALSE(link->retryUsb());
  EXPECT_FALSE(link->isPortOpen());
  EXPECT_EQ(link->send(toBytes(CommandTemplate::StateRequest)), srUsbNotReady);
  EXPECT_FALSE(link->startPatternJob({Bytes(10, 1)}));
  EXPECT_EQ(link->workersStarted(), 0);
}

TEST_F(UsbLinkTest, NoRootNoDeviceAndNothingIsMadeInTheRoot) {
  {
    usbtest::CapturedStdout out;
    UsbLink unset(std::make_unique<FolderUsbTransport>(QString()));
    EXPECT_FALSE(unset.start());
    UsbLink missing(std::make_unique<FolderUsbTransport>(qpath(root / "nowhere")));
    EXPECT_FALSE(missing.start());
    EXPECT_EQ(out.text(), "");
  }
  EXPECT_FALSE(std::filesystem::exists(root / "nowhere"));
  EXPECT_TRUE(std::filesystem::is_empty(root.path()));
}

TEST_F(UsbLinkTest, TheDeviceFoundPrintsItsPathAndCarriesFramesBothWays) {
  ASSERT_TRUE(plugMachine());
  device.machine().setStateReply("DSM", 0);
  auto link = makeLink();
  QSignalSpy up(link.get(), &UsbLink::linkUp);
  {
    usbtest::CapturedStdout out;
    ASSERT_TRUE(link->start());
    const std::string canonical = std::filesystem::canonical(root / "machine1").string();
    EXPECT_EQ(out.text(), "Attempting to open (" + canonical + ")\n");
  }
  EXPECT_EQ(up.count(), 1);
  EXPECT_TRUE(link->isUp());
  // "RJ" goes out whole; the machine's state answer comes back as one frame.
  const Bytes request = toBytes(CommandTemplate::StateRequest);
  ASSERT_EQ(link->send(request), srOk);
  ASSERT_TRUE(waitFor([&] { return frames.size() == 1; }));
  EXPECT_EQ(device.machine().bytesReceived(), qbytes(request));
  EXPECT_EQ(frames[0], Bytes({0x55, 0x3E, 0x55, 'M', 3, 0, 'D', 'S', 'M'}));
}

TEST_F(UsbLinkTest, TheFirstDeviceWithoutAReaderIsPassedOverForTheSecond) {
  usbtest::HandDevice dead(root / "a-dead");  // its pipes exist, nobody reads them
  ASSERT_TRUE(!device.plug(qpath(root / "b-live")).has_value());
  // Neither a folder with a plain file for a pipe, nor a link leading out of the root.
  TempFolder outside;
  usbtest::HandDevice away(outside / "dev");
  away.openReader();
  std::filesystem::create_directory_symlink(outside / "dev", root / "0-link");
  std::filesystem::create_directories(root / "1-files");
  writeBytes(root / "1-files" / "PIPE00", "x");
  writeBytes(root / "1-files" / "PIPE02", "x");
  auto link = makeLink();
  usbtest::CapturedStdout out;
  ASSERT_TRUE(link->start());
  const std::string text = out.text();
  EXPECT_EQ(text, "Attempting to open (" + std::filesystem::canonical(root / "a-dead").string() + ")\n" +
                      "Attempting to open (" + std::filesystem::canonical(root / "b-live").string() + ")\n");
  EXPECT_EQ(link->devicePath(), qpath(std::filesystem::canonical(root / "b-live")));
  EXPECT_TRUE(std::filesystem::is_fifo(root / "1-files" / "PIPE00") == false);
}

TEST_F(UsbLinkTest, AHundredCommandsArriveInOrder) {
  ASSERT_TRUE(plugMachine());
  auto link = makeLink();
  ASSERT_TRUE(link->start());
  QByteArray expected;
  for (int i = 0; i < 100; ++i) {
    const Bytes command = numberedCommand(i);
    ASSERT_EQ(link->send(command), srOk) << i;
    expected += qbytes(command);
  }
  ASSERT_TRUE(waitFor([&] { return device.machine().bytesReceived().size() >= expected.size(); }));
  EXPECT_EQ(device.machine().bytesReceived(), expected);
}

TEST_F(UsbLinkTest, BlockSizes) {
  ASSERT_TRUE(plugMachine());
  auto link = makeLink();
  ASSERT_TRUE(link->start());
  EXPECT_EQ(link->send(Bytes(4097, 0x11)), srTimeOut);
  EXPECT_EQ(link->send(Bytes{}), srOk);
  const Bytes largest(4096, 0x22);
  ASSERT_EQ(link->send(largest), srOk);
  ASSERT_TRUE(waitFor([&] { return device.machine().bytesReceived().size() >= 4096; }));
  EXPECT_EQ(device.machine().bytesReceived(), qbytes(largest));
}

TEST_F(UsbLinkTest, FramesSplitAcrossReadsAreAssembledAndNoneAfterAFrameIsLost) {
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();
  hand.openWriter();
  auto link = makeLink();
  ASSERT_TRUE(link->start());
  const Bytes state = MachineFrames::state("DSN");
  const Bytes status = buildMachineFrame('M', "PPN", Bytes{1, 2, 3});
  // Zero bytes, then the first frame cut inside its header, then its rest with a second frame.
  Bytes first{0, 0};
  first.insert(first.end(), state.begin(), state.begin() + 4);
  ASSERT_TRUE(hand.write(first));
  ASSERT_TRUE(waitFor([&] { return link->bytesRead() == first.size(); }));
  EXPECT_TRUE(frames.empty());
  Bytes rest(state.begin() + 4, state.end());
  rest.insert(rest.end(), status.begin(), status.end());
  ASSERT_TRUE(hand.write(rest));
  ASSERT_TRUE(waitFor([&] { return frames.size() == 2; }));
  EXPECT_EQ(frames[0], state);
  EXPECT_EQ(frames[1], status);
}

// The worker's clock: passed on by the test, read on the worker's thread.
struct WorkerClock {
  std::atomic<std::int64_t> elapsed{0};
  UsbWorker::Clock clock() {
    return [this] { return FrameAssembler::TimePoint(std::chrono::nanoseconds(elapsed.load())); };
  }
  void passFrameTimeOut() {
    elapsed += std::chrono::nanoseconds(FramePolicy::usb().timeout + std::chrono::seconds(1)).count();
  }
};

// The frames a worker hands on, from its thread.
struct TakenFrames {
  std::mutex mutex;
  std::vector<Bytes> frames;
  void add(const QByteArray& frame) {
    std::lock_guard lock(mutex);
    frames.emplace_back(frame.begin(), frame.end());
  }
  std::vector<Bytes> all() {
    std::lock_guard lock(mutex);
    return frames;
  }
};

// An unfinished frame whose time runs out with nothing more in the pipe is dropped; its rest is
// noise, the next frame whole.
TEST_F(UsbLinkTest, AnUnfinishedFrameIsDroppedWhenItsTimeRunsOut) {
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();
  hand.openWriter();
  auto pipes = FolderUsbTransport(qpath(root.path())).open();
  ASSERT_TRUE(pipes.has_value());
  WorkerClock clock;
  TakenFrames taken;
  UsbWorker worker(std::move(*pipes), clock.clock());
  QObject::connect(&worker, &UsbWorker::frameReceived, &worker, [&](const QByteArray& frame) { taken.add(frame); },
                   Qt::DirectConnection);
  worker.start();
  const Bytes state = MachineFrames::state("DSM");
  ASSERT_TRUE(hand.write(Bytes(state.begin(), state.begin() + 5)));
  ASSERT_TRUE(waitFor([&] { return worker.bytesRead() == 5; }));
  clock.passFrameTimeOut();
  // The command wakes the worker, which looks at the pipe (empty) before it writes.
  const Bytes request = toBytes(CommandTemplate::StateRequest);
  ASSERT_TRUE(worker.queueCommand(request));
  ASSERT_TRUE(waitFor([&] { return hand.read() == request; }));
  Bytes after(state.begin() + 5, state.end());
  const Bytes next = MachineFrames::state("DSN");
  after.insert(after.end(), next.begin(), next.end());
  ASSERT_TRUE(hand.write(after));
  ASSERT_TRUE(waitFor([&] { return worker.bytesRead() == state.size() + next.size() && !taken.all().empty(); }));
  EXPECT_EQ(taken.all(), std::vector<Bytes>{next});
}

// The worker's thread starved: the handler of a frame holds it longer than the frame time-out
// while the rest of the next frame reaches the pipe. When the thread goes on, the frame whose
// time has run out takes its rest: every frame is taken.
TEST_F(UsbLinkTest, AWorkerHeldUpPastTheFrameTimeOutTakesEveryFrame) {
  using namespace std::chrono_literals;
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();
  hand.openWriter();
  auto pipes = FolderUsbTransport(qpath(root.path())).open();
  ASSERT_TRUE(pipes.has_value());
  WorkerClock clock;
  TakenFrames taken;
  std::promise<void> held;
  std::promise<void> release;
  UsbWorker worker(std::move(*pipes), clock.clock());
  // Whatever happens below, the worker's thread is let go before it is joined.
  struct LetGo {
    std::promise<void>& release;
    bool done = false;
    void operator()() {
      if (!done) release.set_value();
      done = true;
    }
    ~LetGo() { (*this)(); }
  } letGo{release};
  QObject::connect(
      &worker, &UsbWorker::frameReceived, &worker,
      [&, released = release.get_future().share()](const QByteArray& frame) {
        taken.add(frame);
        if (taken.all().size() != 1) return;
        held.set_value();
        released.wait();
      },
      Qt::DirectConnection);
  worker.start();

  const Bytes first = MachineFrames::state("DSN");
  const Bytes second = buildMachineFrame('E', "ERR", Bytes{0, 20});
  const Bytes third = MachineFrames::state("DSM");
  // One read: the first frame, whose handler holds the thread, and the start of the second.
  Bytes piece = first;
  piece.insert(piece.end(), second.begin(), second.begin() + 4);
  ASSERT_TRUE(hand.write(piece));
  ASSERT_EQ(held.get_future().wait_for(10s), std::future_status::ready);
  Bytes rest(second.begin() + 4, second.end());
  rest.insert(rest.end(), third.begin(), third.end());
  ASSERT_TRUE(hand.write(rest));
  clock.passFrameTimeOut();
  letGo();

  ASSERT_TRUE(waitFor([&] { return taken.all().size() == 3; })) << taken.all().size() << " frames";
  EXPECT_EQ(taken.all(), (std::vector<Bytes>{first, second, third}));
}

TEST_F(UsbLinkTest, AResetDropsAPartlyReceivedFrame) {
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();
  hand.openWriter();
  auto link = makeLink();
  ASSERT_TRUE(link->start());
  const Bytes state = MachineFrames::state("DSM");
  ASSERT_TRUE(hand.write(Bytes(state.begin(), state.begin() + 5)));
  ASSERT_TRUE(waitFor([&] { return link->bytesRead() == 5; }));
  link->ResetUsbReceiveState();
  Bytes after(state.begin() + 5, state.end());
  const Bytes next = MachineFrames::state("DSN");
  after.insert(after.end(), next.begin(), next.end());
  ASSERT_TRUE(hand.write(after));
  ASSERT_TRUE(waitFor([&] { return !frames.empty(); }));
  ASSERT_TRUE(waitFor([&] { return link->bytesRead() == state.size() + next.size(); }));
  EXPECT_EQ(frames, std::vector<Bytes>{next});
}

TEST_F(UsbLinkTest, AnIdleDeviceThatHasNotOpenedItsEndIsNotUnplugged) {
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();  // present, but its end of PIPE02 is not open yet
  auto link = makeLink();
  ASSERT_TRUE(link->start());
  const Bytes command = numberedCommand(1);
  ASSERT_EQ(link->send(command), srOk);
  ASSERT_TRUE(waitFor([&] { return hand.read().size() == command.size(); }));
  EXPECT_TRUE(link->isUp());
  hand.openWriter();
  ASSERT_TRUE(hand.write(MachineFrames::state("DSN")));
  ASSERT_TRUE(waitFor([&] { return frames.size() == 1; }));
  EXPECT_TRUE(link->isUp());
  EXPECT_TRUE(events.empty());
}

TEST_F(UsbLinkTest, UnplugTakesTheLinkDownAndReplugBringsItBackWithOneReader) {
  ASSERT_TRUE(plugMachine());
  auto link = makeLink();
  QSignalSpy down(link.get(), &UsbLink::linkDown);
  ASSERT_TRUE(link->start());
  device.unplug();
  ASSERT_TRUE(waitFor([&] { return down.count() == 1; }));
  EXPECT_EQ(down.at(0).at(0).value<UsbLinkLoss>(), UsbLinkLoss::ReadFailed);
  EXPECT_EQ(events, std::vector<MachineConnection::LinkEvent>{MachineConnection::LinkEvent::Down});
  EXPECT_FALSE(link->isUp());
  EXPECT_EQ(link->workersRunning(), 0);
  EXPECT_EQ(link->send(numberedCommand(1)), srUsbNotReady);
  // While the machine is away the watch finds nothing.
  EXPECT_FALSE(link->retryUsb());
  ASSERT_FALSE(device.replug().has_value());
  ASSERT_TRUE(link->retryUsb());
  EXPECT_TRUE(link->retryUsb());  // a second tick while up starts nothing
  EXPECT_EQ(link->workersStarted(), 2);
  EXPECT_EQ(link->workersRunning(), 1);
  // The link's earlier end of PIPE00 has closed; one writer now, and commands go out again.
  ASSERT_EQ(link->send(toBytes(CommandTemplate::StateRequest)), srOk);
  ASSERT_TRUE(waitFor([&] { return frames.size() == 1; }));
  EXPECT_EQ(device.machine().bytesReceived(), qbytes(toBytes(CommandTemplate::StateRequest)));
}

TEST_F(UsbLinkTest, AWriteAfterTheReaderLeftFailsWithoutEndingTheProgram) {
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();
  hand.openWriter();
  auto link = makeLink();
  QSignalSpy down(link.get(), &UsbLink::linkDown);
  ASSERT_TRUE(link->start());
  hand.closeReader();  // the machine stops reading PIPE00 but keeps PIPE02 open
  ASSERT_EQ(link->send(numberedCommand(1)), srOk);
  ASSERT_TRUE(waitFor([&] { return down.count() == 1; }));
  EXPECT_EQ(down.at(0).at(0).value<UsbLinkLoss>(), UsbLinkLoss::WriteFailed);
  EXPECT_EQ(events, std::vector<MachineConnection::LinkEvent>{MachineConnection::LinkEvent::CommandWriteFailed});
  EXPECT_EQ(link->send(numberedCommand(2)), srUsbNotReady);
  // The machine reads again: the watch brings the link back.
  hand.openReader();
  ASSERT_TRUE(link->retryUsb());
  ASSERT_EQ(link->send(numberedCommand(3)), srOk);
  ASSERT_TRUE(waitFor([&] { return hand.read().size() == numberedCommand(3).size(); }));
  EXPECT_EQ(hand.read(), numberedCommand(3));
}

TEST_F(UsbLinkTest, AfterStopTheLinkNeverStartsAgain) {
  ASSERT_TRUE(plugMachine());
  auto link = makeLink();
  ASSERT_TRUE(link->start());
  link->StopUsbLink();
  EXPECT_EQ(events, std::vector<MachineConnection::LinkEvent>{MachineConnection::LinkEvent::Stopped});
  EXPECT_FALSE(link->isUp());
  EXPECT_EQ(link->send(numberedCommand(1)), srUsbNotReady);
  device.unplug();
  ASSERT_FALSE(device.replug().has_value());
  EXPECT_FALSE(link->retryUsb());
  EXPECT_FALSE(link->start());
  EXPECT_EQ(link->workersStarted(), 1);
  // A frame still on its way is not handed on.
  device.machine().sendFrame(MachineFrames::state("DSN"));
  EXPECT_TRUE(frames.empty());
}

TEST_F(UsbLinkTest, APatternJobIsWrittenWholeBetweenCommands) {
  ASSERT_TRUE(plugMachine());
  auto link = makeLink();
  QSignalSpy progress(link.get(), &UsbLink::patternProgress);
  QSignalSpy finished(link.get(), &UsbLink::patternFinished);
  ASSERT_TRUE(link->start());
  const Bytes before = numberedCommand(1);
  const Bytes after = numberedCommand(2);
  std::vector<Bytes> pieces;
  for (int i = 0; i < 9; ++i) pieces.emplace_back(1024, static_cast<std::uint8_t>(0x30 + i));
  pieces.emplace_back(784, 0x7F);
  QByteArray expected = qbytes(before);
  for (const Bytes& piece : pieces) expected += qbytes(piece);
  expected += qbytes(after);

  ASSERT_EQ(link->send(before), srOk);
  ASSERT_TRUE(link->startPatternJob(pieces));
  EXPECT_TRUE(link->patternJobRunning());
  EXPECT_FALSE(link->startPatternJob(pieces));  // one job at a time
  ASSERT_EQ(link->send(after), srOk);
  ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
  EXPECT_EQ(finished.at(0).at(0).value<UsbJobResult>(), UsbJobResult::Complete);
  EXPECT_FALSE(link->patternJobRunning());
  ASSERT_EQ(progress.count(), 10);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(progress.at(i).at(0).toLongLong(), 1024 * (i + 1)) << i;
  EXPECT_EQ(progress.at(9).at(0).toLongLong(), 9 * 1024 + 784);
  ASSERT_TRUE(waitFor([&] { return device.machine().bytesReceived().size() >= expected.size(); }));
  EXPECT_EQ(device.machine().bytesReceived(), expected);
}

// Pieces larger than a pipe takes at once, to a machine that reads only now and then: every
// write that comes back short goes on from where it stopped, and the design arrives whole.
TEST_F(UsbLinkTest, PiecesWrittenInPartsToASlowReaderArriveWhole) {
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();
  hand.openWriter();
  auto link = makeLink();
  QSignalSpy finished(link.get(), &UsbLink::patternFinished);
  ASSERT_TRUE(link->start());
  std::vector<Bytes> pieces;
  Bytes expected;
  for (int i = 0; i < 6; ++i) {
    Bytes piece(40000 + 1000 * static_cast<std::size_t>(i));
    for (std::size_t k = 0; k < piece.size(); ++k) piece[k] = static_cast<std::uint8_t>((k * 7 + static_cast<std::size_t>(i)) % 251);
    expected.insert(expected.end(), piece.begin(), piece.end());
    pieces.push_back(std::move(piece));
  }
  ASSERT_TRUE(link->startPatternJob(pieces));
  // The machine reads a little whenever the test looks, so the pipe is full most of the time.
  ASSERT_TRUE(waitFor([&] {
    hand.read();
    return finished.count() == 1 && hand.read().size() >= expected.size();
  }, 30000));
  EXPECT_EQ(finished.at(0).at(0).value<UsbJobResult>(), UsbJobResult::Complete);
  ASSERT_EQ(hand.read().size(), expected.size());
  EXPECT_TRUE(hand.read() == expected);
}

TEST_F(UsbLinkTest, ABrokenOffJobStopsAfterItsCurrentPiece) {
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();  // reads only when the test says so: the pipe fills
  hand.openWriter();
  auto link = makeLink();
  QSignalSpy progress(link.get(), &UsbLink::patternProgress);
  QSignalSpy finished(link.get(), &UsbLink::patternFinished);
  ASSERT_TRUE(link->start());
  const std::vector<Bytes> pieces(200, Bytes(1024, 0x5A));
  ASSERT_TRUE(link->startPatternJob(pieces));
  ASSERT_TRUE(waitFor([&] { return progress.count() >= 3; }));
  link->breakPatternJob();
  ASSERT_TRUE(waitFor([&] {
    hand.read();
    return finished.count() == 1;
  }));
  EXPECT_EQ(finished.at(0).at(0).value<UsbJobResult>(), UsbJobResult::BrokenOff);
  const qint64 written = progress.at(progress.count() - 1).at(0).toLongLong();
  EXPECT_LT(written, 200 * 1024);
  EXPECT_EQ(written % 1024, 0);
  ASSERT_TRUE(waitFor([&] { return hand.read().size() >= static_cast<std::size_t>(written); }));
  EXPECT_EQ(hand.read().size(), static_cast<std::size_t>(written));
  // The link stays up for the next command.
  ASSERT_EQ(link->send(numberedCommand(5)), srOk);
  ASSERT_TRUE(waitFor([&] { return hand.read().size() == static_cast<std::size_t>(written) + numberedCommand(5).size(); }));
}

TEST_F(UsbLinkTest, ACancelReachesAJobWhoseMachineHasStoppedReading) {
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();  // never read: the pipe fills and stays full
  hand.openWriter();
  auto link = makeLink();
  QSignalSpy progress(link.get(), &UsbLink::patternProgress);
  QSignalSpy finished(link.get(), &UsbLink::patternFinished);
  ASSERT_TRUE(link->start());
  ASSERT_TRUE(link->startPatternJob(std::vector<Bytes>(1000, Bytes(1024, 0x44))));
  // The pipe holds 64 KiB: the job is held there.
  ASSERT_TRUE(waitFor([&] { return progress.count() >= 60; }));
  link->cancelPatternJob();
  ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
  EXPECT_EQ(finished.at(0).at(0).value<UsbJobResult>(), UsbJobResult::Cancelled);
  EXPECT_LT(progress.at(progress.count() - 1).at(0).toLongLong(), 1000 * 1024);
}

TEST_F(UsbLinkTest, ACancelledJobThatHasNotStartedWritesNothing) {
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();
  hand.openWriter();
  auto link = makeLink();
  QSignalSpy progress(link.get(), &UsbLink::patternProgress);
  QSignalSpy finished(link.get(), &UsbLink::patternFinished);
  ASSERT_TRUE(link->start());
  // A full pipe holds the job behind a large command.
  const Bytes filler(4096, 0x01);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(link->send(filler), srOk);
  ASSERT_TRUE(link->startPatternJob({Bytes(1024, 0x02), Bytes(1024, 0x03)}));
  link->cancelPatternJob();
  ASSERT_TRUE(waitFor([&] {
    hand.read();
    return finished.count() == 1;
  }));
  EXPECT_EQ(finished.at(0).at(0).value<UsbJobResult>(), UsbJobResult::Cancelled);
  EXPECT_EQ(progress.count(), 0);
  ASSERT_TRUE(waitFor([&] { return hand.read().size() >= 20 * 4096; }));
  EXPECT_EQ(hand.read(), [&] {
    Bytes all;
    for (int i = 0; i < 20; ++i) all.insert(all.end(), filler.begin(), filler.end());
    return all;
  }());
}

TEST_F(UsbLinkTest, UnplugDuringAJobEndsItOnceWithWriteFailed) {
  usbtest::HandDevice hand(root / "hand");
  hand.openReader();
  hand.openWriter();
  auto link = makeLink();
  QSignalSpy progress(link.get(), &UsbLink::patternProgress);
  QSignalSpy finished(link.get(), &UsbLink::patternFinished);
  QSignalSpy down(link.get(), &UsbLink::linkDown);
  ASSERT_TRUE(link->start());
  ASSERT_TRUE(link->startPatternJob(std::vector<Bytes>(200, Bytes(1024, 0x33))));
  ASSERT_TRUE(waitFor([&] { return progress.count() >= 2; }));
  hand.closeReader();
  hand.closeWriter();
  ASSERT_TRUE(waitFor([&] { return down.count() == 1; }));
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0).value<UsbJobResult>(), UsbJobResult::WriteFailed);
  // The job's result tells the operator; the link reports no command write failure.
  EXPECT_EQ(events, std::vector<MachineConnection::LinkEvent>{MachineConnection::LinkEvent::Down});
  EXPECT_EQ(link->send(numberedCommand(1)), srUsbNotReady);
}

TEST_F(UsbLinkTest, TheSettingsChooseTheUsbLinkAndItsRoot) {
  ASSERT_TRUE(plugMachine());
  auto settings = QtSettingsStore::forFile(qpath(root / "ZorvoLink.ini"));
  QtSettingsStore& store = *settings;
  store.writeText("METHODCOMM", "CommMethod", "1");
  store.writeText("USBDEVICE", "DeviceRoot", root.path().string());
  auto connection = makeMachineConnection(store);
  ASSERT_NE(dynamic_cast<UsbLink*>(connection.get()), nullptr);
  EXPECT_FALSE(connection->usesSerialPort());
  usbtest::CapturedStdout out;
  EXPECT_TRUE(connection->start());
  connection->shutDown();
  EXPECT_NE(out.text().find("Attempting to open ("), std::string::npos);
}

// The ready check over the pipes, on the injected clock and timers: "RJ" goes out, the
// machine's answer sets the state, and the check returns after the minimum time.
TEST_F(UsbLinkTest, TheReadyCheckAsksOverThePipes) {
  linktest::FakeTimers timers;
  linktest::FakeClock clock;
  UsbLink link(std::make_unique<FolderUsbTransport>(qpath(root.path())), clock.clock(), timers.factory());
  EXPECT_EQ(link.CheckMachineReady(), srUsbNotReady) << "no device: refused at once";
  ASSERT_TRUE(plugMachine());
  device.machine().setStateReply("DSN", 0);
  link.setFrameHandler([&link](ByteView frame) {
    if (frame.size() == 9 && frame[6] == 'D' && frame[7] == 'S' && frame[8] == 'N') link.setMachineState(0);
  });
  ASSERT_TRUE(link.start());
  // Once the answer has come the wait runs to the minimum; its timer is fired then.
  std::vector<std::chrono::milliseconds> fired;
  QTimer tail;
  tail.setInterval(0);
  QObject::connect(&tail, &QTimer::timeout, [&] {
    if (timers.made.empty() || link.machineState() != 0) return;
    auto& timer = timers[timers.made.size() - 1];
    if (!timer.armed) return;
    fired.push_back(timer.interval);
    clock.now += timer.interval;
    timer.fire();
  });
  tail.start();
  EXPECT_EQ(link.CheckMachineReady(), srOk);
  EXPECT_EQ(link.machineState(), 0);
  EXPECT_EQ(fired, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(900)});
  EXPECT_EQ(device.machine().bytesReceived(), qbytes(toBytes(CommandTemplate::StateRequest)));
}

// zvsim --usb-device as a child process, unplugged and plugged in again by its signals and
// ended by its own process id.
TEST_F(UsbLinkTest, TheSimulatorProgramUnplugsAndReplugsOnItsSignals) {
  QProcess zvsim;
  zvsim.setProcessChannelMode(QProcess::SeparateChannels);
  zvsim.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
  const QString folder = qpath(root / "machine1");
  zvsim.start(QStringLiteral(ZV_ZVSIM), {QStringLiteral("--usb-device"), folder, QStringLiteral("--state"), QStringLiteral("DSN")});
  ASSERT_TRUE(zvsim.waitForStarted(10000));
  const auto pid = static_cast<pid_t>(zvsim.processId());
  QByteArray output;
  auto seen = [&](const QByteArray& text) {
    return waitFor([&] {
      output += zvsim.readAllStandardOutput();
      return output.contains(text);
    });
  };
  ASSERT_TRUE(seen("plugged in " + folder.toLocal8Bit()));
  auto link = makeLink();
  QSignalSpy down(link.get(), &UsbLink::linkDown);
  ASSERT_TRUE(link->start());
  ASSERT_EQ(link->send(toBytes(CommandTemplate::StateRequest)), srOk);
  ASSERT_TRUE(waitFor([&] { return frames.size() == 1; }));
  EXPECT_EQ(frames[0], MachineFrames::state("DSN"));
  EXPECT_TRUE(seen("bytes 00 00 00 00 00 00 55 3c 55 52 05 00 52 4a ff 0d 00"));
  ::kill(pid, SIGUSR1);
  ASSERT_TRUE(waitFor([&] { return down.count() == 1; }));
  ASSERT_TRUE(seen("unplugged"));
  output.clear();
  ::kill(pid, SIGUSR2);
  ASSERT_TRUE(seen("plugged in"));
  ASSERT_TRUE(link->retryUsb());
  EXPECT_EQ(link->workersStarted(), 2);
  ::kill(pid, SIGTERM);
  EXPECT_TRUE(zvsim.waitForFinished(10000));
}

}  // namespace
