// The Frame check and Production commands of the main window: the user hoop file, the machine's
// options asked over a real serial line (a socat pair, the simulated machine at the other end),
// and the refusals on a USB link whose pipes are not there.
#include <gtest/gtest.h>

#include <QFile>
#include <QToolBar>

#include <optional>
#include <vector>

#include "common/protocol/Frames.h"
#include "common/services/DataFolder.h"
#include "serial/app/FrameCheckCommand.h"
#include "serial/app/SerialFrameDispatcher.h"
#include "serial/app/TMainForm.h"
#include "serial/link/SerialLink.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/serial/link/UsbFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SerialMachine.h"

namespace {

using usbtest::qpath;

const QString NotReady = QStringLiteral("USB is not ready. Re-turn on ZorvoLink after connect the USB cable.");

void writeFile(const std::filesystem::path& path, const QByteArray& bytes) {
  QFile file(qpath(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Bytes 1, 2, 3, ... up to `count`.
QByteArray counting(int count) {
  QByteArray bytes;
  for (int i = 1; i <= count; ++i) bytes.append(static_cast<char>(i));
  return bytes;
}

// The main window on one end of a socat pair with the simulated machine on the other, its data
// folder holding a user hoop file of 40 bytes.
class FrameCheckLinkTest : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    store(QStringLiteral("PORTMAP/COM2"), qpath(lines / "pc"));
    store(QStringLiteral("PORTSETTING/PortNumber"), QStringLiteral("2"));
    ASSERT_TRUE(pair.start());
    ASSERT_FALSE(machine.open(qpath(lines / "machine"), 38400).has_value());
    previousData = DataFolder::path();
    ASSERT_TRUE(DataFolder::set(qpath(data.path())));
    writeFile(data / "zvocustom.cus", counting(40));
    // The 0.8 s wait runs until the machine has the request and its answer (if any) is in.
    options.optionsWait = [this](int milliseconds) {
      waits.push_back(milliseconds);
      ASSERT_TRUE(linktest::waitFor([this] { return rcrRequests() > requestsBefore; }));
      if (machineAnswers) {
        ASSERT_TRUE(linktest::waitFor([this] { return !form->dispatcher()->conditions().optionsRequested; }));
      }
    };
    options.frameCheckWindow = [this](TMainForm& main, const FrameCheckSetup& setup) {
      setups.push_back(setup);
      openWhileShown.push_back(main.dispatcher()->conditions().frameCheckOpen);
    };
  }
  void TearDown() override {
    form.reset();
    DataFolder::set(previousData);
  }
  int rcrRequests() const {
    int count = 0;
    for (const QByteArray& frame : machine.received()) count += frame.mid(6, 3) == QByteArray("RCR") ? 1 : 0;
    return count;
  }
  void frameCheck() {
    requestsBefore = rcrRequests();
    form->control(MainControl::tbtnFrameCheck)->setEnabled(true);
    form->control(MainControl::tbtnFrameCheck)->trigger();
  }

  TempFolder lines;
  TempFolder data;
  QString previousData;
  linktest::SocatPair pair{lines / "pc", lines / "machine"};
  SerialMachine machine;
  std::unique_ptr<TMainForm> form;
  std::vector<int> waits;
  std::vector<FrameCheckSetup> setups;
  std::vector<bool> openWhileShown;
  int requestsBefore = 0;
  bool machineAnswers = true;
};

TEST_F(FrameCheckLinkTest, TheAnsweredOptionsSetTheCapsAndSilenceKeepsThemAndEndsTheRequest) {
  serialtest::RecordingBoxes boxes;
  // Option bytes 10 (cap frame) and 23 (convert cap) set, 24 (wide cap) not: frame bytes 19, 32
  // and 33 of the reply.
  machine.profile().capFrame = true;
  machine.profile().convertCap = true;
  machine.profile().wideCap = false;
  form = makeForm();
  form->tmComWatchTimer();
  ASSERT_TRUE(form->connection().isPortOpen());

  frameCheck();
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(waits, std::vector<int>{800});
  // The ready check, then the request exactly as the machine takes it.
  ASSERT_EQ(machine.received().size(), 2);
  EXPECT_EQ(machine.received()[0].mid(6, 3), QByteArray("RJ\xFF"));
  EXPECT_TRUE(machine.bytesReceived().endsWith(QByteArray::fromHex("000000000000553c555205005243520d00")));
  EXPECT_TRUE(setups[0].capFrame);
  EXPECT_TRUE(setups[0].convertCap);
  EXPECT_FALSE(setups[0].wideCapMode);
  for (int i = 0; i < UserFrameFileSize; ++i) EXPECT_EQ(setups[0].userFrames[static_cast<std::size_t>(i)], i + 1);
  // Replies go to the window while it is shown, and no longer after it.
  EXPECT_EQ(openWhileShown, std::vector<bool>{true});
  EXPECT_FALSE(form->dispatcher()->conditions().frameCheckOpen);
  EXPECT_TRUE(form->tbMode->isEnabled());

  // A machine that does not answer: the caps stay and the request ends with the wait.
  machine.profile().capFrame = false;
  machine.profile().convertCap = false;
  machine.profile().wideCap = true;
  machine.setOptionsAnswered(false);
  machineAnswers = false;
  frameCheck();
  ASSERT_EQ(setups.size(), 2u);
  EXPECT_TRUE(setups[1].capFrame);
  EXPECT_TRUE(setups[1].convertCap);
  EXPECT_FALSE(setups[1].wideCapMode);
  EXPECT_FALSE(form->dispatcher()->conditions().optionsRequested);
  // An "RCR" that comes later is not taken for the options.
  Bytes options(25, 0);
  options[24] = 1;
  machine.sendFrame(buildMachineFrame('M', "RCR", options));
  machine.sendFrame(MachineFrames::state("DSM"));
  ASSERT_TRUE(linktest::waitFor([&] { return form->GetMachineState() == 68; }));
  EXPECT_EQ(form->dispatcher()->machineOptions(), (SerialFrameDispatcher::MachineOptions{false, true, true}));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FrameCheckLinkTest, ABusyMachineIsToldAndNothingIsAsked) {
  serialtest::RecordingBoxes boxes;
  machine.setStateReply("DSM", 0);
  form = makeForm();
  form->tmComWatchTimer();
  frameCheck();
  EXPECT_TRUE(setups.empty());
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(rcrRequests(), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0], (serialtest::RecordedBox{MessageBoxKind::Icon::Information, QStringLiteral("INFORMATION"),
                                                     QStringLiteral("Machine is busy")}));
  EXPECT_TRUE(form->tbMode->isEnabled());

  // Production checks the same way.
  bool productionShown = false;
  form.reset();
  options.productionWindow = [&](TMainForm&) { productionShown = true; };
  form = makeForm();
  form->tmComWatchTimer();
  form->control(MainControl::PRoduct1)->setEnabled(true);
  form->control(MainControl::PRoduct1)->trigger();
  EXPECT_FALSE(productionShown);
  EXPECT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes.back().text, QStringLiteral("Machine is busy"));
}

TEST_F(FrameCheckLinkTest, AReadyMachineGetsTheProductionWindowWithItsRoute) {
  serialtest::RecordingBoxes boxes;
  std::vector<bool> shownWhileOpen;
  options.productionWindow = [&](TMainForm& main) {
    shownWhileOpen.push_back(main.dispatcher()->conditions().productionShown);
  };
  form = makeForm();
  form->tmComWatchTimer();
  form->control(MainControl::PRoduct1)->setEnabled(true);
  form->control(MainControl::PRoduct1)->trigger();
  EXPECT_EQ(shownWhileOpen, std::vector<bool>{true});
  EXPECT_FALSE(form->dispatcher()->conditions().productionShown);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(rcrRequests(), 0);
}

// The USB method with a device folder whose pipes have nobody at the other end.
class FrameCheckUsbTest : public SerialMainFormFixture {
 protected:
  void SetUp() override {
    SerialMainFormFixture::SetUp();
    options.connection = nullptr;
    options.makeConnection = makeMachineConnection;
    store(QStringLiteral("METHODCOMM/CommMethod"), QStringLiteral("1"));
    store(QStringLiteral("USBDEVICE/DeviceRoot"), qpath(root.path()));
    device.emplace(root / "machine1");
    options.frameCheckWindow = [this](TMainForm&, const FrameCheckSetup&) { ++windows; };
    options.productionWindow = [this](TMainForm&) { ++windows; };
    options.optionsWait = [](int) { FAIL() << "no options are asked for"; };
  }

  TempFolder root;
  std::optional<usbtest::HandDevice> device;
  int windows = 0;
};

TEST_F(FrameCheckUsbTest, PipesWithoutAMachineGiveTheErrorBoxAndNoWindow) {
  serialtest::RecordingBoxes boxes;
  auto form = makeForm();
  ASSERT_FALSE(form->connection().isPortOpen());
  boxes.boxes.clear();  // the start's own notice
  for (MainControl command : {MainControl::tbtnFrameCheck, MainControl::PRoduct1}) {
    form->control(command)->setEnabled(true);
    form->control(command)->trigger();
  }
  EXPECT_EQ(windows, 0);
  const serialtest::RecordedBox expected{MessageBoxKind::Icon::Information, QStringLiteral("ERROR"), NotReady};
  EXPECT_EQ(boxes.boxes, (std::vector<serialtest::RecordedBox>{expected, expected}));
  EXPECT_TRUE(form->tbMode->isEnabled());
  EXPECT_EQ(form->GetMachineState(), 255);
}

}  // namespace
