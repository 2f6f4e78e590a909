/*
 * Checks how the serial main window's frame dispatcher reacts to machine frames and to the
 * window's flags. Each test builds a window through the fixture, feeds the dispatcher a frame made
 * by serialtest::machineFrame, and then reads the Send control, the window's error-during-send
 * flag and the message boxes that RecordingBoxes captured.
 */
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "serial/app/SerialFrameDispatcher.h"
#include "tests/serial/app/MainFormFixture.h"
#include "tests/serial/app/SerialFrameSupport.h"

// The main window's dispatcher: a machine error during a send frees Send again and is kept
// for the send to see.

namespace {

using C = MainControl;

// Adds an empty subwindow and makes it active, so the window has a pattern window. Without one,
// the second test shows that Send stays off after an error.
void addPatternWindow(TMainForm& form) {
  QMdiSubWindow* window = form.mdiArea->addSubWindow(new QWidget);
  window->show();
  form.mdiArea->setActiveSubWindow(window);
}

}  // namespace

TEST_F(SerialMainFormFixture, AMachineErrorDuringASendFreesSendAndIsKept) {
  serialtest::RecordingBoxes boxes;
  auto form = makeForm();
  ASSERT_NE(form->dispatcher(), nullptr);
  addPatternWindow(*form);
  // As a send over the machine's USB pipes leaves it while it runs.
  form->control(C::tbtnPatternSend)->setEnabled(false);
  ASSERT_FALSE(form->control(C::tbtnPatternSend)->isEnabled());

  // The 'E' "ERR" frame with data bytes {0, 20} should lead to the single "E-20" box checked
  // below.
  form->dispatcher()->dispatch(serialtest::machineFrame('E', "ERR", {0, 20}));
  EXPECT_TRUE(form->control(C::tbtnPatternSend)->isEnabled());
  EXPECT_TRUE(form->errorDuringSend());
  // The boxes are posted rather than shown at once, so the test waits until none is pending before
  // it reads what was recorded.
  ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("E-20   Needle detect"));
  // The flag stays set after the error and is cleared only by this explicit call.
  form->clearErrorDuringSend();
  EXPECT_FALSE(form->errorDuringSend());
}

TEST_F(SerialMainFormFixture, WithoutAPatternWindowSendStaysOff) {
  serialtest::RecordingBoxes boxes;
  auto form = makeForm();
  ASSERT_FALSE(form->control(C::tbtnPatternSend)->isEnabled());
  form->dispatcher()->dispatch(serialtest::machineFrame('E', "ERR", {0, 0}));
  EXPECT_FALSE(form->control(C::tbtnPatternSend)->isEnabled());
  EXPECT_TRUE(form->errorDuringSend());
  ASSERT_TRUE(formtest::waitFor([] { return PostedBoxCount() == 0; }));
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(SerialMainFormFixture, TheRemoteModeAndProductionFlagsReachTheDispatcher) {
  auto form = makeForm();
  EXPECT_FALSE(form->dispatcher()->conditions().remoteMode);
  form->SetRemoteMode(true);
  form->SetProductionShown(true);
  EXPECT_TRUE(form->dispatcher()->conditions().remoteMode);
  EXPECT_TRUE(form->dispatcher()->conditions().productionShown);
}
