/*
 * Table-driven checks of routeFrame, which picks a FrameRoute for a received frame. The choice
 * depends on the frame's type byte, its up to three letters, and the RoutingConditions saying
 * which windows, dialogs and flags are active. Each frame is built by machineFrame and read
 * through FrameView over ByteView. The first test walks one case per row. The second checks that
 * setting byte 1 to '<' or replacing the first byte silences every route. The third checks that
 * frames cut down to eight bytes or fewer are ignored.
 */
#include "common/protocol/FrameRouting.h"

#include <gtest/gtest.h>

#include "tests/lan/link/forms/MachineFrameBuilder.h"

namespace {

using R = FrameRoute;

// Default RoutingConditions with nothing open or set, so rows built from none() show what a frame
// does when nothing is open.
RoutingConditions none() { return {}; }
// Sets only the remote panel flag; dialog replies under the panel still need their own dialog
// flag.
RoutingConditions panel() {
  RoutingConditions c;
  c.remotePanelOpen = true;
  return c;
}
template <typename Change>
RoutingConditions with(RoutingConditions c, Change change) {
  change(c);
  return c;
}

// One table case: what labels failures, type is the frame's type byte, letters go to machineFrame,
// and expected is the route routeFrame must return.
struct Row {
  const char* what;
  char type;
  std::string_view letters;  // up to three; missing ones are 0xFF
  RoutingConditions conditions;
  FrameRoute expected;
};

// One row per line of the routing table, plus the cases where a condition is not met.
TEST(FrameRouting, FollowsTheRoutingTableRowByRow) {
  // detailed sets detailedOpen, called Tdetail3 in the row labels, and detail sets detailOpen,
  // called Tdetail2. groupDetailed applies group and then detailed.
  const auto detailed = [](RoutingConditions& c) { c.detailedOpen = true; };
  const auto detail = [](RoutingConditions& c) { c.detailOpen = true; };
  const auto group = [](RoutingConditions& c) { c.detailGroupModel = true; };
  const auto groupDetailed = [&](RoutingConditions& c) { group(c); detailed(c); };

  // The rows pin down several dependencies. An 'I' "%C" frame goes to OperatingTimes for a group
  // model only with Tdetail3 open, to ProductionReply for other models only with Tdetail2 open,
  // and to Ignore otherwise. PN and FD need both the panel and their dialog, while PF, POF, PO and
  // RAD need only their dialog flag. RCR gives CreateSettings whenever createFlag is set, CapModes
  // with the panel open and the create dialog closed, and Ignore otherwise. A 'p' frame needs
  // productionControl.
  const Row rows[] = {
      {"E CR release", 'E', "CR\x01", none(), R::ErrorRelease},
      {"E CR with 0xFF", 'E', "CR", none(), R::ErrorRelease},
      {"E other", 'E', "\x01\x02\x03", none(), R::MachineError},
      {"E C only", 'E', "C", none(), R::MachineError},

      {"I %C group, Tdetail3 open", 'I', "%C", with(none(), groupDetailed), R::OperatingTimes},
      {"I %C group, only Tdetail2 open", 'I', "%C", with(with(none(), group), detail), R::Ignore},
      {"I %C other model, Tdetail2 open", 'I', "%C", with(none(), detail), R::ProductionReply},
      {"I %C other model, only Tdetail3 open", 'I', "%C", with(none(), detailed), R::Ignore},
      {"I %C after the detail window closed", 'I', "%C", with(none(), group), R::Ignore},
      {"I %D open", 'I', "%D", with(none(), detailed), R::DetailedHistory},
      {"I %D closed", 'I', "%D", none(), R::Ignore},
      {"I %H open", 'I', "%H", with(none(), detailed), R::PowerHistory},
      {"I %H closed", 'I', "%H", with(none(), detail), R::Ignore},
      {"I %I open", 'I', "%I", with(none(), detailed), R::ThreadBreakHistory},
      {"I %J open", 'I', "%J", with(none(), detailed), R::ErrorHistory},
      {"I %J closed", 'I', "%J", none(), R::Ignore},
      {"I %G", 'I', "%G", none(), R::Progress},
      {"I %G with a third letter", 'I', "%GX", none(), R::Ignore},
      {"I G", 'I', "G", none(), R::MachineMessage},
      {"I G any any", 'I', "GAB", none(), R::MachineMessage},
      {"I unknown", 'I', "%X", none(), R::Ignore},

      {"M DDD panel open", 'M', "DDD", panel(), R::PanelMachineState},
      {"M DDD panel closed", 'M', "DDD", none(), R::WindowMachineState},
      {"M DDF", 'M', "DDF", panel(), R::WindowMachineState},
      {"M DDX", 'M', "DDX", none(), R::Ignore},
      {"M DSE", 'M', "DSE", none(), R::WindowMachineState},
      {"M DSM", 'M', "DSM", panel(), R::WindowMachineState},
      {"M DSN", 'M', "DSN", none(), R::WindowMachineState},
      {"M DSS", 'M', "DSS", none(), R::WindowMachineState},
      {"M DST", 'M', "DST", none(), R::WindowMachineState},
      {"M DSA", 'M', "DSA", none(), R::Ignore},
      {"M FD panel and dialog", 'M', "FD", with(panel(), [](auto& c) { c.directMoveOpen = true; }), R::DirectMoveReply},
      {"M FD dialog without panel", 'M', "FD", with(none(), [](auto& c) { c.directMoveOpen = true; }), R::Ignore},
      {"M FD panel without dialog", 'M', "FD", panel(), R::Ignore},
      {"M MDS", 'M', "MDS", none(), R::DesignData},
      {"M PF dialog open, no panel flag", 'M', "PF", with(none(), [](auto& c) { c.frameOutOpen = true; }), R::FrameOutReply},
      {"M PF closed", 'M', "PF", panel(), R::Ignore},
      {"M PFP", 'M', "PFP", with(none(), [](auto& c) { c.frameOutOpen = true; }), R::Ignore},
      {"M PI", 'M', "PI", none(), R::MachineStatus},
      {"M PI panel", 'M', "PI", panel(), R::MachineStatus},
      {"M PN panel and dialog", 'M', "PN", with(panel(), [](auto& c) { c.needleOpen = true; }), R::NeedleReply},
      {"M PN dialog without panel", 'M', "PN", with(none(), [](auto& c) { c.needleOpen = true; }), R::Ignore},
      {"M POF dialog open, no panel flag", 'M', "POF", with(none(), [](auto& c) { c.offsetOpen = true; }), R::OffsetReply},
      {"M POF closed", 'M', "POF", panel(), R::Ignore},
      {"M PO dialog open", 'M', "PO", with(none(), [](auto& c) { c.originOpen = true; }), R::OriginReply},
      {"M PO closed", 'M', "PO", panel(), R::Ignore},
      {"M PPN", 'M', "PPN", none(), R::PatternNames},
      {"M PPM", 'M', "PPM", none(), R::PatternListPage},
      {"M PPR", 'M', "PPR", none(), R::BlockAcknowledge},
      {"M PPE", 'M', "PPE", none(), R::ConfirmSentDesign8},
      {"M PPF", 'M', "PPF", none(), R::ConfirmSentDesign16},
      {"M PPP", 'M', "PPP", panel(), R::Ignore},
      {"M RAD dialog open, no panel flag", 'M', "RAD", with(none(), [](auto& c) { c.adjustOpen = true; }), R::AdjustReply},
      {"M RAD closed", 'M', "RAD", panel(), R::Ignore},
      {"M RCR create flag, panel closed", 'M', "RCR", with(none(), [](auto& c) { c.createFlag = true; }), R::CreateSettings},
      {"M RCR create flag, panel open", 'M', "RCR", with(panel(), [](auto& c) { c.createFlag = true; }), R::CreateSettings},
      {"M RCR panel, dialog closed", 'M', "RCR", panel(), R::CapModes},
      {"M RCR panel, dialog open, no flag", 'M', "RCR", with(panel(), [](auto& c) { c.createOpen = true; }), R::Ignore},
      {"M RCR nothing open", 'M', "RCR", none(), R::Ignore},
      {"M RRP", 'M', "RRP", none(), R::RepeatReply},
      {"M SFR", 'M', "SFR", none(), R::DesignByName},
      {"M PH", 'M', "PH", panel(), R::Ignore},
      {"M PL", 'M', "PL", panel(), R::Ignore},
      {"M PX", 'M', "PX\x01", panel(), R::Ignore},

      {"N CDR", 'N', "CDR", none(), R::FolderListing},
      {"N CDS", 'N', "CDS", none(), R::DesignByShortName},
      {"N CDH", 'N', "CDH", none(), R::DesignByShortNameWithSidecar},
      {"N CDF", 'N', "CDF", none(), R::ChangeBrowseFolder},
      {"N CDI", 'N', "CDI", none(), R::BrowseFolderRoot},
      {"N CDL", 'N', "CDL", none(), R::LongFileName},
      {"N CDX", 'N', "CDX", none(), R::Ignore},

      {"O DT Y", 'O', "DTY", none(), R::DesignTop},
      {"O DT N", 'O', "DTN", panel(), R::DesignTop},
      {"O DX", 'O', "DX", none(), R::Ignore},

      {"p production on", 'p', "ABC", with(none(), [](auto& c) { c.productionControl = true; }), R::Production},
      {"p production off", 'p', "ABC", none(), R::Ignore},

      {"C", 'C', "PI", none(), R::Ignore},
      {"unknown type", 'Z', "PI", panel(), R::Ignore},
  };
  // SCOPED_TRACE attaches the row label to any failure inside the loop, so a failing row names
  // itself.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Bytes frame = machineFrame(row.type, row.letters, 20);
    // routeFrame runs a second time only so routeName can print the chosen route in the failure
    // message.
    EXPECT_EQ(routeFrame(FrameView(ByteView(frame)), row.conditions), row.expected)
        << "got " << routeName(routeFrame(FrameView(ByteView(frame)), row.conditions));
  }
}

// In the table, 'M' "PI" routes to MachineStatus with or without the panel, and 'N' and 'E' with
// "CDR" route to FolderListing and MachineError. Here, with byte 1 set to '<' and both the panel
// and productionControl on, every type must still give Ignore.
TEST(FrameRouting, FramesThePcSentAreIgnoredWhateverTheirType) {
  for (char type : {'E', 'I', 'M', 'N', 'O', 'p'}) {
    Bytes frame = machineFrame(type, type == 'M' ? "PI" : "CDR", 20);
    frame[1] = '<';
    RoutingConditions all = panel();
    all.productionControl = true;
    EXPECT_EQ(routeFrame(FrameView(ByteView(frame)), all), R::Ignore) << type;
  }
  // With no conditions, 'M' "PI" would route to MachineStatus; replacing the first byte with 'X'
  // must turn that into Ignore.
  Bytes notU = machineFrame('M', "PI", 46);
  notU[0] = 'X';
  EXPECT_EQ(routeFrame(FrameView(ByteView(notU)), none()), R::Ignore);
}

// Every prefix of a whole 'M' "PI" frame, from the empty frame up to 8 bytes, must route to
// Ignore.
TEST(FrameRouting, FramesTooShortForTheirLettersAreIgnored) {
  const Bytes whole = machineFrame('M', "PI", 46);
  for (std::size_t size = 0; size < 9; ++size) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(routeFrame(FrameView(ByteView(cut)), none()), R::Ignore) << size;
  }
}

}  // namespace
