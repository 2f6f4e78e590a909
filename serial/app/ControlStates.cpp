#include "serial/app/ControlStates.h"

#include <initializer_list>

namespace {

using C = MainControl;

void enable(ControlStates& states, std::initializer_list<MainControl> controls, bool on) {
  for (MainControl control : controls) states[control].enabled = on;
}

// The controls that act on an open pattern.
constexpr std::initializer_list<MainControl> kPatternControls = {
    C::mPattern,  C::Close1,     C::Saveas1,         C::Print2,     C::Printersetup2, C::sNeedle,
    C::sScale,    C::sRepeat,    C::sFrameout,       C::sOffset,    C::EasyEdit1,     C::PatternSend,
    C::Send,      C::Window1,    C::View1,           C::ZoomIn1,    C::ZoomOut1,      C::FrameCheckSend,
    C::tbtnEdit,  C::tbtnPrint,  C::tbtnSaveAs,      C::tbtnNeedle, C::tbtnScale,     C::tbtnRepeat,
    C::tbtnFrmout, C::tbtnOffset, C::tbtnFrameCheck, C::tbtnNdlDown, C::tbtnZoomin,   C::tbtnZoomout,
    C::tbtnBackColor, C::tbtnPatternSend, C::tbtnJumpLine};

// What the menus and buttons hold while a pattern is sent: the whole tool bar and every menu
// but the language and exit items are out of reach.
constexpr std::initializer_list<MainControl> kLockedWhileSending = {
    C::File1, C::View1, C::mPattern, C::PatternSend, C::PRoduct1, C::Window1, C::Help1, C::EasyEdit1, C::tbtnEdit};

// Every button of the tool bar.
constexpr std::initializer_list<MainControl> kToolButtons = {
    C::tbtnRemoteMode, C::tbtnSendMode, C::tbtnOpen,     C::tbtnPrint,   C::tbtnSaveAs,     C::tbtnPatternSend,
    C::tbtnFrameCheck, C::tbtnNeedle,   C::tbtnScale,    C::tbtnRepeat,  C::tbtnFrmout,     C::tbtnOffset,
    C::tbtnBackColor,  C::tbtnJumpLine, C::tbtnNdlDown,  C::tbtnDotSize, C::tbtnZoomin,     C::tbtnZoomout,
    C::tbtnEach,       C::tbtnEdit};

}  // namespace

std::string_view controlName(MainControl control) {
  static constexpr std::array<std::string_view, MainControlCount> names{
#define ZV_CONTROL_NAME(name) #name,
      ZV_MAIN_CONTROLS(ZV_CONTROL_NAME)
#undef ZV_CONTROL_NAME
  };
  const auto index = static_cast<std::size_t>(control);
  return index < names.size() ? names[index] : std::string_view();
}

ControlStates controlStatesFor(const MainWindowState& state) {
  ControlStates states;
  const bool patterns = state.patternWindows > 0;
  const bool patternMode = !state.remoteMode;

  // Always there.
  enable(states, {C::tbMode, C::File1, C::Language1, C::Exit3, C::Help1, C::Version1, C::Setting3, C::PatternOpen1},
         true);
  states[C::N232setting1].enabled = state.rs232c;
  states[C::tbtnSendMode].enabled = true;
  states[C::tbtnSendMode].checked = patternMode;
  states[C::tbtnRemoteMode].checked = state.remoteMode;
  states[C::tbtnRemoteMode].enabled = !state.oneWayMachine;
  states[C::tbtnOpen].enabled = patternMode;
  states[C::PRoduct1].enabled = !state.oneWayMachine;
  // Never enabled: the tool options of the other program.
  states[C::Tooloption1].enabled = false;

  // The pattern controls: on with a pattern window in pattern mode.
  const bool on = patterns && patternMode;
  enable(states, kPatternControls, on);
  if (on) {
    // A one-way machine takes no frame check.
    enable(states, {C::FrameCheckSend, C::tbtnFrameCheck}, !state.oneWayMachine);
    states[C::tbtnJumpLine].checked = state.jumpLinesShown;
    states[C::tbtnNdlDown].checked = state.needleDownShown;
    const bool each = state.eachAndDotSizeAllowed;
    states[C::tbtnEach].enabled = each;
    states[C::tbtnEach].checked = each && state.colourBlocksShown;
    // The dot size goes with the needle-down points, in and outside the simple edit panel.
    states[C::tbtnDotSize].enabled = state.needleDownShown;
    states[C::tbtnDotSize].checked = states[C::tbtnDotSize].enabled && state.dotSizeShown;
    states[C::Revert1].enabled = state.activeEdited;
  }

  // Simple edit locks what would change the patterns under the edit or leave the mode.
  if (state.simpleEdit && on) {
    enable(states,
           {C::mPattern, C::PatternSend, C::EasyEdit1, C::PRoduct1, C::Window1, C::tbtnFrmout, C::tbtnOffset,
            C::tbtnFrameCheck, C::FrameCheckSend, C::tbtnNeedle, C::tbtnScale, C::tbtnRepeat, C::tbtnPatternSend,
            C::PatternOpen1, C::tbtnOpen, C::Close1, C::N232setting1, C::Setting3, C::tbtnSendMode,
            C::tbtnRemoteMode},
           false);
    enable(states, {C::Easyedit2, C::tbtnJumpLine, C::tbtnNdlDown, C::tbtnZoomin, C::tbtnZoomout, C::tbtnBackColor,
                    C::tbtnEach, C::tbtnSaveAs, C::Saveas1, C::tbtnEdit},
           true);
    states[C::tbtnEdit].checked = true;
  }

  // A send, and "Remote Mode" while it runs, hold the menus and the tool bar until they end;
  // afterwards the states above return as they were.
  if (state.sending || state.remoteModeStarting) {
    enable(states, kLockedWhileSending, false);
    states[C::tbMode].enabled = false;
  }
  // "Remote Mode" holds every tool button as well, until the window is back in pattern mode.
  if (state.remoteModeStarting) enable(states, kToolButtons, false);
  return states;
}
