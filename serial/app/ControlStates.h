#pragma once
// Which commands of the serial program's main window may be used, as one pure function of
// the window's state: the mode, simple edit, the pattern windows, the machine type and a
// send in progress. The main window applies the result whenever that state changes (a
// window activates or closes, the mode or the machine type changes, a send starts or ends).

#include <array>
#include <cstddef>
#include <string_view>

// The controls whose state the model gives, by their names in the main window.
#define ZV_MAIN_CONTROLS(X)                                                                      \
  /* tool bar */                                                                                 \
  X(tbMode) X(tbtnRemoteMode) X(tbtnSendMode) X(tbtnOpen) X(tbtnPrint) X(tbtnSaveAs)            \
  X(tbtnPatternSend) X(tbtnFrameCheck) X(tbtnNeedle) X(tbtnScale) X(tbtnRepeat) X(tbtnFrmout)   \
  X(tbtnOffset) X(tbtnBackColor) X(tbtnJumpLine) X(tbtnNdlDown) X(tbtnDotSize) X(tbtnZoomin)    \
  X(tbtnZoomout) X(tbtnEach) X(tbtnEdit)                                                        \
  /* menus */                                                                                    \
  X(File1) X(PatternOpen1) X(Close1) X(Revert1) X(Saveas1) X(N232setting1) X(Setting3) X(Print2) \
  X(Printersetup2) X(Language1) X(Tooloption1) X(Exit3) X(View1) X(ZoomIn1) X(ZoomOut1)         \
  X(Easyedit2) X(mPattern) X(sNeedle) X(sScale) X(sRepeat) X(sFrameout) X(sOffset)              \
  X(PatternSend) X(Send) X(FrameCheckSend) X(EasyEdit1) X(PRoduct1) X(Window1) X(Help1)         \
  X(Version1)

enum class MainControl : std::size_t {
#define ZV_CONTROL_ENUM(name) name,
  ZV_MAIN_CONTROLS(ZV_CONTROL_ENUM)
#undef ZV_CONTROL_ENUM
};

inline constexpr std::size_t MainControlCount = 0
#define ZV_CONTROL_COUNT(name) +1
    ZV_MAIN_CONTROLS(ZV_CONTROL_COUNT)
#undef ZV_CONTROL_COUNT
    ;

std::string_view controlName(MainControl control);

struct MainWindowState {
  bool remoteMode = false;
  bool simpleEdit = false;
  int patternWindows = 0;
  bool oneWayMachine = false;       // "PAST"
  bool rs232c = true;               // the connection method is the RS-232C port
  bool sending = false;             // a pattern send is running
  bool remoteModeStarting = false;  // "Remote Mode" runs its checks or shows the remote panel
  bool jumpLinesShown = true;       // the view options the check buttons show
  bool needleDownShown = false;
  bool dotSizeShown = false;
  bool colourBlocksShown = false;
  bool eachAndDotSizeAllowed = false;  // Each: given by the simple edit panel (dot size: needleDownShown)
  bool activeEdited = false;           // the active pattern was changed in simple edit
};

struct ControlState {
  bool enabled = false;
  bool checked = false;
  bool operator==(const ControlState&) const = default;
};

class ControlStates {
 public:
  const ControlState& operator[](MainControl control) const { return states_[static_cast<std::size_t>(control)]; }
  ControlState& operator[](MainControl control) { return states_[static_cast<std::size_t>(control)]; }

 private:
  std::array<ControlState, MainControlCount> states_{};
};

ControlStates controlStatesFor(const MainWindowState& state);
