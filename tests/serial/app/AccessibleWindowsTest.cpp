// Every window of zorvolink as a screen reader meets it: each shown offscreen as the program
// makes it, its accessible tree walked, and every control that could only be called by its
// kind reported. The main window is also looked at on a 1280-pixel screen.
#include <QAccessible>
#include <QApplication>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/protocol/FrameView.h"
#include "common/services/QtSettingsStore.h"
#include "serial/app/FrameCheckCommand.h"
#include "serial/app/FrameCheckWindow.h"
#include "serial/app/LinkDialogs.h"
#include "serial/app/TCom_Setting.h"
#include "serial/app/TfrmFileOpen.h"
#include "serial/app/TfrmModeSetting.h"
#include "serial/app/TexportMessageForm.h"
#include "serial/app/TfrmProduct.h"
#include "serial/app/TprogForm.h"
#include "serial/hoop/TFrameCheck.h"
#include "serial/hoop/TdlgCapSizeInput.h"
#include "serial/hoop/TfrmCustom.h"
#include "serial/remote/TfrmRemoteMain.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/link/LinkFixtures.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TempFolder.h"
#include "tools/simulator/MachineFrames.h"

namespace {

using accessibletest::namelessControls;

std::string joined(const QStringList& list) { return list.join(QStringLiteral("\n")).toStdString(); }

QStringList shownAndWalked(QWidget& window, const QString& screenshot) {
  window.show();
  QApplication::processEvents();
  formtest::saveScreenshot(window, screenshot);
  const QStringList nameless = namelessControls(&window);
  window.hide();
  return nameless;
}

}  // namespace

TEST_F(SerialMainFormFixture, EveryControlOfEveryWindowHasAName) {
  auto form = makeForm();
  form->resize(1280, 1024);
  QApplication::processEvents();
  formtest::saveScreenshot(*form, QStringLiteral("serial.TMainForm"));
  EXPECT_EQ(joined(namelessControls(form.get())), "");

  struct Window {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
  };
  TMainForm& main = *form;
  const std::vector<Window> windows = {
      {"TfrmRemoteMain", [] { return std::make_unique<TfrmRemoteMain>(RemotePanelSetup{}); }},
      {"TfrmCustom", [] { return std::make_unique<TfrmCustom>(); }},
      {"TdlgCapSizeInput", [] { return std::make_unique<TdlgCapSizeInput>(); }},
      {"TexportMessageForm", [] { return std::make_unique<TexportMessageForm>(); }},
      {"TprogForm", [&] { return std::make_unique<TprogForm>(&main); }},
      {"TCom_Setting", [&] { return std::make_unique<TCom_Setting>(main); }},
      {"TcommSettingForm", [&] { return std::make_unique<TcommSettingForm>(main); }},
      {"TfrmModeSetting", [&] { return std::make_unique<TfrmModeSetting>(main); }},
      {"TfrmFromNowOn", [&] { return std::make_unique<TfrmFromNowOn>(main.linkSettings(), &main); }},
      {"TfrmFileOpen",
       [&] { return std::make_unique<TfrmFileOpen>(main.linkSettings(), folder.path(), TfrmFileOpen::Options{}); }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    std::unique_ptr<QWidget> window = w.make();
    EXPECT_EQ(joined(shownAndWalked(*window, QStringLiteral("serial.") + QLatin1String(w.name))), "");
  }
}

// The hoop check window as the main window shows it, every hoop family's page in turn, and the
// production window holding a two-head machine's reply.
TEST_F(SerialMainFormFixture, TheHoopCheckAndProductionWindowsNameEveryControl) {
  // No port is open: the hoop check window says so in a box, recorded, and goes on.
  formtest::RecordingBoxes boxes;
  auto form = makeForm();
  linktest::FakeTimers timers;
  FrameCheckWindowParts parts;
  parts.timers = timers.factory();
  parts.inputFreePause = [](std::chrono::milliseconds) {};
  bool ran = false;
  parts.run = [&](TFrameCheck& window) {
    ran = true;
    window.show();
    for (int page = 0; page < window.pCtrlFrm->count(); ++page) {
      SCOPED_TRACE(window.pCtrlFrm->tabText(page).toStdString());
      window.pCtrlFrm->setCurrentIndex(page);
      QApplication::processEvents();
      formtest::saveScreenshot(window, QStringLiteral("serial.TFrameCheck.%1").arg(page));
      EXPECT_EQ(joined(namelessControls(&window)), "");
    }
    window.reject();
  };
  ShowFrameCheckWindow(*form, FrameCheckSetup{}, parts);
  EXPECT_TRUE(ran);

  TempFolder data;
  linktest::FakeTimers productTimers;
  ProductWindowSetup setup;
  setup.send = [](ByteView) { return srOk; };
  setup.checkMachineReady = [] { return ReadyRefusal::None; };
  setup.resetReceiveState = [] {};
  setup.dataFolder = QString::fromStdString(data.path().string());
  setup.timers = productTimers.factory();
  TfrmProduct production(std::move(setup));
  MachineFrames::ProductionData machine;
  machine.headCount = 2;
  machine.production = {240, 200};
  machine.threadBreaks = {5, 3};
  machine.stillMinutes = 120;
  machine.totalMinutes = 600;
  const Bytes reply = MachineFrames::productionReply(machine);
  production.ReceiveProductionReply(FrameView(reply));
  EXPECT_EQ(joined(shownAndWalked(production, QStringLiteral("serial.TfrmProduct"))), "");
}

// On a 1280-pixel screen the mode bar fits or folds its last buttons behind its own extension
// button: no button lies outside the window and nothing scrolls.
TEST_F(SerialMainFormFixture, TheToolBarFoldsIntoItsOwnOverflowAt1280Pixels) {
  auto form = makeForm();
  for (const int width : {1280, 900}) {
    SCOPED_TRACE(width);
    form->resize(width, 1024);
    QApplication::processEvents();
    formtest::saveScreenshot(*form, QStringLiteral("serial.TMainForm.toolbar_%1").arg(width));
    QToolBar* bar = form->tbMode;
    EXPECT_LE(bar->geometry().right(), form->width());
    const QRect shown = bar->rect();
    int folded = 0;
    for (QAction* action : bar->actions()) {
      if (action->isSeparator()) continue;
      QWidget* button = bar->widgetForAction(action);
      ASSERT_TRUE(button);
      if (button->isVisible()) {
        EXPECT_TRUE(shown.contains(button->geometry())) << action->text().toStdString();
        // Whole, never squeezed below its caption.
        EXPECT_GE(button->width(), button->sizeHint().width()) << action->text().toStdString();
      } else
        ++folded;
    }
    auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_TRUE(extension);
    EXPECT_EQ(extension->isVisible(), folded > 0);
  }
  EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("MenuPageScroller")), nullptr);
}
