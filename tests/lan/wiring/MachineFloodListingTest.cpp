// A machine that sends status frames without pause, beside another machine that asks for the
// folder listing, both on loopback to the running main window: the other machine is answered
// while the flood goes on, and the flooding machine's window asks for its production texts a
// pause after its status frames, once a pause, not once a frame.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "common/core/LanSettings.h"
#include "common/services/QtSettingsStore.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/wiring/DesignFolderParts.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"
#include "tools/simulator/SimulatedBrowser.h"
#include "tools/simulator/SimulatedMachine.h"

namespace fs = std::filesystem;

namespace {

class MachineFlood : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    static bool installed = false;
    if (!installed) installDesignFolderParts();
    installed = true;
    fs::create_directories(temp / "shared");
    writeBytes(temp / "shared" / "TULIP.DST", std::string(512, 'd'));
    auto store = openLanSettings();
    writeString(*store, LanSettings::AccessFolder, (temp / "shared").string());
    store->sync();
  }

  MachineLink* connect(SimulatedMachine& machine, const char* address) {
    const QHostAddress from(QString::fromLatin1(address));
    machine.connectToServer(QHostAddress::LocalHost, form->server()->port(), from);
    MachineLink* link = nullptr;
    EXPECT_TRUE(formtest::waitFor([&] {
      link = form->server()->linkFor(from);
      return link && form->MachineWindowOf(link);
    }));
    return link;
  }

  TempFolder temp;
  std::unique_ptr<TMainForm> form;
};

TEST_F(MachineFlood, AnotherMachinesListingIsAnsweredWhileOneMachineFloodsStatusFrames) {
  form = makeForm();
  SimulatedMachine flooding;
  SimulatedMachine asking;
  SimulatedBrowser browser(&asking);
  MachineLink* floodLink = connect(flooding, "127.0.0.2");
  ASSERT_TRUE(floodLink);
  ASSERT_TRUE(connect(asking, "127.0.0.3"));
  auto* floodWindow = qobject_cast<TMDIChild*>(form->MachineWindowOf(floodLink)->widget());
  ASSERT_TRUE(floodWindow);
  // The pause before the production-text request, ended when the test says.
  std::vector<std::function<void()>> pauses;
  floodWindow->setPauseTimer([&pauses](int, std::function<void()> then) { pauses.push_back(std::move(then)); });
  int statusHandled = 0;
  QObject::connect(floodLink, &MachineLink::frameReceived, floodLink, [&statusHandled](const QByteArray& frame) {
    if (frame.mid(6, 3) == QByteArray("PI\xFF", 3)) ++statusHandled;
  });

  // Far more than the program lets wait unread: the machine is held back by its connection.
  constexpr int Frames = 100000;
  flooding.setCoalesce(true);
  MachineProfile profile;
  for (int i = 0; i < Frames; ++i) {
    profile.designNumber = static_cast<std::uint16_t>(1 + i % 7);
    profile.progress = static_cast<std::uint32_t>(2000 + i);
    flooding.sendFrame(MachineFrames::status(profile));
  }
  flooding.flush();
  ASSERT_TRUE(formtest::waitFor([&] { return statusHandled >= 100; }, 30000));

  QSignalSpy listings(&browser, &SimulatedBrowser::listingReceived);
  browser.requestListing();
  ASSERT_TRUE(listings.wait(30000));
  ASSERT_EQ(browser.listing().size(), 1);
  EXPECT_EQ(browser.listing()[0].requestName(), QByteArray("TULIP.DST"));
  EXPECT_LT(statusHandled, Frames) << "the listing waited for the end of the flood";

  // However many status frames came, one pause runs; the request follows it, and the frames
  // that came during it have the next pause.
  ASSERT_EQ(pauses.size(), 1u);
  const auto textRequests = [&flooding] {
    return std::count_if(flooding.received().begin(), flooding.received().end(),
                         [](const QByteArray& frame) { return frame.contains("CESPD"); });
  };
  ASSERT_TRUE(drain(floodLink, flooding));
  EXPECT_EQ(textRequests(), 0);
  for (auto& then : std::exchange(pauses, {})) then();
  ASSERT_TRUE(drain(floodLink, flooding));
  EXPECT_EQ(textRequests(), 1);
  EXPECT_EQ(pauses.size(), 1u);
  flooding.abort();
}

}  // namespace
