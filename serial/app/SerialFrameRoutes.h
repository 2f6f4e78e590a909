#pragma once
// Where a frame from the machine goes in the serial program. The decision depends only on the
// frame's type letter, its command letters and what is open at the moment, so it is a pure
// function; the dispatcher runs the receiver it names. The serial program's table is its own:
// it has one machine, a remote mode, and the frame check and production windows of the main
// window.

#include <optional>
#include <string_view>

#include "common/protocol/FrameView.h"

enum class SerialRoute {
  Ignore,
  // The main window's own handlers.
  MachineError,           // 'E', any letters
  MachineErrorNotice,     // M "DSE"
  ColorChangeNotice,      // M "DSS"
  MachineState,           // M "DSN", "DSM", "DDD"
  PatternListPage,        // M "PPM"
  FrameCheckMachineType,  // M "PI" while the frame check waits for the machine type
  MachineOptions,         // M "RCR" outside remote mode, when asked for
  PatternKeyReply,        // M "PK" in remote mode: nothing to do
  // The frame check and production windows of the main window.
  FrameCheckPosition,     // M "PFP" while the frame check is open
  FrameCheckOptions,      // M "RCR" outside remote mode, not asked for, frame check open
  ProductionReply,        // I "%C" outside remote mode, production window shown
  // The remote panel and its dialogs (remote mode only).
  PanelProductionReply,   // I "%C" to the panel's production window
  DesignTop,              // O "DT"
  DirectMoveReply,        // M "FD"
  FrameOutReply,          // M "PF"
  StitchCountReply,       // M "PH"
  PatternInfo,            // M "PI"
  NeedleNumberReply,      // M "PL"
  NeedleReply,            // M "PN"
  OffsetReply,            // M "POF"
  OriginReply,            // M "PO"
  PatternOpReply,         // M "PPP"
  PatternNames,           // M "PPN"
  SpeedReply,             // M "PX"
  SpeedAndStitchReply,    // M "PXX"
  AdjustReply,            // M "RAD"
  CreateSettings,         // M "RCR" to the data-creation dialog
  CapModes,               // M "RCR" to the remote panel
  RepeatReply,            // M "RRP"
};

// What is open at the moment a frame arrives.
struct SerialRouteConditions {
  bool remoteMode = false;
  // The remote panel's windows (each asked of the panel).
  bool panelProductionOpen = false;
  bool directMoveOpen = false;
  bool frameOutOpen = false;
  bool needleOpen = false;
  bool offsetOpen = false;
  bool originOpen = false;
  bool adjustOpen = false;
  bool createOpen = false;
  bool repeatOpen = false;
  // The main window's own windows and requests.
  bool frameCheckOpen = false;
  bool frameCheckWaitsForType = false;
  bool optionsRequested = false;
  bool productionShown = false;
};

SerialRoute routeSerialFrame(const FrameView& frame, const SerialRouteConditions& conditions);

// The machine state a state reply reports: "DSN" ready (0), "DSM" and "DDD" busy (68).
// Other frames report none.
std::optional<int> serialMachineState(const FrameView& frame);

inline constexpr int MachineReady = 0;
inline constexpr int MachineBusy = 68;

// The routes of the remote panel and its windows: while a remote session is bound they go to
// it, and its registry decides which window gets each.
bool isRemoteSessionRoute(SerialRoute route);

// A short name of a route for trace lines.
std::string_view serialRouteName(SerialRoute route);
