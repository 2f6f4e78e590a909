/*
 * Chooses a handler route for a machine frame from its type letter and its three letters. Some
 * routes also depend on which windows or modes RoutingConditions reports as open. routeFrame first
 * rejects short frames and frames whose first two bytes are not 'U' '>', then hands the letters to
 * the helper for that type. A letter or combination that no helper matches gives Ignore. routeName
 * gives the log text of each route.
 */
#include "common/protocol/FrameRouting.h"

#include <cstdint>

namespace {

// A match written with None needs exactly 0xFF as its third letter; the same first two letters
// with any other third letter do not match that case.
constexpr std::uint8_t None = 0xFF;

// A frame's three letters, compared either all together or by the first two alone.
struct Letters {
  std::uint8_t a, b, c;
  bool is(std::uint8_t x, std::uint8_t y, std::uint8_t z) const { return a == x && b == y && c == z; }
  bool starts(std::uint8_t x, std::uint8_t y) const { return a == x && b == y; }
};

// An E frame is never ignored: 'C' 'R' with any third letter releases an error, and every other
// combination, including unknown ones, reports a machine error.
FrameRoute routeE(Letters l) { return l.starts('C', 'R') ? FrameRoute::ErrorRelease : FrameRoute::MachineError; }

FrameRoute routeI(Letters l, const RoutingConditions& c) {
  // With the detailed window open, a detail-group model goes to operating times; with the detail
  // window open, a model outside that group goes to production reply. A detail-group model with
  // only the detail window open is ignored.
  if (l.is('%', 'C', None)) {
    if (c.detailGroupModel && c.detailedOpen) return FrameRoute::OperatingTimes;
    if (!c.detailGroupModel && c.detailOpen) return FrameRoute::ProductionReply;
    return FrameRoute::Ignore;
  }
  if (l.is('%', 'D', None)) return c.detailedOpen ? FrameRoute::DetailedHistory : FrameRoute::Ignore;
  if (l.is('%', 'H', None)) return c.detailedOpen ? FrameRoute::PowerHistory : FrameRoute::Ignore;
  if (l.is('%', 'I', None)) return c.detailedOpen ? FrameRoute::ThreadBreakHistory : FrameRoute::Ignore;
  if (l.is('%', 'J', None)) return c.detailedOpen ? FrameRoute::ErrorHistory : FrameRoute::Ignore;
  // Progress is routed whatever the conditions say.
  if (l.is('%', 'G', None)) return FrameRoute::Progress;
  if (l.a == 'G') return FrameRoute::MachineMessage;
  return FrameRoute::Ignore;
}

FrameRoute routeM(Letters l, const RoutingConditions& c) {
  // 'D' 'D' 'D' goes to the panel while the remote panel is open and to the window otherwise; 'D'
  // 'D' 'F' always goes to the window.
  if (l.is('D', 'D', 'D')) return c.remotePanelOpen ? FrameRoute::PanelMachineState : FrameRoute::WindowMachineState;
  if (l.is('D', 'D', 'F')) return FrameRoute::WindowMachineState;
  if (l.starts('D', 'S') && (l.c == 'E' || l.c == 'M' || l.c == 'N' || l.c == 'S' || l.c == 'T'))
    return FrameRoute::WindowMachineState;
  // Needs both the remote panel and the direct-move window open.
  if (l.is('F', 'D', None))
    return c.remotePanelOpen && c.directMoveOpen ? FrameRoute::DirectMoveReply : FrameRoute::Ignore;
  if (l.is('M', 'D', 'S')) return FrameRoute::DesignData;
  if (l.is('P', 'F', None)) return c.frameOutOpen ? FrameRoute::FrameOutReply : FrameRoute::Ignore;
  if (l.is('P', 'I', None)) return FrameRoute::MachineStatus;
  if (l.is('P', 'N', None)) return c.remotePanelOpen && c.needleOpen ? FrameRoute::NeedleReply : FrameRoute::Ignore;
  // 'P' 'O' 'F' and 'P' 'O' 0xFF are separate routes; 'P' 'O' with any other third letter is
  // ignored.
  if (l.is('P', 'O', 'F')) return c.offsetOpen ? FrameRoute::OffsetReply : FrameRoute::Ignore;
  if (l.is('P', 'O', None)) return c.originOpen ? FrameRoute::OriginReply : FrameRoute::Ignore;
  if (l.is('P', 'P', 'N')) return FrameRoute::PatternNames;
  if (l.is('P', 'P', 'M')) return FrameRoute::PatternListPage;
  if (l.is('P', 'P', 'R')) return FrameRoute::BlockAcknowledge;
  if (l.is('P', 'P', 'E')) return FrameRoute::ConfirmSentDesign8;
  if (l.is('P', 'P', 'F')) return FrameRoute::ConfirmSentDesign16;
  if (l.is('R', 'A', 'D')) return c.adjustOpen ? FrameRoute::AdjustReply : FrameRoute::Ignore;
  // createFlag wins over every other condition. With createFlag false, remotePanelOpen true and
  // createOpen true, the frame is ignored.
  if (l.is('R', 'C', 'R')) {
    if (c.createFlag) return FrameRoute::CreateSettings;
    if (c.remotePanelOpen && !c.createOpen) return FrameRoute::CapModes;
    return FrameRoute::Ignore;
  }
  if (l.is('R', 'R', 'P')) return FrameRoute::RepeatReply;
  if (l.is('S', 'F', 'R')) return FrameRoute::DesignByName;
  return FrameRoute::Ignore;
}

// An N frame is routed only when its first two letters are 'C' 'D'; the third letter picks the
// route.
FrameRoute routeN(Letters l) {
  if (!l.starts('C', 'D')) return FrameRoute::Ignore;
  switch (l.c) {
    case 'R': return FrameRoute::FolderListing;
    case 'S': return FrameRoute::DesignByShortName;
    case 'H': return FrameRoute::DesignByShortNameWithSidecar;
    case 'F': return FrameRoute::ChangeBrowseFolder;
    case 'I': return FrameRoute::BrowseFolderRoot;
    case 'L': return FrameRoute::LongFileName;
    default: return FrameRoute::Ignore;
  }
}

}  // namespace

FrameRoute routeFrame(const FrameView& frame, const RoutingConditions& conditions) {
  // Byte 2 is not looked at: a machine frame is known by 'U' '>' alone.
  if (frame.size() < 9 || *frame.u8(0) != 'U' || *frame.u8(1) != '>') return FrameRoute::Ignore;
  const Letters letters{frame.letter(0), frame.letter(1), frame.letter(2)};
  switch (frame.type()) {
    case 'E': return routeE(letters);
    case 'I': return routeI(letters, conditions);
    case 'M': return routeM(letters, conditions);
    case 'N': return routeN(letters);
    // An O frame is routed only when its first two letters are 'D' 'T'; its third letter is not
    // checked.
    case 'O': return letters.starts('D', 'T') ? FrameRoute::DesignTop : FrameRoute::Ignore;
    // Lowercase 'p' is a type of its own, apart from 'M' frames with letters 'P'; its letters are
    // not checked, only the production-control condition.
    case 'p': return conditions.productionControl ? FrameRoute::Production : FrameRoute::Ignore;
    default: return FrameRoute::Ignore;
  }
}

std::string_view routeName(FrameRoute route) {
  switch (route) {
    case FrameRoute::Ignore: return "ignored";
    case FrameRoute::ErrorRelease: return "error release";
    case FrameRoute::MachineError: return "machine error";
    case FrameRoute::OperatingTimes: return "operating times";
    case FrameRoute::ProductionReply: return "production reply";
    case FrameRoute::DetailedHistory: return "detailed history";
    case FrameRoute::PowerHistory: return "power history";
    case FrameRoute::ThreadBreakHistory: return "thread-break history";
    case FrameRoute::ErrorHistory: return "error history";
    case FrameRoute::Progress: return "progress";
    case FrameRoute::MachineMessage: return "machine message";
    case FrameRoute::PanelMachineState: return "panel machine state";
    case FrameRoute::WindowMachineState: return "machine state";
    case FrameRoute::DirectMoveReply: return "direct-move reply";
    case FrameRoute::DesignData: return "design data";
    case FrameRoute::FrameOutReply: return "frame-out reply";
    case FrameRoute::MachineStatus: return "machine status";
    case FrameRoute::NeedleReply: return "needle reply";
    case FrameRoute::OffsetReply: return "offset reply";
    case FrameRoute::OriginReply: return "origin reply";
    case FrameRoute::PatternNames: return "pattern names";
    case FrameRoute::PatternListPage: return "pattern list page";
    case FrameRoute::BlockAcknowledge: return "block acknowledge";
    case FrameRoute::ConfirmSentDesign8: return "sent design confirmed (8-bit)";
    case FrameRoute::ConfirmSentDesign16: return "sent design confirmed (16-bit)";
    case FrameRoute::AdjustReply: return "adjust reply";
    case FrameRoute::CreateSettings: return "create settings";
    case FrameRoute::CapModes: return "cap modes";
    case FrameRoute::RepeatReply: return "repeat reply";
    case FrameRoute::DesignByName: return "design by name";
    case FrameRoute::FolderListing: return "folder listing";
    case FrameRoute::DesignByShortName: return "design by short name";
    case FrameRoute::DesignByShortNameWithSidecar: return "design by short name with sidecar";
    case FrameRoute::ChangeBrowseFolder: return "change browse folder";
    case FrameRoute::BrowseFolderRoot: return "browse folder root";
    case FrameRoute::LongFileName: return "long file name";
    case FrameRoute::DesignTop: return "design top";
    case FrameRoute::Production: return "production";
  }
  // A value that matches no case above gives this text.
  return "unknown";
}
