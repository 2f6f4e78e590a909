/*
 * These tests check controlStatesFor, which turns a MainWindowState into an enabled and a checked
 * flag for each MainControl, and they check controlName. Each table case builds a state from
 * patternMode plus a few field changes. It then compares only the controls it lists, so a control
 * left out of a case is not checked for that state. The later tests cover the checked flags of the
 * mode and view buttons, the lock that simple edit puts on other commands, and the control names.
 */
#include "serial/app/ControlStates.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// The enabling rules of the main window as tables: each case is a state of the window and
// the controls it must leave enabled or disabled.

namespace {

using C = MainControl;

// Only the enabled flag is compared here. The checked flags are tested separately in
// ModesAndViewOptionsAreChecked.
struct Expect {
  MainControl control;
  bool enabled;
};

// The `what` text is streamed into each failure message together with the control's name, so a
// failing line points at both the case and the control.
struct Case {
  const char* what;
  MainWindowState state;
  std::initializer_list<Expect> expected;
};

// Only the window count and the one-way flag are set; every other field keeps MainWindowState's
// default. The RS-232C port dialog case uses this state unchanged and expects N232setting1
// enabled, while the USB case turns rs232c off and expects it disabled.
MainWindowState patternMode(int windows, bool oneWay) {
  MainWindowState state;
  state.patternWindows = windows;
  state.oneWayMachine = oneWay;
  return state;
}

}  // namespace

TEST(ControlStates, TheCasesOfTheMainWindow) {
  // The remote variants are copies of one base state, each changing a single field. That lets the
  // one-way and pattern-window cases isolate that field's effect on top of remote mode.
  MainWindowState remote = patternMode(0, false);
  remote.remoteMode = true;
  MainWindowState remoteOneWay = remote;
  remoteOneWay.oneWayMachine = true;
  MainWindowState remoteWithPattern = remote;
  remoteWithPattern.patternWindows = 1;
  MainWindowState sendingOneWay = patternMode(1, true);
  sendingOneWay.sending = true;
  MainWindowState usb = patternMode(0, false);
  usb.rs232c = false;
  // A pattern window is open and the needle-down points are shown, so tbtnNdlDown would be enabled
  // without remoteModeStarting. The case expects it disabled, along with both mode buttons.
  MainWindowState enteringRemote = patternMode(1, false);
  enteringRemote.needleDownShown = true;
  enteringRemote.remoteModeStarting = true;

  // Several cases share the same state, such as patternMode(1, true) or patternMode(1, false),
  // under different labels. They split one state's expectations into groups rather than testing
  // different inputs.
  const Case cases[] = {
      {"one-way machine with a pattern open",
       patternMode(1, true),
       {{C::PRoduct1, false}, {C::FrameCheckSend, false}, {C::tbtnFrameCheck, false}, {C::tbtnRemoteMode, false},
        {C::mPattern, true}, {C::Close1, true}, {C::Saveas1, true}, {C::Print2, true}, {C::Printersetup2, true},
        {C::sNeedle, true}, {C::sScale, true}, {C::sRepeat, true}, {C::sFrameout, true}, {C::sOffset, true},
        {C::EasyEdit1, true}, {C::PatternSend, true}, {C::Window1, true}, {C::View1, true}, {C::tbtnEdit, true},
        {C::tbtnPrint, true}, {C::tbtnSaveAs, true}, {C::tbtnNeedle, true}, {C::tbtnScale, true},
        {C::tbtnRepeat, true}, {C::tbtnFrmout, true}, {C::tbtnOffset, true}, {C::tbtnNdlDown, true},
        {C::tbtnZoomin, true}, {C::tbtnZoomout, true}, {C::tbtnBackColor, true}, {C::tbtnPatternSend, true},
        {C::tbtnJumpLine, true}, {C::tbtnOpen, true}, {C::tbtnSendMode, true}}},
      {"two-way machine with no pattern",
       patternMode(0, false),
       {{C::tbtnFrameCheck, false}, {C::FrameCheckSend, false}, {C::PRoduct1, true}, {C::tbtnRemoteMode, true},
        {C::tbtnOpen, true}, {C::Close1, false}, {C::Saveas1, false}, {C::mPattern, false}, {C::Window1, false},
        {C::tbtnPatternSend, false}, {C::tbtnJumpLine, false}, {C::tbtnNdlDown, false}, {C::tbtnDotSize, false},
        {C::tbtnEach, false}, {C::Revert1, false}, {C::View1, false}, {C::Print2, false}}},
      {"two-way machine with a pattern open",
       patternMode(1, false),
       {{C::tbtnFrameCheck, true}, {C::FrameCheckSend, true}, {C::PRoduct1, true}, {C::tbtnRemoteMode, true}}},
      {"the last of two windows left",
       patternMode(1, false),
       {{C::Close1, true}, {C::tbtnPatternSend, true}, {C::mPattern, true}}},
      {"start in remote mode, two-way machine",
       remote,
       {{C::tbtnOpen, false}, {C::tbtnSaveAs, false}, {C::Close1, false}, {C::Saveas1, false}, {C::tbtnPrint, false},
        {C::tbtnPatternSend, false}, {C::tbtnNeedle, false}, {C::tbtnScale, false}, {C::tbtnRepeat, false},
        {C::tbtnFrmout, false}, {C::tbtnOffset, false}, {C::FrameCheckSend, false}, {C::tbtnJumpLine, false},
        {C::tbtnNdlDown, false}, {C::tbtnDotSize, false}, {C::tbtnZoomin, false}, {C::tbtnZoomout, false},
        {C::Revert1, false}, {C::tbtnBackColor, false}, {C::tbtnEach, false}, {C::mPattern, false},
        {C::Window1, false}, {C::tbtnRemoteMode, true}, {C::tbtnFrameCheck, false}, {C::PRoduct1, true},
        {C::tbtnSendMode, true}}},
      {"start in remote mode, one-way machine",
       remoteOneWay,
       {{C::tbtnRemoteMode, false}, {C::tbtnFrameCheck, false}, {C::PRoduct1, false}}},
      {"remote mode with a pattern window behind the panel",
       remoteWithPattern,
       {{C::Print2, false}, {C::Printersetup2, false}, {C::tbtnOpen, false}, {C::mPattern, false}, {C::Close1, false},
        {C::sNeedle, false}, {C::EasyEdit1, false}, {C::tbtnEdit, false}, {C::PatternSend, false},
        {C::tbtnJumpLine, false}, {C::tbtnEach, false}, {C::tbtnDotSize, false}, {C::tbtnBackColor, false}}},
      {"during a send on a one-way machine",
       sendingOneWay,
       {{C::tbMode, false}, {C::File1, false}, {C::View1, false}, {C::mPattern, false}, {C::PatternSend, false},
        {C::PRoduct1, false}, {C::Window1, false}, {C::Help1, false}, {C::EasyEdit1, false}, {C::tbtnEdit, false}}},
      {"after a send on a one-way machine",
       patternMode(1, true),
       {{C::tbMode, true}, {C::File1, true}, {C::PRoduct1, false}, {C::FrameCheckSend, false},
        {C::tbtnFrameCheck, false}, {C::mPattern, true}, {C::Help1, true}}},
      {"while Remote Mode runs its checks",
       enteringRemote,
       {{C::tbMode, false}, {C::File1, false}, {C::mPattern, false}, {C::PatternSend, false}, {C::Help1, false},
        {C::tbtnPrint, false}, {C::tbtnSaveAs, false}, {C::tbtnPatternSend, false}, {C::tbtnFrameCheck, false},
        {C::tbtnNeedle, false}, {C::tbtnScale, false}, {C::tbtnRepeat, false}, {C::tbtnFrmout, false},
        {C::tbtnOffset, false}, {C::tbtnNdlDown, false}, {C::tbtnDotSize, false}, {C::tbtnBackColor, false},
        {C::tbtnJumpLine, false}, {C::tbtnZoomin, false}, {C::tbtnZoomout, false}, {C::tbtnRemoteMode, false},
        {C::tbtnSendMode, false}, {C::tbtnOpen, false}}},
      {"a USB connection has no port dialog", usb, {{C::N232setting1, false}, {C::Setting3, true}}},
      {"the port dialog with RS-232C", patternMode(0, false), {{C::N232setting1, true}}},
      {"never enabled", patternMode(1, false), {{C::Tooloption1, false}}},
  };
  // The states are recomputed for each case from that case's own state, so no result carries over
  // between cases.
  for (const Case& c : cases) {
    const ControlStates states = controlStatesFor(c.state);
    // Indexing ControlStates by a MainControl gives the entry whose enabled flag is compared with
    // the expected value.
    for (const Expect& e : c.expected)
      EXPECT_EQ(states[e.control].enabled, e.enabled) << c.what << ": " << std::string(controlName(e.control));
  }
}

// Send mode is reported checked whenever remoteMode is false. The last step of this test sets
// remoteMode and expects the two mode buttons to swap.
TEST(ControlStates, ModesAndViewOptionsAreChecked) {
  MainWindowState state = patternMode(1, false);
  state.needleDownShown = true;
  state.dotSizeShown = true;
  state.eachAndDotSizeAllowed = true;
  state.colourBlocksShown = true;
  ControlStates states = controlStatesFor(state);
  EXPECT_TRUE(states[C::tbtnSendMode].checked);
  EXPECT_FALSE(states[C::tbtnRemoteMode].checked);
  EXPECT_TRUE(states[C::tbtnJumpLine].checked);
  EXPECT_TRUE(states[C::tbtnNdlDown].checked);
  EXPECT_TRUE(states[C::tbtnDotSize].enabled);
  EXPECT_TRUE(states[C::tbtnDotSize].checked);
  EXPECT_TRUE(states[C::tbtnEach].enabled);
  EXPECT_TRUE(states[C::tbtnEach].checked);

  // The dot size goes with the needle-down points.
  state.needleDownShown = false;
  // dotSizeShown is still true, yet with the needle-down points hidden the dot-size button is both
  // disabled and unchecked.
  states = controlStatesFor(state);
  EXPECT_FALSE(states[C::tbtnDotSize].enabled);
  EXPECT_FALSE(states[C::tbtnDotSize].checked);

  // Outside the simple edit panel Each stays disabled, while the dot size still follows the
  // needle-down points.
  MainWindowState outside = patternMode(1, false);
  // eachAndDotSizeAllowed is left at its default here. With that default Each is disabled, while
  // the dot size still follows needleDownShown.
  outside.needleDownShown = true;
  outside.dotSizeShown = true;
  states = controlStatesFor(outside);
  EXPECT_FALSE(states[C::tbtnEach].enabled);
  EXPECT_TRUE(states[C::tbtnDotSize].enabled);
  EXPECT_TRUE(states[C::tbtnDotSize].checked);

  // Without a window nothing is pressed.
  states = controlStatesFor(patternMode(0, false));
  EXPECT_FALSE(states[C::tbtnJumpLine].checked);
  EXPECT_FALSE(states[C::tbtnEach].checked);

  // This reuses `state` with needleDownShown still false from the earlier step. Only the mode flag
  // matters for the two checks below.
  state.remoteMode = true;
  states = controlStatesFor(state);
  EXPECT_TRUE(states[C::tbtnRemoteMode].checked);
  EXPECT_FALSE(states[C::tbtnSendMode].checked);
}

// With two pattern windows and simple edit on, commands that open, close or send patterns, change
// ports or switch modes are disabled. View and save commands stay enabled, and tbtnEdit is shown
// checked.
TEST(ControlStates, SimpleEditLocksTheOtherCommands) {
  MainWindowState state = patternMode(2, false);
  state.simpleEdit = true;
  const ControlStates states = controlStatesFor(state);
  for (MainControl locked : {C::mPattern, C::PatternSend, C::EasyEdit1, C::PRoduct1, C::Window1, C::tbtnFrmout,
                             C::tbtnOffset, C::tbtnFrameCheck, C::FrameCheckSend, C::tbtnNeedle, C::tbtnScale,
                             C::tbtnRepeat, C::tbtnPatternSend, C::PatternOpen1, C::tbtnOpen, C::Close1,
                             C::N232setting1, C::Setting3, C::tbtnSendMode, C::tbtnRemoteMode})
    EXPECT_FALSE(states[locked].enabled) << std::string(controlName(locked));
  for (MainControl open : {C::Easyedit2, C::tbtnJumpLine, C::tbtnNdlDown, C::tbtnZoomin, C::tbtnZoomout,
                           C::tbtnBackColor, C::tbtnEach, C::tbtnSaveAs, C::Saveas1, C::tbtnEdit})
    EXPECT_TRUE(states[open].enabled) << std::string(controlName(open));
  EXPECT_TRUE(states[C::tbtnEdit].checked);
}

// The loop casts every index from 0 up to MainControlCount to a MainControl. It therefore relies
// on the enum values running contiguously from zero.
TEST(ControlStates, EveryControlHasItsName) {
  EXPECT_EQ(controlName(C::tbtnRemoteMode), "tbtnRemoteMode");
  EXPECT_EQ(controlName(C::PRoduct1), "PRoduct1");
  EXPECT_EQ(controlName(C::Version1), "Version1");
  for (std::size_t i = 0; i < MainControlCount; ++i) EXPECT_FALSE(controlName(static_cast<MainControl>(i)).empty());
}
