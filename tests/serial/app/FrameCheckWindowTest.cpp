// The hoop check window in the running main window and its exchanges with the simulated
// machine over a socat pair (machine type, frame position, move, pattern send, cap options), its
// timers fired by the test.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "common/formats/SidecarHeader.h"
#include "common/formats/TapeEncoder.h"
#include "common/protocol/Frames.h"
#include "serial/app/FrameCheckCommand.h"
#include "serial/app/FrameCheckWindow.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/app/TMainForm.h"
#include "serial/hoop/TFrameCheck.h"
#include "serial/link/SerialLink.h"
#include "tests/common/formats/FormatsTestSupport.h"
#include "tests/serial/app/FrameCheckTestSupport.h"
#include "tests/serial/app/PatternDialogFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tools/simulator/SerialMachine.h"

namespace {

using namespace std::chrono_literals;
using Box = serialtest::RecordedBox;
using Icon = MessageBoxKind::Icon;
using linktest::FakeTimers;
using linktest::waitFor;
using namespace framechecktest;


// The main window with its real pattern windows and its link on a socat pair, the simulated
// machine at the other end; the hoop check window shown with the test's timers and driven by
// `body` in place of its modal loop.
class FrameCheckOnTheLine : public patterndialogtest::PatternDialogFixture {
 protected:
  void SetUp() override {
    PatternDialogFixture::SetUp();
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    store(QStringLiteral("PORTMAP/COM2"), qpath(lines / "pc"));
    store(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("2"));
    ASSERT_TRUE(pair.start());
    ASSERT_FALSE(machine.open(qpath(lines / "machine"), 38400).has_value());
    machine.setStateReply("DSN", 0);
    options.optionsWait = [this](int) {
      ASSERT_TRUE(waitFor([this] { return received("RCR") > optionRequests; }));
      ASSERT_TRUE(waitFor([this] { return !form->dispatcher()->conditions().optionsRequested; }));
    };
    options.frameCheckWindow = [this](TMainForm& main, const FrameCheckSetup& setup) {
      FrameCheckWindowParts parts;
      parts.timers = timers.factory();
      parts.inputFreePause = [this](std::chrono::milliseconds pause) { pauses.push_back(pause); };
      parts.run = [this](TFrameCheck& window) {
        window.show();
        shown = &window;
        if (body) body(window);
        if (window.isVisible()) window.reject();
      };
      ShowFrameCheckWindow(main, setup, parts);
    };
  }

  // Opens the pattern, starts the link and runs the frame check command with `run`.
  void open(const StitchList& stitches = smallPattern(), const SidecarHeader& record = plainRecord()) {
    openWith(stitches, record);
    form->tmComWatchTimer();
    ASSERT_TRUE(form->IsPortOpen());
  }
  void frameCheck(std::function<void(TFrameCheck&)> run) {
    body = std::move(run);
    optionRequests = received("RCR");
    form->control(MainControl::tbtnFrameCheck)->setEnabled(true);
    form->control(MainControl::tbtnFrameCheck)->trigger();
  }
  int received(const QByteArray& letters) const {
    int count = 0;
    for (const QByteArray& frame : machine.received())
      if (frame.mid(6, letters.size()) == letters) ++count;
    return count;
  }
  // Waits for the machine type reply, then fires the 1.5 s check.
  void acceptMachineType(int type) {
    ASSERT_TRUE(waitFor([&] { return form->dispatcher()->machineType() == type; }));
    ASSERT_TRUE(timers[CheckTimer].armed);
    EXPECT_EQ(timers[CheckTimer].interval, 1500ms);
    timers[CheckTimer].fire();
  }
  // The first pick of the T-Square item and the machine's position reply.
  void pickWithPosition(TFrameCheck& window) {
    window.lbxTsquare->setCurrentRow(0);
    window.PickFamily(HoopFamily::TSquare);
    EXPECT_EQ(timers[CheckTimer].interval, 500ms);
    ASSERT_TRUE(waitFor([&] { return received("RFP") == 1; }));
    ASSERT_TRUE(waitFor([&] { return window.positionReplied(); }));
    ASSERT_TRUE(waitFor([&] { return window.btnSendMovingData->isEnabled(); }));
  }
  SerialLink& link() { return dynamic_cast<SerialLink&>(form->connection()); }

  TempFolder lines;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
  SerialMachine machine;
  FakeTimers timers;
  std::vector<std::chrono::milliseconds> pauses;
  std::function<void(TFrameCheck&)> body;
  TFrameCheck* shown = nullptr;
  int optionRequests = 0;
};

TEST_F(FrameCheckOnTheLine, TypeThreeIsToldWhenTheCheckFiresAndNotBefore) {
  serialtest::RecordingBoxes boxes;
  machine.profile().typeCode = 3;
  open();
  bool visibleBefore = false;
  bool visibleAfter = true;
  frameCheck([&](TFrameCheck& window) {
    ASSERT_TRUE(waitFor([&] { return received(QByteArray("RI\xFF", 3)) == 1; }));
    ASSERT_TRUE(waitFor([&] { return form->dispatcher()->machineType() == 3; }));
    visibleBefore = window.isVisible();
    EXPECT_TRUE(boxes.boxes.empty());
    acceptMachineType(3);
    visibleAfter = window.isVisible();
  });
  EXPECT_TRUE(visibleBefore);
  EXPECT_FALSE(visibleAfter);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0], (Box{Icon::Information, QStringLiteral("INFORMATION"),
                                 QStringLiteral("Use a Frame check function on the Embroidery machine side in the "
                                                "case of this model.")}));
  EXPECT_EQ(received("RFP"), 0);
}

TEST_F(FrameCheckOnTheLine, TypeFiveWithWideCapCutsTheListsDown) {
  serialtest::RecordingBoxes boxes;
  machine.profile().typeCode = 5;
  machine.profile().wideCap = true;
  open();
  frameCheck([&](TFrameCheck& window) {
    // Before the type: the lists as the form holds them, "Cap" shown first.
    EXPECT_EQ(window.pCtrlFrm->tabText(window.pCtrlFrm->currentIndex()), QStringLiteral("Cap"));
    EXPECT_EQ(texts(window.lbxTsquare).size(), 10u);
    EXPECT_EQ(texts(window.lbxCap),
              (std::vector<QString>{QStringLiteral("  S-Cap  0 * 180"), QStringLiteral("  W-Cap  0 * 360")}));
    acceptMachineType(5);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(texts(window.lbxTsquare), std::vector<QString>{QStringLiteral(" 320 * 320")});
    EXPECT_EQ(texts(window.lbxCap), std::vector<QString>{QStringLiteral("  W-Cap  70 * 290")});
    EXPECT_TRUE(window.lbxRround->isHidden());
    EXPECT_TRUE(window.lbxRsquare->isHidden());
    EXPECT_FALSE(window.lbxTround->isHidden());
    EXPECT_EQ(window.pCtrlFrm->count(), 6) << "their tabs stay";
    // Each item carries its family, row and cap height.
    const HoopItem cap = HoopItem::Unpack(window.lbxCap->item(0)->data(Qt::UserRole).toUInt());
    EXPECT_EQ(cap.family, HoopFamily::Cap);
    EXPECT_EQ(cap.row, 111);
    EXPECT_EQ(cap.capHeight, 70);
  });
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FrameCheckOnTheLine, MovesOfOneHundredFiftyAndMinusFortyGoOutNegatedThenThePattern) {
  serialtest::RecordingBoxes boxes;
  machine.profile().typeCode = 5;
  // The reference point lies 150 units left of and 40 units below the pattern's centre.
  machine.profile().frameP2X = -150;
  machine.profile().frameP2Y = 40;
  open();
  frameCheck([&](TFrameCheck& window) {
    acceptMachineType(5);
    EXPECT_FALSE(window.btnSendMovingData->isEnabled());
    pickWithPosition(window);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{500ms});
    EXPECT_TRUE(window.btnFrameCheckClose->isEnabled());
    window.btnFrameToCeneter->click();
    EXPECT_EQ(window.edMovingXValue->text(), QStringLiteral("15"));
    EXPECT_EQ(window.edMovingYValue->text(), QStringLiteral("-4"));
    window.btnSendMovingData->click();
    ASSERT_TRUE(waitFor([&] { return machine.frameMoves().size() == 1; }));
    EXPECT_EQ(window.edMovingXValue->text(), QStringLiteral("0"));
    ASSERT_TRUE(timers[CheckTimer].armed);
    EXPECT_EQ(timers[CheckTimer].interval, 900ms);
    timers[CheckTimer].fire();
    EXPECT_FALSE(window.isVisible());
  });
  // The move frame as sent: bytes 16-17 and 19-20 of the 28.
  const QByteArray& bytes = machine.bytesReceived();
  const qsizetype move = bytes.indexOf(QByteArray("U<UM\x10\x00PFP/", 10));
  ASSERT_GE(move, 6);
  EXPECT_EQ(bytes.mid(move - 6, 28).toHex(' '),
            QByteArray("00 00 00 00 00 00 55 3c 55 4d 10 00 50 46 50 2f 6a ff 2f 28 00 00 00 2f 00 00 0d 00"));
  // Then the pattern itself, after the move.
  const std::string tape = readBytes(pattern);
  ASSERT_TRUE(waitFor([&] { return machine.bytesReceived().indexOf(QByteArray::fromStdString(tape)) > move; }));
  const std::vector<Box> expected{
      {Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Attention! Frame will move.")},
      {Icon::Information, QStringLiteral("INFORMATION"), QStringLiteral("Current pattern data will be sent.")}};
  ASSERT_GE(boxes.boxes.size(), 2u);
  EXPECT_EQ(std::vector<Box>(boxes.boxes.begin(), boxes.boxes.begin() + 2), expected);
}

TEST_F(FrameCheckOnTheLine, ABusyMachineAtSetGetsNothing) {
  serialtest::RecordingBoxes boxes;
  machine.profile().typeCode = 5;
  open();
  bool visibleAfter = true;
  frameCheck([&](TFrameCheck& window) {
    acceptMachineType(5);
    pickWithPosition(window);
    window.StartFrameMove(HoopMoveDirection::Right);
    timers[ArrowTimer].fire();
    window.StopFrameMove();
    machine.setStateReply("DSM", 0);
    window.btnSendMovingData->click();
    visibleAfter = window.isVisible();
  });
  EXPECT_FALSE(visibleAfter);
  EXPECT_TRUE(machine.frameMoves().isEmpty());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Machine is busy"));
  EXPECT_EQ(machine.bytesReceived().indexOf(QByteArray::fromStdString(readBytes(pattern))), -1);
}

// A reply too short for the position (20 bytes), or none: the 0.5 s check closes the window.
TEST_F(FrameCheckOnTheLine, WithoutAWholePositionReplyTheCheckClosesWithTheMessage) {
  for (const std::size_t size : {std::size_t{20}, std::size_t{0}}) {
    SCOPED_TRACE(size);
    serialtest::RecordingBoxes boxes;
    machine.profile().typeCode = 5;
    machine.setFramePositionSize(size);
    if (!form) open();
    bool visibleAfter = true;
    frameCheck([&](TFrameCheck& window) {
      acceptMachineType(5);
      const std::uint64_t before = link().bytesRead();
      window.lbxTsquare->setCurrentRow(0);
      window.PickFamily(HoopFamily::TSquare);
      ASSERT_TRUE(waitFor([&] { return received("RFP") >= 1; }));
      if (size > 0) {
        ASSERT_TRUE(waitFor([&] { return link().bytesRead() >= before + size; }));
      }
      QCoreApplication::processEvents();
      EXPECT_FALSE(window.positionReplied());
      EXPECT_TRUE(boxes.boxes.empty());
      ASSERT_EQ(timers[CheckTimer].interval, 500ms);
      timers[CheckTimer].fire();
      visibleAfter = window.isVisible();
    });
    EXPECT_FALSE(visibleAfter);
    EXPECT_EQ(boxes.boxes, (std::vector<Box>{{Icon::Information, QStringLiteral("ERROR"),
                                              QStringLiteral("It could not get data.Please try again.")}}));
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(machine.bytesReceived().indexOf(QByteArray::fromStdString(readBytes(pattern))), -1);
    timers.made.clear();
  }
}

TEST_F(FrameCheckOnTheLine, ChangedCapOptionsStopTheLink) {
  serialtest::RecordingBoxes boxes;
  machine.profile().typeCode = 5;
  machine.profile().capFrame = true;  // the options the window starts from: cap frame, no convert
  open();
  frameCheck([&](TFrameCheck& window) {
    acceptMachineType(5);
    // Byte 19 clear: nothing, whatever else the report holds.
    Bytes options(25, 0);
    options[23] = 1;
    options[24] = 1;
    machine.sendFrame(buildMachineFrame('M', "RCR", options));
    // The same options as the window's: nothing.
    options = Bytes(25, 0);
    options[10] = 1;
    machine.sendFrame(buildMachineFrame('M', "RCR", options));
    // Cap frame and a different convert cap, after the position reply: the link stops.
    machine.setCapChangeAfterPosition(0, 1, 1, 0);
    pickWithPosition(window);
    ASSERT_TRUE(waitFor([&] { return !window.receivesReplies(); }));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], (Box{Icon::Information, QStringLiteral("INFORMATION"),
                                   QStringLiteral("Re-turn on ZORVOLink after having re-turned on machine.")}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(form->tmCommReceive->isActive());
    // What the machine sends now is read but reaches nobody.
    form->SetMachineState(255);
    const std::uint64_t before = link().bytesRead();
    const Bytes state = MachineFrames::state("DSN");
    machine.sendFrame(state);
    ASSERT_TRUE(waitFor([&] { return link().bytesRead() >= before + state.size(); }));
    EXPECT_EQ(form->GetMachineState(), 255);
  });
}

}  // namespace
