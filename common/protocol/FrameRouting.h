#pragma once
// Which handler a frame from a machine goes to. The decision depends only on the frame's type
// letter and sub-letters and on what is open for that machine at the moment, so it is a pure
// function; the machine window runs the handler it names.

#include <string_view>

#include "common/protocol/FrameView.h"

enum class FrameRoute {
  Ignore,
  // E
  ErrorRelease,  // E "CR"
  MachineError,  // any other E frame
  // I
  OperatingTimes,        // I "%C" to the detailed production window
  ProductionReply,       // I "%C" to the production window
  DetailedHistory,       // I "%D"
  PowerHistory,          // I "%H"
  ThreadBreakHistory,    // I "%I"
  ErrorHistory,          // I "%J"
  Progress,              // I "%G"
  MachineMessage,        // I 'G'
  // M
  PanelMachineState,     // M "DDD" while the remote panel is open
  WindowMachineState,    // M "DDD", "DDF", "DSE", "DSM", "DSN", "DSS", "DST"
  DirectMoveReply,       // M "FD"
  DesignData,            // M "MDS"
  FrameOutReply,         // M "PF"
  MachineStatus,         // M "PI"
  NeedleReply,           // M "PN"
  OffsetReply,           // M "POF"
  OriginReply,           // M "PO"
  PatternNames,          // M "PPN"
  PatternListPage,       // M "PPM"
  BlockAcknowledge,      // M "PPR"
  ConfirmSentDesign8,    // M "PPE"
  ConfirmSentDesign16,   // M "PPF"
  AdjustReply,           // M "RAD"
  CreateSettings,        // M "RCR" to the data-creation dialog
  CapModes,              // M "RCR" to the remote panel
  RepeatReply,           // M "RRP"
  DesignByName,          // M "SFR"
  // N
  FolderListing,         // N "CDR"
  DesignByShortName,     // N "CDS"
  DesignByShortNameWithSidecar,  // N "CDH"
  ChangeBrowseFolder,    // N "CDF"
  BrowseFolderRoot,      // N "CDI"
  LongFileName,          // N "CDL"
  // O
  DesignTop,             // O "DT"
  // p
  Production,
};

// What is open for the machine whose frame is routed.
struct RoutingConditions {
  bool remotePanelOpen = false;
  bool directMoveOpen = false;
  bool frameOutOpen = false;
  bool needleOpen = false;
  bool offsetOpen = false;
  bool originOpen = false;
  bool adjustOpen = false;
  bool createOpen = false;   // the data-creation dialog is shown
  bool createFlag = false;   // the data-creation dialog claimed the create replies
  bool detailOpen = false;          // production window (Tdetail2)
  bool detailedOpen = false;        // detailed production window (Tdetail3)
  bool detailGroupModel = false;    // the machine's model belongs to the detail group
  bool productionControl = false;
};

FrameRoute routeFrame(const FrameView& frame, const RoutingConditions& conditions);

// A short name of a route for trace lines.
std::string_view routeName(FrameRoute route);
