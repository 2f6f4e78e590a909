/*
 * Drives SerialMachine through a wire whose write callback keeps each answer, so that replies can
 * be read back with FrameView. Commands come from the remote builders in the form the PC sends.
 * The tests check the reply bytes, check that some commands are recorded but never answered, and
 * check that the status stream's frames arrive through the event loop. machine.received() lists
 * every frame taken in, whether or not it was answered.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QTest>

#include "common/protocol/FrameView.h"
#include "common/protocol/remote/JogCommands.h"
#include "tools/simulator/SerialMachine.h"

using remote::PanelCommand;

namespace {

// The simulated machine on a wire of the test's own: what it writes is kept, frame by frame
// (every answer is one write).
struct WiredMachine {
  SerialMachine machine;
  QList<QByteArray> written;

  WiredMachine() {
    // Of the three callables, only the middle one matters here: it appends each write to written.
    // The others are a constant true and a no-op.
    machine.useWire({[] { return true; }, [this](const QByteArray& bytes) { written.append(bytes); }, [] {}});
  }
  void send(const Bytes& frame) {
    // What the PC sends, with its six leading zero bytes.
    machine.receive(QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())));
  }
  void send(PanelCommand command) { send(remote::buildPanelCommand(command)); }
  // Views the latest write; written must not be empty when this is called.
  FrameView last() const {
    const QByteArray& frame = written.last();
    return FrameView(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<std::size_t>(frame.size()));
  }
};

}  // namespace

// Bytes checked below: 9 is 1 when a design is loaded, 29 is 'Y' for the cap frame, 31 is the
// needle, 32 the type code, 33 'Y' for the cap converter and 34 the cap kind.
TEST(SerialMachineRemote, PatternInformationCarriesNeedleTypeAndCapBytes) {
  WiredMachine wired;
  MachineProfile& profile = wired.machine.profile();
  profile.typeCode = 7;
  profile.needle = 9;
  profile.capFrame = true;
  profile.convertCap = true;
  profile.capKind = 2;
  wired.send(PanelCommand::PatternInfoRequest);
  ASSERT_EQ(wired.written.size(), 1);
  const FrameView info = wired.last();
  EXPECT_TRUE(info.is('M', "PI\xFF"));
  EXPECT_EQ(info.u8(9), 1) << "a pattern";
  EXPECT_EQ(info.u8(29), 'Y');
  EXPECT_EQ(info.u8(31), 9);
  EXPECT_EQ(info.u8(32), 7);
  EXPECT_EQ(info.u8(33), 'Y');
  EXPECT_EQ(info.u8(34), 2);

  profile.hasDesign = false;
  profile.capKind.reset();
  profile.wideCap = true;
  wired.send(PanelCommand::PatternInfoRequest);
  EXPECT_EQ(wired.last().u8(9), 0) << "no pattern";
  // With capKind reset and wideCap set, byte 34 falls back to 1.
  EXPECT_EQ(wired.last().u8(34), 1) << "the wide cap";

  wired.machine.setAnswersPatternInfo(false);
  wired.send(PanelCommand::PatternInfoRequest);
  // The third request is still recorded (3 received) but adds no write, leaving 2.
  EXPECT_EQ(wired.written.size(), 2) << "a machine that leaves \"RI\" unanswered";
  EXPECT_EQ(wired.machine.received().size(), 3) << "every frame received is recorded";
}

TEST(SerialMachineRemote, AnswersThePanelsCommands) {
  WiredMachine wired;
  MachineProfile& profile = wired.machine.profile();
  // The first NeedleRight moves from 14 to 15. The second stays at 15, since 15 is the last
  // needle.
  profile.typeCode = 4;  // 15 needles
  profile.needle = 14;
  profile.speed = 1200;
  profile.progress = 100000;

  struct Step {
    Bytes frame;
    char type;
    const char* letters;
    std::size_t width;    // of the value at byte 10: 1, 2 or 4 (0: none)
    std::uint32_t value;
  };
  const std::vector<Step> steps{
      {remote::buildPanelCommand(PanelCommand::NeedleRight), 'M', "PL\xFF", 1, 15},
      {remote::buildPanelCommand(PanelCommand::NeedleRight), 'M', "PL\xFF", 1, 15},  // the last needle
      {remote::buildPanelCommand(PanelCommand::NeedleLeft), 'M', "PL\xFF", 1, 14},
      {remote::buildPanelCommand(PanelCommand::SpeedRequest), 'M', "PX\xFF", 2, 1200},
      {remote::buildPanelCommand(PanelCommand::StitchCountRequest), 'M', "PH\xFF", 4, 100000},
      {remote::buildDesignTopCommand(true), 'O', "DTY", 0, 0},
      {remote::buildDesignTopCommand(false), 'O', "DTN", 0, 0},
  };
  for (const Step& step : steps) {
    const qsizetype before = wired.written.size();
    wired.send(step.frame);
    ASSERT_EQ(wired.written.size(), before + 1) << step.letters;
    const FrameView reply = wired.last();
    EXPECT_TRUE(reply.is(step.type, step.letters)) << step.letters;
    std::optional<std::uint32_t> value;
    switch (step.width) {
      case 1: value = reply.u8(10); break;
      case 2: value = reply.u16(10); break;
      case 4: value = reply.u32(10); break;
      // Width 0 marks a reply with no value, so only its header is checked.
      default: continue;
    }
    EXPECT_EQ(value, step.value) << step.letters;
  }
  // The last design-top command sent was "off", so the profile ends with it cleared.
  EXPECT_FALSE(profile.designTop);

  // Frame moves, the stop and the returns are taken without an answer, and recorded.
  const qsizetype before = wired.written.size();
  for (PanelCommand command : {PanelCommand::Forward1, PanelCommand::Forward10, PanelCommand::Back1,
                               PanelCommand::Back10, PanelCommand::ForwardStop, PanelCommand::PositionReturn,
                               PanelCommand::OriginReturn})
    wired.send(command);
  EXPECT_EQ(wired.written.size(), before);
  // Every frame sent is counted: the seven steps above plus these seven commands.
  EXPECT_EQ(wired.machine.received().size(), static_cast<qsizetype>(steps.size() + 7));
}

// The status stream goes out at its rate; the wait drains the event loop until the stream says
// it is over.
TEST(SerialMachineRemote, StatusStreamNumbersItsFrames) {
  WiredMachine wired;
  wired.machine.profile().stitches = 500;
  bool finished = false;
  QObject::connect(&wired.machine, &SerialMachine::streamFinished, [&finished] { finished = true; });
  // Five frames come out, and their stitch field counts up by one from the profile's 500.
  wired.machine.streamPatternInfo(1000, 5);
  // Waits up to ten seconds; a stream that never finishes fails here instead of hanging.
  ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished; }, 10000));
  ASSERT_EQ(wired.written.size(), 5);
  for (qsizetype i = 0; i < 5; ++i) {
    const FrameView frame(reinterpret_cast<const std::uint8_t*>(wired.written[i].constData()),
                          static_cast<std::size_t>(wired.written[i].size()));
    EXPECT_TRUE(frame.is('M', "PI\xFF"));
    EXPECT_EQ(frame.u32(22), 500u + static_cast<std::uint32_t>(i));
  }
}
