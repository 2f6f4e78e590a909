#pragma once
// The remote panel's enabling profiles: for each machine type 1..8, what operate mode makes of
// the menus and tools with one value V (on or off), and what move mode does with the jog
// buttons. One table, one routine applies it (TfrmRemoteMain::ApplyProfile).

#include <optional>

struct RemoteProfile {
  enum class Follow { Value, Off, Untouched };
  enum class Lock { Value, Unlocked };
  enum class Jog { WhenNotLocked, Disabled };

  int firstType = 0;
  int lastType = 0;
  // The menu "&Letter" and the button "Letter".
  Follow letter = Follow::Value;
  // The buttons "Direct" and "Create".
  Follow directCreate = Follow::Value;
  // The buttons "SpeedShow" and "StitchesShow".
  Follow displays = Follow::Untouched;
  // The button "SpeedMode".
  Follow speedMode = Follow::Untouched;
  // The button "MoveMode".
  Follow moveMode = Follow::Untouched;
  Lock lock = Lock::Value;
  Jog jog = Jog::WhenNotLocked;
  // Move mode: the jog buttons are enabled (else disabled, with the display buttons).
  bool jogInMoveMode = true;
};

// The profile of a machine type; none for 0 (before the first pattern information) and 9 on.
std::optional<RemoteProfile> remoteProfileFor(int typeCode);
