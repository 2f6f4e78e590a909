/*
 * Holds the enabling profile table and finds the row for a machine type code. Each row covers an
 * inclusive range of types, so type 4 falls in the row from 3 to 4.
 */
#include "serial/remote/RemotePanelProfiles.h"

#include <array>

namespace {

using F = RemoteProfile::Follow;
using L = RemoteProfile::Lock;
using J = RemoteProfile::Jog;

// clang-format off
constexpr std::array<RemoteProfile, 6> Profiles{{
  //  types  letter    direct/create displays      speed mode    move mode     lock        jog in operate     move mode jog
  {1, 1,     F::Value, F::Value,     F::Off,       F::Untouched, F::Untouched, L::Value,    J::WhenNotLocked, true},
  {2, 2,     F::Value, F::Value,     F::Off,       F::Off,       F::Untouched, L::Value,    J::WhenNotLocked, true},
  {3, 4,     F::Off,   F::Value,     F::Off,       F::Off,       F::Untouched, L::Unlocked, J::Disabled,      false},
  {5, 6,     F::Off,   F::Off,       F::Untouched, F::Untouched, F::Untouched, L::Value,    J::WhenNotLocked, true},
  {7, 7,     F::Off,   F::Off,       F::Untouched, F::Untouched, F::Off,       L::Unlocked, J::Disabled,      false},
  {8, 8,     F::Off,   F::Off,       F::Untouched, F::Untouched, F::Off,       L::Value,    J::WhenNotLocked, false},
}};
// clang-format on

}  // namespace

// Scans the rows in order and returns the first whose range holds typeCode; 0, negative codes and
// 9 or above match no row and give nullopt.
std::optional<RemoteProfile> remoteProfileFor(int typeCode) {
  for (const RemoteProfile& profile : Profiles)
    if (typeCode >= profile.firstType && typeCode <= profile.lastType) return profile;
  return std::nullopt;
}
