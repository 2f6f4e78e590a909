/*
 * Maps each received frame to a SerialRoute that decides who handles it. The route depends on the
 * frame's first two bytes, its type letter and its letters, together with the modes and open
 * windows held in SerialRouteConditions. routeSerialFrame is the entry point and hands 'M' frames
 * to routeMachineReply. The dispatcher also uses serialMachineState for its state signal,
 * isRemoteSessionRoute to hand replies to the remote session, and serialRouteName for trace lines.
 */
#include "serial/app/SerialFrameRoutes.h"

namespace {

using R = SerialRoute;

// A third letter FF means none: "PI\xFF" is "PI" alone, "PI" is "PI" with anything after.

SerialRoute routeMachineReply(const FrameView& frame, const SerialRouteConditions& c) {
  // Most replies route only in remote mode, and several also need their window open; otherwise
  // they become Ignore, so a late reply for a closed dialog reaches nobody.
  const bool remote = c.remoteMode;
  // Machine state and notices route in every mode.
  if (frame.hasLetters("DDD") || frame.hasLetters("DSM") || frame.hasLetters("DSN")) return R::MachineState;
  if (frame.hasLetters("DSE")) return R::MachineErrorNotice;
  if (frame.hasLetters("DSS")) return R::ColorChangeNotice;
  if (frame.hasLetters("FD\xFF")) return remote && c.directMoveOpen ? R::DirectMoveReply : R::Ignore;
  if (frame.hasLetters("PF\xFF")) return remote && c.frameOutOpen ? R::FrameOutReply : R::Ignore;
  if (frame.hasLetters("PFP")) return c.frameCheckOpen ? R::FrameCheckPosition : R::Ignore;
  if (frame.hasLetters("PH\xFF")) return remote ? R::StitchCountReply : R::Ignore;
  if (frame.hasLetters("PI\xFF")) {
    // The frame check's wait takes priority over remote mode, so a "PI" reply during the wait is
    // routed to the frame check even while the panel is open.
    if (c.frameCheckWaitsForType) return R::FrameCheckMachineType;
    return remote ? R::PatternInfo : R::Ignore;
  }
  // The dispatcher drops this route without delivering it.
  if (frame.hasLetters("PK")) return remote ? R::PatternKeyReply : R::Ignore;
  if (frame.hasLetters("PL\xFF")) return remote ? R::NeedleNumberReply : R::Ignore;
  if (frame.hasLetters("PN\xFF")) return remote && c.needleOpen ? R::NeedleReply : R::Ignore;
  if (frame.hasLetters("POF")) return remote && c.offsetOpen ? R::OffsetReply : R::Ignore;
  if (frame.hasLetters("PO\xFF")) return remote && c.originOpen ? R::OriginReply : R::Ignore;
  if (frame.hasLetters("PPP")) return remote ? R::PatternOpReply : R::Ignore;
  if (frame.hasLetters("PPN")) return remote ? R::PatternNames : R::Ignore;
  // Pages route in every mode because the dispatcher gathers them itself and passes the finished
  // list on only in remote mode.
  if (frame.hasLetters("PPM")) return R::PatternListPage;
  if (frame.hasLetters("PX\xFF")) return remote ? R::SpeedReply : R::Ignore;
  if (frame.hasLetters("PXX")) return remote ? R::SpeedAndStitchReply : R::Ignore;
  if (frame.hasLetters("RAD")) return remote && c.adjustOpen ? R::AdjustReply : R::Ignore;
  // For example, with remote mode off, optionsRequested true and frameCheckOpen true, the result
  // is MachineOptions. In remote mode the result is CreateSettings when the create window is open
  // and CapModes otherwise.
  if (frame.hasLetters("RCR")) {
    if (remote) return c.createOpen ? R::CreateSettings : R::CapModes;
    if (c.optionsRequested) return R::MachineOptions;
    return c.frameCheckOpen ? R::FrameCheckOptions : R::Ignore;
  }
  if (frame.hasLetters("RRP")) return remote && c.repeatOpen ? R::RepeatReply : R::Ignore;
  // Any other 'M' letters are ignored.
  return R::Ignore;
}

}  // namespace

SerialRoute routeSerialFrame(const FrameView& frame, const SerialRouteConditions& c) {
  // Only what the machine sends: 'U' '>' at the start. Echoes of our own frames ('U' '<')
  // and noise go nowhere.
  if (frame.u8(0).value_or(0) != 'U' || frame.u8(1).value_or(0) != '>') return R::Ignore;
  switch (frame.type()) {
    case 'E':
      return R::MachineError;
    case 'I':
      // Production replies also depend on the mode: in remote mode they go to the panel's
      // production window, otherwise to the main production window.
      if (!frame.hasLetters("%C\xFF")) return R::Ignore;
      if (c.remoteMode) return c.panelProductionOpen ? R::PanelProductionReply : R::Ignore;
      return c.productionShown ? R::ProductionReply : R::Ignore;
    case 'O':
      return frame.hasLetters("DT") && c.remoteMode ? R::DesignTop : R::Ignore;
    case 'M':
      return routeMachineReply(frame, c);
    default:
      return R::Ignore;
  }
}

// Applies the same 'U' '>' and 'M' checks as routeSerialFrame, so any frame may be passed in;
// letters other than these three give nullopt, and the dispatcher then emits nothing.
std::optional<int> serialMachineState(const FrameView& frame) {
  if (frame.u8(0).value_or(0) != 'U' || frame.u8(1).value_or(0) != '>' || frame.type() != 'M') return std::nullopt;
  if (frame.hasLetters("DSN")) return MachineReady;
  if (frame.hasLetters("DSM") || frame.hasLetters("DDD")) return MachineBusy;
  return std::nullopt;
}

// In remote mode with a session bound, these routes go to the session instead of the registered
// receivers; PatternListPage is included so the finished list reaches the session.
bool isRemoteSessionRoute(SerialRoute route) {
  switch (route) {
    case R::PanelProductionReply:
    case R::DesignTop:
    case R::DirectMoveReply:
    case R::FrameOutReply:
    case R::StitchCountReply:
    case R::PatternInfo:
    case R::NeedleNumberReply:
    case R::NeedleReply:
    case R::OffsetReply:
    case R::OriginReply:
    case R::PatternOpReply:
    case R::PatternNames:
    case R::SpeedReply:
    case R::SpeedAndStitchReply:
    case R::AdjustReply:
    case R::CreateSettings:
    case R::CapModes:
    case R::RepeatReply:
    case R::PatternListPage:
      return true;
    default:
      return false;
  }
}

// Gives the text of the dispatcher's "no receiver" trace line.
std::string_view serialRouteName(SerialRoute route) {
  switch (route) {
    case R::Ignore: return "ignore";
    case R::MachineError: return "machine error";
    case R::MachineErrorNotice: return "machine error notice";
    case R::ColorChangeNotice: return "color change notice";
    case R::MachineState: return "machine state";
    case R::PatternListPage: return "pattern list page";
    case R::FrameCheckMachineType: return "frame check machine type";
    case R::MachineOptions: return "machine options";
    case R::PatternKeyReply: return "pattern key reply";
    case R::FrameCheckPosition: return "frame check position";
    case R::FrameCheckOptions: return "frame check options";
    case R::ProductionReply: return "production reply";
    case R::PanelProductionReply: return "panel production reply";
    case R::DesignTop: return "design top";
    case R::DirectMoveReply: return "direct move reply";
    case R::FrameOutReply: return "frame out reply";
    case R::StitchCountReply: return "stitch count reply";
    case R::PatternInfo: return "pattern info";
    case R::NeedleNumberReply: return "needle number reply";
    case R::NeedleReply: return "needle reply";
    case R::OffsetReply: return "offset reply";
    case R::OriginReply: return "origin reply";
    case R::PatternOpReply: return "pattern operation reply";
    case R::PatternNames: return "pattern names";
    case R::SpeedReply: return "speed reply";
    case R::SpeedAndStitchReply: return "speed and stitch reply";
    case R::AdjustReply: return "adjust reply";
    case R::CreateSettings: return "create settings";
    case R::CapModes: return "cap modes";
    case R::RepeatReply: return "repeat reply";
  }
  // Reached only by a route value that the switch does not name.
  return "?";
}
