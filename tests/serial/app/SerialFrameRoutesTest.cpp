/*
 * Checks how `routeSerialFrame` picks a route for frames built the way the machine sends them, and
 * what `serialMachineState` reads from them. The first test walks a table where each row is one
 * frame and its expected route, and tries it under all four combinations of remote mode and the
 * row's window flag. The next two tests cover frames whose route depends on several flags at once,
 * and frames that go nowhere even with every flag set. The last test maps state letters to the
 * optional state value.
 */
#include <gtest/gtest.h>

#include <string>

#include "serial/app/SerialFrameRoutes.h"
#include "tests/serial/app/SerialFrameSupport.h"

// Where each frame from the machine goes in the serial program, for every row of its table.

namespace {

using serialtest::machineFrame;
using R = SerialRoute;
using Flag = bool SerialRouteConditions::*;

// One frame kind and the two gates on its route: remote mode (`needsRemote`) and at most one open
// window. If either gate is shut, the frame is expected to go to `Ignore`.
struct Row {
  const char* what;
  char type;
  std::string letters;   // three bytes; "\xFF" for none
  bool needsRemote;
  Flag window;           // the window that must be open; null: none
  SerialRoute route;
};

// Wraps the bytes in a `FrameView`, so each test can keep its frame as plain `Bytes`.
SerialRoute routeOf(const Bytes& frame, const SerialRouteConditions& conditions) {
  return routeSerialFrame(FrameView(frame), conditions);
}

// Routes are compared by name, so a failing `EXPECT_EQ` prints readable routes instead of enum
// values.
std::string name(SerialRoute route) { return std::string(serialRouteName(route)); }

}  // namespace

TEST(SerialFrameRoutes, EveryRowInAndOutOfRemoteModeWithItsWindowOpenAndClosed) {
  const std::string FF = "\xFF";
  const Row rows[] = {
      {"E, any letters", 'E', "ABC", false, nullptr, R::MachineError},
      {"E, no letters", 'E', FF + FF + FF, false, nullptr, R::MachineError},
      {"I %C to the panel's production", 'I', "%C" + FF, true, &SerialRouteConditions::panelProductionOpen,
       R::PanelProductionReply},
      {"O DT, any third", 'O', "DTA", true, nullptr, R::DesignTop},
      {"O DT alone", 'O', "DT" + FF, true, nullptr, R::DesignTop},
      {"M DDD", 'M', "DDD", false, nullptr, R::MachineState},
      {"M DSE", 'M', "DSE", false, nullptr, R::MachineErrorNotice},
      {"M DSM", 'M', "DSM", false, nullptr, R::MachineState},
      {"M DSN", 'M', "DSN", false, nullptr, R::MachineState},
      {"M DSS", 'M', "DSS", false, nullptr, R::ColorChangeNotice},
      {"M FD", 'M', "FD" + FF, true, &SerialRouteConditions::directMoveOpen, R::DirectMoveReply},
      {"M PF", 'M', "PF" + FF, true, &SerialRouteConditions::frameOutOpen, R::FrameOutReply},
      {"M PFP", 'M', "PFP", false, &SerialRouteConditions::frameCheckOpen, R::FrameCheckPosition},
      {"M PH", 'M', "PH" + FF, true, nullptr, R::StitchCountReply},
      {"M PI", 'M', "PI" + FF, true, nullptr, R::PatternInfo},
      {"M PK, any third", 'M', "PKZ", true, nullptr, R::PatternKeyReply},
      {"M PL", 'M', "PL" + FF, true, nullptr, R::NeedleNumberReply},
      {"M PN", 'M', "PN" + FF, true, &SerialRouteConditions::needleOpen, R::NeedleReply},
      {"M POF", 'M', "POF", true, &SerialRouteConditions::offsetOpen, R::OffsetReply},
      {"M PO", 'M', "PO" + FF, true, &SerialRouteConditions::originOpen, R::OriginReply},
      {"M PPP", 'M', "PPP", true, nullptr, R::PatternOpReply},
      {"M PPN", 'M', "PPN", true, nullptr, R::PatternNames},
      {"M PPM", 'M', "PPM", false, nullptr, R::PatternListPage},
      {"M PX", 'M', "PX" + FF, true, nullptr, R::SpeedReply},
      {"M PXX", 'M', "PXX", true, nullptr, R::SpeedAndStitchReply},
      {"M RAD", 'M', "RAD", true, &SerialRouteConditions::adjustOpen, R::AdjustReply},
      {"M RRP", 'M', "RRP", true, &SerialRouteConditions::repeatOpen, R::RepeatReply},
  };
  for (const Row& row : rows) {
    // The 40 zero value bytes make the payload 3 letters + 40 = 43 bytes, so the length field
    // reads 43, 0.
    const Bytes frame = machineFrame(row.type, row.letters, Bytes(40, 0));
    for (const bool remote : {false, true}) {
      for (const bool open : {false, true}) {
        SerialRouteConditions conditions;
        conditions.remoteMode = remote;
        // Only the row's own window flag is set. Every other flag keeps its default, so no second
        // receiver can change the result.
        if (row.window) conditions.*row.window = open;
        // Example: "M PFP" has `needsRemote` false and the window `frameCheckOpen`, so it reaches
        // `FrameCheckPosition` whenever that window is open, in either mode. "M PH" has no window,
        // so it reaches only when remote and ignores the `open` loop.
        const bool reaches = (!row.needsRemote || remote) && (!row.window || open);
        EXPECT_EQ(name(routeOf(frame, conditions)), name(reaches ? row.route : R::Ignore))
            << row.what << (remote ? ", remote" : ", pattern mode") << (open ? ", open" : ", closed");
      }
    }
  }
}

// These frames go to different receivers depending on which flags are set together, so they cannot
// be written as single-window rows.
TEST(SerialFrameRoutes, RepliesWithMoreThanOneReceiver) {
  const std::string FF = "\xFF";
  const Bytes production = machineFrame('I', "%C" + FF, Bytes(20, 0));
  const Bytes info = machineFrame('M', "PI" + FF, Bytes(40, 0));
  const Bytes options = machineFrame('M', "RCR", Bytes(40, 0));
  struct Case {
    const char* what;
    // Holds a reference to the frames declared above, so the cases must not outlive them.
    const Bytes& frame;
    SerialRouteConditions conditions;
    SerialRoute route;
  };
  // Precedence as the cases pin it down. A shown production frame is taken in pattern mode but
  // ignored in remote mode unless `panelProductionOpen` is set. For "RCR" in remote mode,
  // `createOpen` wins and otherwise `CapModes` takes it, even when `optionsRequested` is set. In
  // pattern mode, `optionsRequested` beats `frameCheckOpen`, and `createOpen` alone is ignored.
  const Case cases[] = {
      {"production shown, pattern mode", production, {.productionShown = true}, R::ProductionReply},
      {"production shown, remote", production, {.remoteMode = true, .productionShown = true}, R::Ignore},
      {"panel production, remote and shown", production,
       {.remoteMode = true, .panelProductionOpen = true, .productionShown = true}, R::PanelProductionReply},
      {"PI, frame check waits, pattern mode", info, {.frameCheckWaitsForType = true}, R::FrameCheckMachineType},
      {"PI, frame check waits, remote", info, {.remoteMode = true, .frameCheckWaitsForType = true},
       R::FrameCheckMachineType},
      {"PI, pattern mode", info, {}, R::Ignore},
      {"RCR remote, create open", options, {.remoteMode = true, .createOpen = true}, R::CreateSettings},
      {"RCR remote, create closed", options, {.remoteMode = true}, R::CapModes},
      {"RCR remote, requested", options, {.remoteMode = true, .optionsRequested = true}, R::CapModes},
      {"RCR pattern mode, requested", options, {.frameCheckOpen = true, .optionsRequested = true},
       R::MachineOptions},
      {"RCR pattern mode, frame check", options, {.frameCheckOpen = true}, R::FrameCheckOptions},
      {"RCR pattern mode, nobody", options, {.createOpen = true}, R::Ignore},
  };
  for (const Case& c : cases) EXPECT_EQ(name(routeOf(c.frame, c.conditions)), name(c.route)) << c.what;
}

TEST(SerialFrameRoutes, WhatGoesNowhere) {
  const std::string FF = "\xFF";
  // Every flag is true, so each `Ignore` below must come from the frame's bytes, not from a closed
  // gate.
  SerialRouteConditions everything{.remoteMode = true, .panelProductionOpen = true, .directMoveOpen = true,
                                   .frameOutOpen = true, .needleOpen = true, .offsetOpen = true,
                                   .originOpen = true, .adjustOpen = true, .createOpen = true,
                                   .repeatOpen = true, .frameCheckOpen = true, .frameCheckWaitsForType = true,
                                   .optionsRequested = true, .productionShown = true};
  Bytes echo = machineFrame('M', "DSN");
  // Turns the header from U > U into U < U, the direction the test names as an echo.
  echo[1] = '<';
  Bytes noise = machineFrame('E', "ABC", {0, 20});
  // Replaces the leading 'U', so the frame no longer starts the way a machine frame must.
  noise[0] = 'X';
  const struct {
    const char* what;
    Bytes frame;
  } cases[] = {
      {"U < echo of a state reply", echo},
      {"an E frame not starting with U", noise},
      {"unknown type", machineFrame('Z', "DSN")},
      {"unknown letters", machineFrame('M', "ZZZ")},
      {"PI with a third letter", machineFrame('M', "PIX", Bytes(40, 0))},
      {"PO with a third letter other than F", machineFrame('M', "POX")},
      {"I with other letters", machineFrame('I', "%D" + FF)},
      {"O with other letters", machineFrame('O', "DA" + FF)},
      {"two bytes", Bytes{'U', '>'}},
      {"nothing", Bytes{}},
  };
  for (const auto& c : cases) EXPECT_EQ(name(routeOf(c.frame, everything)), name(R::Ignore)) << c.what;
  // An 'E' frame cut after its type still reports an error.
  EXPECT_EQ(name(routeOf(Bytes{'U', '>', 'U', 'E'}, {})), name(R::MachineError));
}

// From these cases, only "DSN" (0) and "DSM" and "DDD" (both 68) yield a state. Other "DS"/"DD"
// letters yield none, including those that route to notices.
TEST(SerialFrameRoutes, TheSerialStateTable) {
  const struct {
    const char* letters;
    std::optional<int> state;
  } cases[] = {{"DSN", 0}, {"DSM", 68}, {"DDD", 68}, {"DSE", std::nullopt}, {"DSS", std::nullopt},
               {"DST", std::nullopt}, {"DDF", std::nullopt}};
  for (const auto& c : cases) {
    const Bytes frame = machineFrame('M', c.letters);
    EXPECT_EQ(serialMachineState(FrameView(frame)), c.state) << c.letters;
  }
  Bytes echo = machineFrame('M', "DSN");
  echo[1] = '<';
  // The same letters behind a U < U header yield no state, so the header direction is checked too.
  EXPECT_EQ(serialMachineState(FrameView(echo)), std::nullopt);
  const Bytes other = machineFrame('I', "DSN");
  // An 'I' frame with state letters yields no state either: only 'M' frames are read.
  EXPECT_EQ(serialMachineState(FrameView(other)), std::nullopt);
}
