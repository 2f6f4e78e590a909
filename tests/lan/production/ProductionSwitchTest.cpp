// The production-control switch in the running main window: kept in the settings, the order
// timer of the main window (8 s) and of each machine window (5 s) following it.

#include <QTimer>

#include "lan/link/forms/MachineWindow.h"
#include "lan/link/forms/TMDIChild.h"
#include "lan/production/ProductionControl.h"
#include "lan/wiring/ProductionControlParts.h"
#include "tests/lan/link/forms/MainFormFixture.h"

namespace {

// Each case makes a fresh form after writing "Enabled" under "PRODUCTCONTROL"; only the exact text
// "1" turns control on, and the order timer keeps its 8000 ms interval either way.
TEST_F(MainFormFixture, ProductionControlStartsAsTheSettingsKeepIt) {
  struct Case {
    const char* stored;  // nullptr: no value
    bool on;
  };
  // Nothing in the loop removes a written value, so the case with no stored value has to run
  // first.
  for (const Case& c : {Case{nullptr, false}, Case{"0", false}, Case{"1", true}, Case{"2", false}, Case{"yes", false}}) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    if (c.stored) settings.writeText("PRODUCTCONTROL", "Enabled", c.stored);
    auto form = makeForm();
    EXPECT_EQ(form->ProductionControl(), c.on);
    EXPECT_EQ(form->OrderTimer->isActive(), c.on);
    EXPECT_EQ(form->OrderTimer->interval(), 8000);
    EXPECT_EQ(form->ThreadColor->isVisible(), c.on);
  }
}

TEST_F(MainFormFixture, OrderTimersFeedOnlyWhileProductionControlIsOn) {
  static bool installed = false;
  if (!installed) installProductionControlParts();
  installed = true;
  int passes = 0;
  // The dispatch hook is shared through TMainForm::windows(), so it is kept here and put back at
  // the end.
  const auto keep = TMainForm::windows().dispatchProductionOrders;
  TMainForm::windows().dispatchProductionOrders = [&] { ++passes; };

  auto form = makeForm();
  form->SetProductionControl(true);
  // With no machine window, a tick of the order timer dispatches nothing.
  form->OrderTimerTimer();  // no machine connected
  EXPECT_EQ(passes, 0);
  auto socket = connectMachine(*form, "127.0.0.2");
  form->OrderTimerTimer();
  EXPECT_EQ(passes, 1);

  // The machine window's own order timer.
  auto* window = dynamic_cast<TMDIChild*>(form->MachineWindows().front());
  ASSERT_NE(window, nullptr);
  ProductionControl* production = ProductionControl::instance();
  ASSERT_NE(production, nullptr);
  production->StartOrderTimer(window->Caption());
  EXPECT_TRUE(window->tmPRD_ORDER->isActive());
  EXPECT_EQ(window->tmPRD_ORDER->interval(), 5000);
  // Stopped here so that the later check can show that StartOrderTimer starts nothing while
  // production control is off.
  window->tmPRD_ORDER->stop();

  form->SetProductionControl(false);
  EXPECT_FALSE(form->OrderTimer->isActive());
  // With control off, a direct tick still leaves the count at 1.
  form->OrderTimerTimer();
  EXPECT_EQ(passes, 1);
  production->StartOrderTimer(window->Caption());
  EXPECT_FALSE(window->tmPRD_ORDER->isActive());
  TMainForm::windows().dispatchProductionOrders = keep;
}

}  // namespace
