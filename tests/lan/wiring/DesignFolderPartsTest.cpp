/*
 * Checks what installing the design folder parts gives the program. A machine window built on a
 * loopback link answers its machine's folder listing and name searches from the access folder in
 * the LAN settings. When that setting is empty, the window shares nothing. The file also checks
 * that the main window's environment-options hook opens the environment dialog, and that the
 * dialog's mode button resizes every open machine window. Each test writes the settings and files
 * it needs into its own temporary folder before the machine connects.
 */
#include "lan/wiring/DesignFolderParts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QRadioButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "common/core/LanSettings.h"
#include "common/services/DataFolder.h"
#include "common/services/QtSettingsStore.h"
#include "lan/link/folders/TfrmEnvironment.h"
#include "lan/link/forms/MachineWindow.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/link/forms/TMainForm.h"
#include "tests/lan/link/LoopbackFixture.h"
#include "tests/lan/link/forms/MainFormFixture.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/SimulatedBrowser.h"

namespace fs = std::filesystem;

class DesignFolderParts : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    // Each test gets its own data folder; the fallback test below puts files in it that must stay
    // unshared.
    ASSERT_TRUE(DataFolder::set(QString::fromStdString((temp / "data").string())));
    // The parts are installed once per process: the static flag survives between tests, so each
    // later SetUp only resets the data folder.
    static bool installed = false;
    if (!installed) installDesignFolderParts();
    installed = true;
  }
  TempFolder temp;
};

TEST_F(DesignFolderParts, EveryMachineWindowServesItsMachinesFolderRequests) {
  fs::create_directories(temp / "shared" / "DESIGNS");
  // The long name with a blank is listed under its short form, MYDESI~1.TAP, beside the DESIGNS
  // folder.
  writeBytes(temp / "shared" / "My design.tap", std::string(100, 't'));
  {
    auto store = openLanSettings();
    writeString(*store, LanSettings::AccessFolder, (temp / "shared").string());
    // Synced so the setting is stored before the window on the link is built.
    store->sync();
  }
  SimulatedMachine& simulated = machine();
  auto* browser = new SimulatedBrowser(&simulated);
  MachineLink* link = connect(simulated, "127.0.0.2");
  ASSERT_TRUE(link);
  // The window on the link is what answers the browser; it lives until the end of the test.
  TMDIChild window(link);

  QSignalSpy listings(browser, &SimulatedBrowser::listingReceived);
  browser->requestListing();
  ASSERT_TRUE(listings.wait(5000));
  // Two entries: the folder first, then the file.
  ASSERT_EQ(browser->listing().size(), 2);
  EXPECT_EQ(browser->listing()[0].requestName(), QByteArray("DESIGNS"));
  EXPECT_EQ(browser->listing()[1].requestName(), QByteArray("MYDESI~1.TAP"));

  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  browser->searchByName("MYDESIGN");
  ASSERT_TRUE(answers.wait(5000));
  EXPECT_EQ(answers.takeFirst().at(0).toInt(), 0);  // the file's own name has its blank
  // The long name, with its blank and in lower case, is found (1).
  browser->searchByName("my design");
  ASSERT_TRUE(answers.wait(5000));
  EXPECT_EQ(answers.takeFirst().at(0).toInt(), 1);
}

// The program's own settings without an access folder: its data folder, with the production
// orders in it, is not shared in its place.
TEST_F(DesignFolderParts, WithoutAnAccessFolderAMachineWindowSharesNothing) {
  writeBytes(temp / "data" / "FALLBACK.TAP", std::string(100, 'f'));
  fs::create_directories(temp / "data" / "Production");
  writeBytes(temp / "data" / "Production" / "ORDER1.DAT", std::string(100, 'o'));
  {
    auto store = openLanSettings();
    // An empty access folder: the window must not fall back to the data folder set in SetUp.
    writeString(*store, LanSettings::AccessFolder, "");
    store->sync();
  }
  SimulatedMachine& simulated = machine();
  auto* browser = new SimulatedBrowser(&simulated);
  MachineLink* link = connect(simulated, "127.0.0.2");
  ASSERT_TRUE(link);
  TMDIChild window(link);

  QSignalSpy listings(browser, &SimulatedBrowser::listingReceived);
  QSignalSpy blocks(browser, &SimulatedBrowser::blockReceived);
  QSignalSpy answers(browser, &SimulatedBrowser::searchAnswered);
  browser->requestListing();
  ASSERT_TRUE(listings.wait(5000));
  EXPECT_TRUE(browser->listing().isEmpty());
  // The folder change and both fetches are sent without waiting; none may bring a block, which is
  // checked at the end.
  browser->changeFolder("Production");
  browser->fetch("FALLBACK.TAP");
  browser->fetch("ORDER1.DAT", true);
  // Only the search is answered here, and with 0 even though the file is present in the data
  // folder.
  browser->searchByName("FALLBACK.TAP");
  ASSERT_TRUE(answers.wait(5000));
  EXPECT_EQ(answers.takeFirst().at(0).toInt(), 0);
  browser->requestListing();
  ASSERT_TRUE(listings.wait(5000));
  EXPECT_TRUE(browser->listing().isEmpty());
  // No fetch returned any block of FALLBACK.TAP or ORDER1.DAT.
  EXPECT_TRUE(blocks.isEmpty());
}

TEST_F(DesignFolderParts, TheMainWindowsMenuItemOpensTheEnvironmentOptions) {
  // Installing the parts sets this hook; the test calls it with no owner.
  ASSERT_TRUE(TMainForm::windows().environmentOptions);
  auto seen = std::make_shared<QString>();
  formtest::whenModalShows([seen](QWidget* modal) {
    if (auto* dialog = qobject_cast<TfrmEnvironment*>(modal)) *seen = dialog->windowTitle();
    // Closing the modal ends its exec, so the hook returns.
    modal->close();
  });
  TMainForm::windows().environmentOptions(nullptr);
  EXPECT_EQ(*seen, "Environment options");
  // The global dialog pointer is cleared once the dialog has closed.
  EXPECT_EQ(frmEnvironment, nullptr);
}

namespace {

class ModeOfOpenWindows : public MainFormFixture {};

}  // namespace

TEST_F(ModeOfOpenWindows, ModeOkGivesEveryOpenMachineWindowTheNewHeight) {
  // The program's own environment options, over this main window's settings.
  TMainForm::Windows& windows = TMainForm::windows();
  // Kept to restore the hook at the end of the test.
  const auto before = windows.environmentOptions;
  // Builds the dialog over the fixture's settings, so the mode the test picks lands there and not
  // in the program's settings.
  windows.environmentOptions = [this](QWidget* owner) {
    EnvironmentHost host = environmentHostFor(qobject_cast<TMainForm*>(owner));
    host.settings = &settings;
    TfrmEnvironment dialog(host, owner);
    dialog.exec();
  };
  auto form = makeForm();
  // Mode 0 before the machines connect, so each window opens at the normal height of 185.
  settings.writeText("ETHPORT", "childMode", "0");
  std::vector<std::unique_ptr<QTcpSocket>> machines;
  for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) machines.push_back(connectMachine(*form, address));
  ASSERT_EQ(form->MachineWindows().size(), 3);
  // Inner is the machine window's widget height; outer is how much taller its parent frame is.
  const auto heights = [&form] {
    std::vector<int> inner, outer;
    for (MachineWindow* window : form->MachineWindows()) {
      inner.push_back(window->widget()->height());
      outer.push_back(window->widget()->parentWidget()->height() - window->widget()->height());
    }
    return std::pair(inner, outer);
  };
  const auto [normal, normalFrames] = heights();
  EXPECT_EQ(normal, std::vector<int>(3, 185));

  // Triggering Environment1 runs the hook above; the modal script picks the mode, applies it with
  // btnMode and closes.
  const auto chooseMode = [&form](bool monitor) {
    formtest::whenModalShows<TfrmEnvironment>([monitor](TfrmEnvironment* dialog) {
      (monitor ? dialog->rbLanMonitor : dialog->rbNormal)->setChecked(true);
      dialog->btnMode->click();
      dialog->btnEnvironmentClose->click();
    });
    form->Environment1->trigger();
  };
  chooseMode(true);
  const auto [monitor, monitorFrames] = heights();
  // 300 * 215 / 256 = 64500 / 256 = 251 in integer arithmetic, for each of the three windows.
  EXPECT_EQ(monitor, std::vector<int>(3, 300 * 215 / 256));
  EXPECT_EQ(monitorFrames, normalFrames) << "the frames follow their windows";
  // In monitor mode the close button stays shown.
  for (MachineWindow* window : form->MachineWindows())
    EXPECT_FALSE(window->widget()->findChild<QWidget*>(QStringLiteral("btnClose"))->isHidden());

  chooseMode(false);
  EXPECT_EQ(heights().first, std::vector<int>(3, 185));
  windows.environmentOptions = before;
}
