// Two machine windows on two simulated machines over loopback TCP: each window shows what its
// own machine sends, and nothing of the other's.
#include <QTimer>
#include <QLabel>
#include <QLineEdit>

#include "common/services/DataFolder.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/ui/ProgramValues.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/lan/link/forms/MachineFrameBuilder.h"
#include "tests/support/FormTestSupport.h"

namespace {

class TwoMachineWindows : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    ASSERT_TRUE(DataFolder::set(folder.filePath(QStringLiteral("data"))));
    programValues().childMode = 1;
    running = &machine();
    failing = &machine();
    MachineProfile& a = running->profile();
    a.typeCode = 4;
    a.designNumber = 12;
    a.designName = "TULIP";
    a.stitches = 21024;
    // Type code 4 counts from the offset of 1024, so 6024 is shown as 5000 of a 20000 maximum.
    a.progress = 6024;
    a.repeatCount = 3;
    a.currentRepeat = 0;
    MachineProfile& b = failing->profile();
    b.typeCode = 6;
    b.designNumber = 3;
    b.designName = "LOGO-B";
    b.stitches = 9024;
    b.progress = 1024;
    runningLink = connect(*running, "127.0.0.2");
    failingLink = connect(*failing, "127.0.0.3");
    ASSERT_TRUE(runningLink && failingLink);
    runningWindow = std::make_unique<TMDIChild>(runningLink);
    failingWindow = std::make_unique<TMDIChild>(failingLink);
  }

  // The windows are destroyed before Loopback::TearDown, while their links still exist.
  void TearDown() override {
    runningWindow.reset();
    failingWindow.reset();
    Loopback::TearDown();
  }

  SimulatedMachine* running = nullptr;
  SimulatedMachine* failing = nullptr;
  MachineLink* runningLink = nullptr;
  MachineLink* failingLink = nullptr;
  std::unique_ptr<TMDIChild> runningWindow;
  std::unique_ptr<TMDIChild> failingWindow;
};

TEST_F(TwoMachineWindows, EachWindowShowsItsOwnMachine) {
  // Both are asked for their status, as the main window does for a new machine.
  runningLink->send(ByteView(CommandTemplate::MachineStatusRequest));
  failingLink->send(ByteView(CommandTemplate::MachineStatusRequest));
  ASSERT_TRUE(formtest::waitFor([&] {
    return !runningWindow->lblPatternName->text().isEmpty() && !failingWindow->lblPatternName->text().isEmpty();
  }));

  running->sendFrame(stateFrame("DDD"));
  running->sendFrame(MachineFrames::progress(11024));
  Bytes error = stateFrame("DSE");
  error[9] = 60;
  failing->sendFrame(error);
  // The window holds the frames at once and shows them at its pace.
  ASSERT_TRUE(formtest::waitFor([&] {
    // For type 4, 11024 minus the offset is 10000. An inactive tmShowHeld means the held frames
    // have all been shown.
    return runningWindow->progressPosition() == 10000 && failingWindow->statePanelRed() &&
           !runningWindow->tmShowHeld->isActive();
  }));

  EXPECT_EQ(runningWindow->lblMacType->text(), QStringLiteral("VXA"));
  EXPECT_FALSE(runningWindow->ImageType_VXA->isHidden());
  EXPECT_EQ(runningWindow->lblPatternName->text(), QStringLiteral("012  TULIP     21024\n"));
  EXPECT_EQ(runningWindow->progressMaximum(), 20000);
  EXPECT_EQ(runningWindow->Edit5->text(), QStringLiteral("11024"));
  EXPECT_FALSE(runningWindow->Image1Drive->isHidden());
  EXPECT_FALSE(runningWindow->statePanelRed());
  // Only the error stop writes a log line, so the running window's log file is never created while
  // the failing one's is.
  EXPECT_TRUE(runningWindow->LogLines().isEmpty());
  EXPECT_EQ(runningLink->machineState(), 68);

  EXPECT_EQ(failingWindow->lblMacType->text(), QStringLiteral("VXK2"));
  EXPECT_FALSE(failingWindow->ImageType_VXK->isHidden());
  EXPECT_EQ(failingWindow->lblPatternName->text(), QStringLiteral("003  LOGO-B    9024\n"));
  EXPECT_EQ(failingWindow->progressPosition(), 0);
  EXPECT_TRUE(failingWindow->Image1Drive->isHidden());
  ASSERT_EQ(failingWindow->LogLines().size(), 1);
  EXPECT_TRUE(failingWindow->LogLines().first().endsWith(QStringLiteral("\tE-60 X limit")));
  EXPECT_EQ(failingLink->machineState(), 3);

  EXPECT_NE(runningWindow->LogFilePath(), failingWindow->LogFilePath());
  EXPECT_TRUE(QFile::exists(failingWindow->LogFilePath()));
  EXPECT_FALSE(QFile::exists(runningWindow->LogFilePath()));
}

TEST_F(TwoMachineWindows, ReceiveWaitOfOneMachineAsksOnlyThatMachine) {
  running->setAnswerStatusRequests(false);
  failing->setAnswerStatusRequests(false);
  runningWindow->StartReceiveWait();
  // The four timer ticks are driven directly rather than waited for, so the status request goes
  // out at once.
  for (int tick = 1; tick <= 4; ++tick) runningWindow->tmReceiveWaitTimer();
  ASSERT_TRUE(formtest::waitFor([&] { return running->received().size() == 1; }));
  ASSERT_TRUE(drain(failingLink, *failing));
  EXPECT_EQ(failing->received().size(), 1) << "the other machine got nothing but the marker";
  ASSERT_TRUE(drain(runningLink, *running));
  EXPECT_EQ(running->received().size(), 2) << "one status request, then the marker";
}

}  // namespace
